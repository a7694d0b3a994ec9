/*
 * Composes an album from one modal dialog, with photos, options and the album's pages visible
 * together. Option handlers write into the wizard's choices, have the album laid out again and
 * refresh the thumbnails; the border settings are only stored. Execute ties the document to the
 * page list, starts the wizard and blocks until the dialog ends. Every ending passes through done,
 * which frees the tiles, closes the wizard and detaches the document, in that order.
 */
#include "editor/ui/form_auto_fill_old.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

#include "editor/ui/frm_auto_folders.h"
#include "editor/ui/frm_auto_old_photos.h"
#include "editor/ui/page_list_view.h"
#include "editor/ui/window_placement.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frame_barra_sup.h"
#include "foundation/ui/guarded_button.h"
#include "foundation/ui/named_control.h"
#include "foundation/util/mount_table.h"

namespace editor {

namespace {

// The gap between "Cancelar" and "Aceptar" in the middle of the bar.
constexpr int kButtonGap = 40;
constexpr QSize kSwatchSize{45, 22};

QString Text(const char* text) { return QString::fromUtf8(text); }

// The label's Window palette colour is both what is painted and where the current colour is kept,
// since ChooseColor reads it back. A plain label paints that colour only with autoFillBackground
// on.
QLabel* Swatch(QWidget* parent, const char* name) {
  auto* swatch = foundation::NamedControl(new QLabel(parent), name);
  swatch->setFixedSize(kSwatchSize);
  swatch->setFrameShape(QFrame::Box);
  swatch->setAutoFillBackground(true);
  return swatch;
}

// TColor is the wizard's colour form and QColor is Qt's. The conversion goes this way here and
// back through WinColor, so a raw value of one must not be passed as the other.
void ShowColor(QLabel& swatch, platform::TColor color) {
  QPalette filled = swatch.palette();
  filled.setColor(QPalette::Window, QColor::fromRgb(platform::ColorToColor32(color)));
  swatch.setPalette(filled);
}

}  // namespace

TFormAutoFillOld::TFormAutoFillOld(IAutoFillEditor& editor, IProgressView& progress,
                                   QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint),
      FWizard(editor, progress, FDialogs),
      FTopBar(foundation::NamedControl(new foundation::TFrameBarraSup(this), "FrameBarraSup1")),
      FNumPages(foundation::NamedControl(new QComboBox(this), "CBNumpag")),
      FOrder(foundation::NamedControl(new QComboBox(this), "CBOrdre")),
      FTitle(foundation::NamedControl(new QLineEdit(this), "ETitol")),
      FRatio(foundation::NamedControl(new QLabel(this), "LRatio")),
      FKeepFormat(foundation::NamedControl(
          new QCheckBox(Text("Mantener el formato de las imágenes"), this), "CBCrop")),
      FBackgroundColor(Swatch(this, "CBColorfons")),
      FRandom(foundation::NamedControl(new QRadioButton(Text("Maquetación aleatoria"), this),
                                       "RBAleatoria")),
      FUniform(foundation::NamedControl(new QRadioButton(Text("Maquetación uniforme"), this),
                                        "RBUniforme")),
      FFrames(foundation::NamedControl(new QCheckBox(Text("Aplicar bordes a las imágenes:"), this),
                                       "CBMArc")),
      FFrameColor(Swatch(this, "CBColorMarc")),
      FColorDialog(foundation::NamedControl(new QColorDialog(this), "ColorDialog1")),
      FPageList(foundation::NamedControl(new TPageListView(this), "lvpages")),
      FPhotos(new TFrmAutoOldPhotos(this, FWizard.Photos(), FWizard.CoverPhotos(), FDialogs,
                                    foundation::ListBlockMounts())) {
  setObjectName("FormAutoFillOld");
  setWindowTitle(Text(kCaption));
  FTopBar->OwnerForm = this;
  FTopBar->titol->setText(windowTitle());
  FColorDialog->setWindowTitle(Text("Seleccionar color"));
  FColorDialog->setOption(QColorDialog::DontUseNativeDialog);
  // OptionsChanged casts the row number to TPhotoOrder, so kOrders has to list its texts in the
  // order of that enum: row 1 becomes the value 1.
  for (const char* order : kOrders) FOrder->addItem(Text(order));
  FUniform->setChecked(true);
  ShowColor(*FBackgroundColor, FWizard.Choices().BackgroundColor);
  ShowColor(*FFrameColor, FWizard.Choices().FrameColor);

  // The album's pages, which scroll and stay where they are, beside the options.
  FPageList->SetRefusesDrops(true);
  // With this flag the resizable scroll area asks the list how high its pages are at the current
  // width, and scrolls whatever does not fit.
  QSizePolicy byWidth = FPageList->sizePolicy();
  byWidth.setHeightForWidth(true);
  FPageList->setSizePolicy(byWidth);
  auto* pages = foundation::NamedControl(new QScrollArea(this), "lvpagesBox");
  pages->setWidgetResizable(true);
  pages->setWidget(FPageList);
  auto* options = foundation::NamedControl(new QTabWidget(this), "PCOpciones");
  options->addTab(OptionsPage(), Text("Opciones"));
  options->addTab(BordersPage(), Text("Bordes"));
  auto* lower = new QHBoxLayout;
  lower->addWidget(pages, 1);
  lower->addWidget(options);

  auto* ok = foundation::GuardedButton(this, "btnok", Text("Aceptar"), [this] { btnokClick(); });
  auto* cancel =
      foundation::GuardedButton(this, "btncancel", Text("Cancelar"), [this] { btncancelClick(); });
  auto* bar = new QHBoxLayout;
  bar->addStretch();
  bar->addWidget(cancel);
  bar->addSpacing(kButtonGap);
  bar->addWidget(ok);
  bar->addStretch();
  auto* content = new QVBoxLayout;
  content->addWidget(FPhotos, 3);
  content->addLayout(lower, 2);
  content->addLayout(bar);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FTopBar);
  layout->addLayout(content, 1);
  content->setContentsMargins(9, 9, 9, 9);
  resize(kDesignedSize);

