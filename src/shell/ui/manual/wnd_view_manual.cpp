/*
 * Shows a PDF as one large page beside a column of thumbnails, and prints it. ShowManual borrows
 * the document for the length of the modal run; Build then lays out the column, and all page
 * changes go through ShowPage, which renders the page and marks its thumbnail. Thumbnails render
 * later, from their own paint, through RenderCurrent, which is why the document pointer must stay
 * valid while the window is open. Page numbers are 1-based throughout the window and become
 * 0-based where the document is asked.
 */
#include "shell/ui/manual/wnd_view_manual.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/ui/pdf_document.h"
#include "platform/unhandled.h"
#include "shell/ui/manual/page_thumb.h"

namespace shell {

namespace {

constexpr int kThumbColumnWidth = 130;
constexpr int kFirstThumbTop = 5;

// PDF sizes are in points, 72 to the inch: 595 x 842 points at 10 dpi give 82.6 x 116.9, rounded
// to 83 x 117 pixels.
QSize PixelSize(const QSizeF& points, int dpi) {
  return QSize(qRound(points.width() * dpi / 72.0), qRound(points.height() * dpi / 72.0));
}

// What stands for a page that cannot be rendered.
QImage BlankPage() {
  // The size is fixed, whatever resolution was asked for, so callers must not rely on getting the
  // pixel size they requested.
  QImage blank(100, 150, QImage::Format_RGB32);
  blank.fill(Qt::white);
  return blank;
}

// A rendered page has no background of its own: it is shown on white paper.
QImage OnPaper(const QImage& page) {
  // A new QImage holds undefined pixels, so the fill has to come before the page is drawn over it.
  // The painter is a temporary and has finished with the image before it is returned.
  QImage paper(page.size(), QImage::Format_RGB32);
  paper.fill(Qt::white);
  QPainter(&paper).drawImage(0, 0, page);
  return paper;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TWNDViewManual::TWNDViewManual()
    : FPage(new QLabel),
      FPageArea(new QScrollArea(this)),
      FThumbArea(new QScrollArea(this)),
      FThumbBox(new QWidget),
      FTexts(new foundation::TLinkedTranslator(*this, "TWNDViewManual")) {
  setObjectName(QStringLiteral("WNDViewManual"));
  setWindowTitle(QStringLiteral("Manual de usuario"));
  FPage->setObjectName(QStringLiteral("imapage"));
  // The label receives the mouse events over the page; the filter lets this window turn them into
  // dragging.
  FPage->installEventFilter(this);
  FPageArea->setObjectName(QStringLiteral("SB"));
  FPageArea->setWidget(FPage);
  FPageArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FThumbArea->setObjectName(QStringLiteral("SBThumbs"));
  // The extra 20 pixels leave room for the vertical scroll bar, as the horizontal one is switched
  // off.
  FThumbArea->setFixedWidth(kThumbColumnWidth + 20);
  FThumbArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FThumbBox->setFixedWidth(kThumbColumnWidth);
  FThumbArea->setWidget(FThumbBox);
  auto* buttons = new QHBoxLayout;
  const std::pair<const char*, const char*> commands[] = {
      {"Bfirst", "<<"},     {"BPrior", "<"},        {"BNext", ">"},
      {"ImgBtnNou2", ">>"}, {"BPrint", "Imprimir"}, {"btnsend", "Cerrar"}};
  // Paired with commands by index: a button added or moved in one array needs the same change in
  // the other.
  const std::function<void()> actions[] = {
      [this] { ImgBtnNouClick(); },  [this] { BPriorClick(); }, [this] { BNextClick(); },
      [this] { ImgBtnNou2Click(); }, [this] { BprintClick(); }, [this] { accept(); }};
  for (size_t i = 0; i < std::size(commands); ++i) {
    QPushButton* button = Button(this, commands[i].first, QString::fromUtf8(commands[i].second));
    const std::string where = std::string("TWNDViewManual.") + commands[i].first + "Click";
    // The name is captured by value, since c_str() must still point to a living string when the
    // button is clicked long after this loop.
    connect(button, &QPushButton::clicked, this,
            [where, action = actions[i]] { platform::RunGuarded(where.c_str(), action); });
    buttons->addWidget(button);
  }
  auto* panes = new QHBoxLayout;
  panes->addWidget(FThumbArea);
  panes->addWidget(FPageArea, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panes, 1);
  layout->addLayout(buttons);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

TWNDViewManual::~TWNDViewManual() = default;

QImage TWNDViewManual::RenderPage(platform::IPdfDocument& document, int page, int dpi) {
  const QSize size = PixelSize(document.PagePointSize(page - 1), dpi);
  // A page without a usable size is not rendered at all; it ends up as the blank page, like a
  // failed rendering.
  QImage picture = size.isEmpty() ? QImage() : document.Render(page - 1, size);
  return picture.isNull() ? BlankPage() : OnPaper(picture);
}

void TWNDViewManual::ShowManual(platform::IPdfDocument& document, bool renewed) {
  FDocument = &document;
  // The page and the column survive between showings, so reopening an unchanged manual returns to
  // the page last viewed. Only the first showing or a renewed file builds them again.
  if (!FLoaded || renewed) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Build();
    QApplication::restoreOverrideCursor();
  }
  FLoaded = true;
  FTexts->FollowUserLanguage();
  foundation::DialogRunner().ExecModal(*this);
  // The caller may destroy the document once this returns. A thumbnail painted without a document
  // would get the blank page.
  FDocument = nullptr;
}

QImage TWNDViewManual::RenderCurrent(int page, int dpi) const {
  return FDocument != nullptr ? RenderPage(*FDocument, page, dpi) : BlankPage();
}

void TWNDViewManual::Build() {
  // The old thumbnails go before ShowPage below, which walks through FThumbs to mark the current
  // one.
  for (TPagethumb* thumb : FThumbs) delete thumb;
  FThumbs.clear();
  FPageCount = FDocument->PageCount();
  resize(973, 614);
  ShowPage(1);
  // The first page's proportions serve for all thumbnails, which saves asking the document for
  // each page's size.
  const QSizeF pageSize = FDocument->PagePointSize(0);
  int top = kFirstThumbTop;
  for (int page = 1; page <= FPageCount; ++page) {
    auto* thumb = new TPagethumb(
        FThumbBox, [this](int shown) { return RenderCurrent(shown, TPagethumb::kDpi); }, page, top,
        pageSize);
    thumb->OnClick = [this](TPagethumb& clicked) { ShowPage(clicked.Page()); };
    thumb->show();
    // With a 595 x 842 first page the picture is 168 high and the step 168 + 12 = 180, so the
    // thumbnails start at 5, 185, 365 and so on.
    top += thumb->Step();
    FThumbs.push_back(thumb);
  }
  FThumbBox->setFixedHeight(top);
  FThumbArea->verticalScrollBar()->setValue(0);
  // ShowPage(1) above ran while the list was still empty, so the first thumbnail is marked only
  // now.
  SelectThumb(1);
}

void TWNDViewManual::ShowPage(int page) {
  FCurrent = page;
  FPage->setPixmap(QPixmap::fromImage(RenderCurrent(page, kPageDpi)));
  // The scroll area does not resize its widget, so the label has to take the new pixmap's size
  // itself for the scroll range to fit.
  FPage->adjustSize();
  SelectThumb(page);
  FPageArea->verticalScrollBar()->setValue(0);
}

void TWNDViewManual::SelectThumb(int page) {
  for (TPagethumb* thumb : FThumbs) thumb->SetSelected(thumb->Page() == page);
  // The range check matters during Build, when page 1 is selected before any thumbnail exists.
  if (page >= 1 && page <= int(FThumbs.size()))
    FThumbArea->ensureWidgetVisible(FThumbs[size_t(page - 1)], 0, 0);
}

void TWNDViewManual::ImgBtnNouClick() { ShowPage(1); }
// Stepping back stops at page 1, and stepping forward at the last page; at either end the same
// page is shown again from its top.
void TWNDViewManual::BPriorClick() { ShowPage(std::max(1, FCurrent - 1)); }
void TWNDViewManual::BNextClick() { ShowPage(std::min(FPageCount, FCurrent + 1)); }
void TWNDViewManual::ImgBtnNou2Click() { ShowPage(FPageCount); }

void TWNDViewManual::BprintClick() {
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    foundation::DialogRunner().MessageDlg(QStringLiteral("No hay impresoras instaladas"),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (foundation::DialogRunner().ExecModal(dialog) != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Printing errors are caught here so that the wait cursor set above is taken off after a failed
  // job as well.
  try {
    PrintTo(printer);
  } catch (const std::exception& error) {
    foundation::DialogRunner().MessageDlg(
        QStringLiteral("Error al imprimir:") + QString::fromStdString(error.what()),
        foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
  }
  QApplication::restoreOverrideCursor();
}

void TWNDViewManual::PrintTo(QPrinter& printer) {
  printer.setDocName(QStringLiteral("Manual memvia"));
  // With full page off, the painter's area is the printable part inside the margins, which is what
  // the centring below relies on.
  printer.setFullPage(false);
  QPainter painter;
  for (int page = 1; page <= FPageCount; ++page) {
    const QSizeF points = FDocument->PagePointSize(page - 1);
    // The orientation has to be set before begin() or newPage(), because it applies to the page
    // that those calls open.
    printer.setPageOrientation(points.width() > points.height() ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
    // The first page opens with begin() and each later one with newPage(); either may refuse,
    // which ends the job with an error for BprintClick to show.
    if (page == 1 ? !painter.begin(&printer) : !printer.newPage())
      throw std::runtime_error("la impresora no acepta el trabajo");
    // The cap limits the memory and time a page image takes on high-resolution printers; the
    // drawing below scales it up to the paper.
    const int dpi = std::min(printer.resolution(), kMaxPrintDpi);
    const QImage picture = RenderCurrent(page, dpi);
    // Read for each page, since a change of orientation changes the area.
    const QRect area = painter.viewport();
    // A 500 x 1000 picture in an 800 x 1200 area grows by 1.2 to 600 x 1200, and is then placed
    // 100 from the left and 0 from the top.
    const QSize fitted = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(area.x() + (area.width() - fitted.width()) / 2,
                                   area.y() + (area.height() - fitted.height()) / 2),
                            fitted),
                      picture);
  }
  // With no pages begin() was never called, and there is nothing to end.
  if (painter.isActive()) painter.end();
}

bool TWNDViewManual::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPage &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int y = qRound(mouse->position().y());
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
      FDragStart = y;
    } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
      // The press point moves with the page, so the distance is measured from where the
      // pointer now stands over the page: the page follows the pointer.
      QScrollBar* bar = FPageArea->verticalScrollBar();
      // Pressed at 200 and now at 180, the bar moves down by 20; the page slides up under the
      // pointer, which is then over 200 again, so the next difference starts from zero.
      bar->setValue(bar->value() - (y - FDragStart));
    }
  }
  // The event is passed on in every case, so dragging does not take it away from the label.
  return QDialog::eventFilter(watched, event);
}

}  // namespace shell
