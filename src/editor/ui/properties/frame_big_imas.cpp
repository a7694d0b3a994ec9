/*
 * Puts a retouch model on screen: a page with the zoomed photo and a column of buttons. Clicks,
 * mouse events and page resizes are translated and passed to FModel, which calls back through the
 * private IRetouchFrameView methods to move and repaint the photo, show the selection or give a
 * notice. The widgets keep no retouch state of their own; the paint box reads the model's view and
 * geometry at each paint. The model has to know the page size, so it is sent on loading and on
 * every resize of PIma.
 */
#include "editor/ui/properties/frame_big_imas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "editor/ui/properties/cropper_view.h"
#include "editor/ui/properties/retouch_button.h"
#include "editor/ui/widgets/wait_cursor.h"
#include "engine/ui/qt_mouse_input.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

// Leaves 12 pixels to the right of the buttons, which end at 8 + 165 = 173.
constexpr int kOptionsWidth = 185;

// The paint box: it draws what the page shows of the zoomed photo, at its place inside the box,
// and hands its mouse to the frame.
class TPaintBox : public QWidget {
 public:
  TPaintBox(QWidget& page, TFrameBigImas& frame) : QWidget(&page), FFrame(frame) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const TRetouchFrameModel& model = FFrame.Model();
    // Without a picture there is nothing to draw, and the page's own background shows.
    if (model.View().Empty()) return;
    const platform::TRect box = model.Geometry().PaintBox();
    const platform::TRect visible = model.Geometry().Visible();
    QPainter painter(this);
    // Box and visible part are both in page coordinates, while the painter starts at the box's
    // corner, hence the subtraction. With the box at -300 and the visible part starting at 0, the
    // image is drawn at 300 inside the box.
    painter.drawImage(visible.Left - box.Left, visible.Top - box.Top,
                      platform::Bitmap32AsQImage(model.View()));
  }
  void mousePressEvent(QMouseEvent* event) override {
    platform::RunGuarded("TFrameBigImas.ImaMouseDown", [&] { FFrame.ImaMouseDown(*event); });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    platform::RunGuarded("TFrameBigImas.ImaMouseMove", [&] { FFrame.ImaMouseMove(*event); });
  }

 private:
  TFrameBigImas& FFrame;
};

}  // namespace

TFrameBigImas::TFrameBigImas(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FrameBigImas"));
  PEditor = foundation::NamedControl(new QTabWidget(this), "PEditor");
  // Made without a parent; addTab below gives it to the pager, which then owns it.
  PIma = foundation::NamedControl(new QWidget, "PIma");
  PEditor->addTab(PIma, QStringLiteral("Editor"));
  ima = foundation::NamedControl(new TPaintBox(*PIma, *this), "ima");
  ima->setCursor(Qt::PointingHandCursor);
  // The page is a plain QWidget, so its resizes are caught by eventFilter instead of an override.
  PIma->installEventFilter(this);

  POpciones = foundation::NamedControl(new QTabWidget(this), "POpciones");
  auto* options = new QWidget;
  POpciones->addTab(options, QStringLiteral("Opciones"));
  POpciones->setFixedWidth(kOptionsWidth);
  BredShow = RetouchButton(options, "BredShow", QStringLiteral("Nuevo retoque"),
                           "nuevo_retoque.png", {8, 8, 165, 40});
  BresetEffects = RetouchButton(options, "BresetEffects", QStringLiteral("Restaurar imagen"),
                                "restaurar_imagen.png", {8, 52, 165, 40});
  BIncZoom = RetouchButton(options, "BIncZoom", QStringLiteral("Aumentar zoom"),
                           "aumentar_zoom.png", {8, 108, 165, 40});
  BDecZoom = RetouchButton(options, "BDecZoom", QStringLiteral("Reducir zoom"), "reducir_zoom.png",
                           {8, 152, 165, 40});
  BResetZoom = RetouchButton(options, "BResetZoom", QStringLiteral("Reset zoom"), "reset_zoom.png",
                             {8, 196, 165, 40});
  // Covers exactly the two buttons beneath it: it spans 8 to 92 vertically, as BredShow starts at
  // 8 and BresetEffects ends at 52 + 40 = 92. Inside it, BCancel at 44 falls on 8 + 44 = 52, right
  // over BresetEffects. Moving one pair means moving the other.
  PApplyCancel = foundation::NamedControl(new QWidget(options), "PApplyCancel", {8, 8, 165, 84});
  // A child widget is transparent by default; without the fill the covered buttons would show
  // around Bok and BCancel.
  PApplyCancel->setAutoFillBackground(true);
  Bok =
      RetouchButton(PApplyCancel, "Bok", QStringLiteral("Aceptar"), "aceptar.png", {0, 0, 165, 40});
  BCancel = RetouchButton(PApplyCancel, "BCancel", QStringLiteral("Cancelar"), "salir.png",
                          {0, 44, 165, 40});
  PApplyCancel->hide();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PEditor, 1);
  layout->addWidget(POpciones);

  // Wires a button to a member handler that runs inside RunGuarded under the handler's own name.
  // The lambda keeps the name pointer, so callers must pass string literals.
  const auto click = [this](QPushButton* button, const char* name,
                            void (TFrameBigImas::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, name, handler] {
      platform::RunGuarded(name, [this, handler] { (this->*handler)(); });
    });
  };
  click(BredShow, "TFrameBigImas.BredShowClick", &TFrameBigImas::BredShowClick);
  click(BresetEffects, "TFrameBigImas.BresetEffectsClick", &TFrameBigImas::BresetEffectsClick);
  click(BIncZoom, "TFrameBigImas.BIncZoomClick", &TFrameBigImas::BIncZoomClick);
  click(BDecZoom, "TFrameBigImas.BDecZoomClick", &TFrameBigImas::BDecZoomClick);
  click(BResetZoom, "TFrameBigImas.BResetZoomClick", &TFrameBigImas::BResetZoomClick);
  click(Bok, "TFrameBigImas.BokClick", &TFrameBigImas::BokClick);
  click(BCancel, "TFrameBigImas.BCancelClick", &TFrameBigImas::BCancelClick);
}