  // Connected only now, because filling FOrder above already changed its index and would have run
  // OptionsChanged on a half-built dialog.
  connect(FNumPages, &QComboBox::currentIndexChanged, this, &TFormAutoFillOld::OptionsChanged);
  connect(FOrder, &QComboBox::currentIndexChanged, this, &TFormAutoFillOld::OptionsChanged);
  connect(FTitle, &QLineEdit::editingFinished, this, &TFormAutoFillOld::OptionsChanged);
  connect(FKeepFormat, &QCheckBox::toggled, this, &TFormAutoFillOld::OptionsChanged);
  // The borders are laid out by the next change or by "Aceptar".
  connect(FFrames, &QCheckBox::toggled, this, [this](bool on) { FWizard.Choices().Frames = on; });
  // With body true the ratio text is renewed along with the layout; with false only the layout is.
  FPhotos->OnPhotosChanged = [this](bool body) { body ? PhotosChanged() : LayoutPreview(); };
}

// The page list lets go of its view before the view goes.
TFormAutoFillOld::~TFormAutoFillOld() { FPageList->SetPages(nullptr); }

QWidget* TFormAutoFillOld::OptionsPage() {
  auto* page = new QWidget;
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(Text("Título:"), page), 0, 0);
  fields->addWidget(FTitle, 0, 1);
  fields->addWidget(new QLabel(Text("Orden de las imágenes:"), page), 1, 0);
  fields->addWidget(FOrder, 1, 1);
  fields->addWidget(new QLabel(Text("Número de páginas del álbum:"), page), 2, 0);
  fields->addWidget(FNumPages, 2, 1);
  fields->addWidget(FRatio, 3, 0, 1, 2);
  fields->setRowStretch(4, 1);
  auto* background = foundation::GuardedButton(page, "BColorFons", Text("Color del fondo"), [this] {
    // A cancelled colour dialog leaves the choice, the swatch and the layout as they were.
    if (!ChooseColor(*FBackgroundColor)) return;
    FWizard.Choices().BackgroundColor = platform::WinColor(FColorDialog->currentColor().rgb());
    LayoutPreview();
  });
  // Asks for a random layout even if one is already selected, so each press lays the album out
  // again; coming from the uniform layout it also switches the radio buttons.
  auto* again = foundation::GuardedButton(page, "BNuevaCombinacion", Text("Nueva combinación"),
                                          [this] { SetRandomLayout(true); });
  again->setToolTip(Text(kRandomHint));
  auto* style = new QVBoxLayout;
  style->addWidget(FKeepFormat);
  auto* colour = new QHBoxLayout;
  colour->addWidget(background);
  colour->addWidget(FBackgroundColor);
  colour->addStretch();
  style->addLayout(colour);
  style->addWidget(FRandom);
  style->addWidget(FUniform);
  style->addWidget(again, 0, Qt::AlignLeft);
  style->addStretch();
  // clicked rather than toggled, because SetRandomLayout sets both buttons itself. With toggled
  // those changes would call it again and repeat the layout.
  connect(FRandom, &QRadioButton::clicked, this, [this] { SetRandomLayout(true); });
  connect(FUniform, &QRadioButton::clicked, this, [this] { SetRandomLayout(false); });
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(fields);
  layout->addLayout(style);
  return page;
}