// Defaulted here, where TCropperView is a complete type, as the unique_ptr needs to delete it.
// FSelection goes before the base class deletes PIma, the page its view was made on.
TFrameBigImas::~TFrameBigImas() = default;

void TFrameBigImas::LoadShape(album::TBitmapShape& shape) {
  // Sent before the shape, so that the model already has the page's present size when it takes the
  // photo.
  FModel.SetPageSize(PIma->width(), PIma->height());
  FModel.LoadShape(shape);
}

void TFrameBigImas::BresetEffectsClick() {
  // A click that arrives while the hourglass shows is dropped, not queued. The test has to precede
  // this call's own TWaitCursor, which lasts until the method returns.
  if (TWaitCursor::Busy()) return;
  TWaitCursor wait;
  FModel.Restore();
}

void TFrameBigImas::BIncZoomClick() { Zoom(&TRetouchFrameModel::ZoomIn); }
void TFrameBigImas::BDecZoomClick() { Zoom(&TRetouchFrameModel::ZoomOut); }
void TFrameBigImas::BResetZoomClick() { Zoom(&TRetouchFrameModel::ResetZoom); }

void TFrameBigImas::Zoom(void (TRetouchFrameModel::*step)()) {
  if (TWaitCursor::Busy()) return;
  TWaitCursor wait;
  (FModel.*step)();
}

bool TFrameBigImas::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PIma && event->type() == QEvent::Resize)
    platform::RunGuarded("TFrameBigImas.PImaResize",
                         [this] { FModel.SetPageSize(PIma->width(), PIma->height()); });
  // The base filter returns false, so the page still handles the event itself.
  return QWidget::eventFilter(watched, event);
}

void TFrameBigImas::ImaMouseDown(const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  // The position is relative to the paint box, not to the page.
  FModel.ImaMouseDown(engine::ButtonOf(event.button()), at.x(), at.y());
}

void TFrameBigImas::ImaMouseMove(const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  // Qt reports no single button for a move, so the held ones come from buttons().
  FModel.ImaMouseMove(engine::ShiftOf(event.modifiers(), event.buttons()), at.x(), at.y());
}

void TFrameBigImas::RepaintView() {
  const platform::TRect box = FModel.Geometry().PaintBox();
  ima->setGeometry(box.Left, box.Top, box.Width(), box.Height());
  // Keeps the photo beneath its siblings on the page, so an open selection view stays on top of
  // it.
  ima->lower();
  ima->update();
}

void TFrameBigImas::ShowSelectionPanel(bool visible) {
  PApplyCancel->setVisible(visible);
  // Raised each time it shows, since it shares its place with BredShow and BresetEffects.
  if (visible) PApplyCancel->raise();
}

void TFrameBigImas::ShowSelection(TCropper* selection) {
  // The old view goes before a new one is made, so two never lie on the page together. A null
  // selection just closes the current one.
  FSelection.reset();
  if (selection) FSelection = std::make_unique<TCropperView>(*selection, *PIma);
}

void TFrameBigImas::ShowNotice(const std::string& text) {
  foundation::DialogRunner().MessageDlg(
      QString::fromStdString(text), foundation::TMsgDlgType::mtInformation, QMessageBox::Ok, this);
}

}  // namespace editor