QWidget* TFormAutoFillOld::BordersPage() {
  auto* page = new QWidget;
  auto* colour = foundation::GuardedButton(page, "BColorMarc", Text("Color del marco"), [this] {
    if (ChooseColor(*FFrameColor))
      FWizard.Choices().FrameColor = platform::WinColor(FColorDialog->currentColor().rgb());
  });
  auto* layout = new QGridLayout(page);
  layout->addWidget(FFrames, 0, 0, 1, 2);
  layout->addWidget(colour, 1, 0);
  layout->addWidget(FFrameColor, 1, 1, Qt::AlignLeft);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(2, 1);
  return page;
}

// Both swatches share one dialog, which opens on the swatch's present colour. After a true return
// the caller reads the choice from FColorDialog, so it must do so before the dialog is used again.
bool TFormAutoFillOld::ChooseColor(QLabel& swatch) {
  FColorDialog->setCurrentColor(swatch.palette().color(QPalette::Window));
  if (foundation::DialogRunner().ExecModal(*FColorDialog) != QDialog::Accepted) return false;
  ShowColor(swatch, platform::WinColor(FColorDialog->currentColor().rgb()));
  return true;
}

int TFormAutoFillOld::Execute(album::TDocument& document, std::vector<int> pageCounts) {
  FPages.ClearImages();
  FPages.SetDocument(&document);
  FPageList->SetPages(&FPages);
  // The radio buttons keep their state between runs, so the wizard is brought in line with them
  // before it starts.
  FWizard.Choices().RandomLayout = FRandom->isChecked();
  FWizard.Execute(document, std::move(pageCounts));
  ShowPages();
  {
    // Filling the list would otherwise fire OptionsChanged at the first item. Rows follow
    // PageCounts, and the row is what SelectPageCount receives: with 24, 36 and 48 pages, choosing
    // 36 passes 1.
    const QSignalBlocker detached(FNumPages);
    FNumPages->clear();
    for (int count : FWizard.PageCounts()) FNumPages->addItem(QString::number(count));
    FNumPages->setCurrentIndex(0);
  }
  ShowRatio();
  FPhotos->Folders().SetFolder(FInitialFolder.empty() ? std::filesystem::current_path()
                                                      : FInitialFolder);
  FPhotos->LoadFolder(FPhotos->Folders().Folder());
  PlaceAtDesignedSize(*this, kDesignedSize);
  // Blocks until done is called; the result is the value given by the wizard's Accept or Cancel,
  // or Qt's Rejected when the window is dismissed with Esc.
  return foundation::DialogRunner().ExecModal(*this);
}

void TFormAutoFillOld::PhotosChanged() {
  ShowRatio();
  LayoutPreview();
}

// A failed layout is reported and the thumbnails are refreshed regardless, so the list shows the
// state the album was left in.
void TFormAutoFillOld::LayoutPreview() {
  try {
    FWizard.LayoutPreview();
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
  ShowPages();
}

void TFormAutoFillOld::ShowPages() {
  // Without a running composition there is nothing to refresh, so calls outside one have no
  // effect.
  if (FWizard.Running()) FPages.RefreshThumbnails(0, {});
}

void TFormAutoFillOld::SetRandomLayout(bool random) {
  // Qt will not uncheck the checked button of an exclusive pair. For false this line therefore
  // does nothing, and checking FUniform on the next line is what clears FRandom.
  FRandom->setChecked(random);
  FUniform->setChecked(!random);
  FWizard.Choices().RandomLayout = random;
  LayoutPreview();
}

// Serves four different controls, so it reads them all again whichever one changed. The choices
// are written before SelectPageCount so that the wizard already has the new values when it runs.
void TFormAutoFillOld::OptionsChanged() {
  TOldCompositionChoices& choices = FWizard.Choices();
  choices.Order = static_cast<TPhotoOrder>(FOrder->currentIndex());
  choices.Title = FTitle->text().toStdString();
  choices.KeepFormat = FKeepFormat->isChecked();
  try {
    FWizard.SelectPageCount(FNumPages->currentIndex());
  } catch (const std::exception& error) {
    FDialogs.ShowError(error.what());
  }
  ShowPages();
  ShowRatio();
}

void TFormAutoFillOld::ShowRatio() { FRatio->setText(QString::fromStdString(FWizard.RatioText())); }

void TFormAutoFillOld::btnokClick() {
  if (QApplication::overrideCursor()) return;
  // Without a value from Accept the dialog stays open and the user can go on.
  if (const std::optional<int> result = FWizard.Accept()) done(*result);
}

void TFormAutoFillOld::btncancelClick() {
  if (QApplication::overrideCursor()) return;
  done(FWizard.Cancel());
}

// However the window closes, the document renders as before and the page list lets it go.
void TFormAutoFillOld::done(int result) {
  // The tiles go while the wizard still has its photos, and the document leaves the page list
  // before QDialog::done ends the modal loop and Execute returns to its caller.
  FPhotos->FreeChosenTiles();
  FWizard.Close();
  FPages.SetDocument(nullptr);
  QDialog::done(result);
}

}  // namespace editor
