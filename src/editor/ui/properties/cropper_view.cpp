/*
 * Puts a crop model on screen as separate child widgets of one parent: a body and its handles.
 * Each widget passes its mouse events to the model, which answers through OnControlsChanged;
 * Follow then copies the model's rectangles back to the widgets. The widgets hold no crop state of
 * their own.
 */
#include "editor/ui/properties/cropper_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <functional>

#include "engine/ui/qt_mouse_input.h"
#include "engine/ui/qt_screen_cursors.h"
#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

// Built from the width and height, because QRect's own right and bottom are inclusive.
QRect ToQRect(const platform::TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

// A control that paints through a hook and hands its presses and drags on.
class TCropperControl : public QWidget {
 public:
  using TPress = std::function<void(QMouseEvent&)>;

  // All three hooks are called without a check, so none may be empty.
  TCropperControl(QWidget& parent, std::function<void(QPainter&)> paint, TPress press, TPress move)
      : QWidget(&parent),
        FPaint(std::move(paint)),
        FPress(std::move(press)),
        FMove(std::move(move)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    FPaint(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    platform::RunGuarded("TCropper.MouseDown", [&] { FPress(*event); });
  }
  // Mouse tracking is off by default, so this runs only while a button is held.
  void mouseMoveEvent(QMouseEvent* event) override {
    platform::RunGuarded("TCropper.MouseMove", [&] { FMove(*event); });
  }

 private:
  std::function<void(QPainter&)> FPaint;
  TPress FPress, FMove;
};

// Rounded to whole pixels and relative to the control itself, not to its parent: 12.6 becomes 13.
int X(const QMouseEvent& event) { return event.position().toPoint().x(); }
int Y(const QMouseEvent& event) { return event.position().toPoint().y(); }

}  // namespace

TCropperView::TCropperView(TCropper& model, QWidget& parent) : FModel(model) {
  FBody = new TCropperControl(
      parent,
      [this](QPainter& painter) {
        painter.drawImage(0, 0, platform::Bitmap32AsQImage(FModel.Border()));
      },
      [this](QMouseEvent& e) {
        FModel.BodyMouseDown(engine::ButtonOf(e.button()),
                             engine::ShiftOf(e.modifiers(), e.buttons()), X(e), Y(e));
      },
      [this](QMouseEvent& e) {
        FModel.BodyMouseMove(engine::ShiftOf(e.modifiers(), e.buttons()), X(e), Y(e));
      });
  FBody->setObjectName(QStringLiteral("CropperBody"));
  for (int i = 0; i < TCropper::kHandleCount; ++i) {
    QWidget* handle = new TCropperControl(
        parent, [](QPainter& painter) { painter.fillRect(0, 0, 8, 8, Qt::red); },
        [this, i](QMouseEvent& e) { FModel.HandleMouseDown(i, X(e), Y(e)); },
        [this, i](QMouseEvent& e) {
          FModel.HandleMouseMove(i, engine::ShiftOf(e.modifiers(), e.buttons()), X(e), Y(e));
        });
    handle->setObjectName(QStringLiteral("Handle%1").arg(i));
    handle->setCursor(engine::ScreenCursor(TCropper::HandleCursor(i)));
    FHandles[static_cast<size_t>(i)] = handle;
  }
  FModel.OnControlsChanged = [this] { Follow(); };
  // Places the controls once at the start; after this they move only when the model reports a
  // change.
  Follow();
}

TCropperView::~TCropperView() {
  // Cleared before the deletes, so a late change in the model cannot run Follow on deleted
  // widgets.
  FModel.OnControlsChanged = nullptr;
  // The controls belong to the parent, which may live on without the view, so they are deleted
  // here. The parent must still exist at this point, or it would have deleted them already.
  delete FBody;
  for (QWidget* handle : FHandles) delete handle;
}

void TCropperView::Follow() {
  FBody->setGeometry(ToQRect(FModel.BoundsRect()));
  FBody->setVisible(true);
  // The body is raised first and the handles after it, so they lie on top and get the mouse where
  // they overlap it.
  FBody->raise();
  // The border can change while the rectangle stays the same, and then setGeometry alone would
  // cause no repaint.
  FBody->update();
  for (int i = 0; i < TCropper::kHandleCount; ++i) {
    QWidget* handle = FHandles[static_cast<size_t>(i)];
    handle->setGeometry(ToQRect(FModel.HandleRect(i)));
    handle->setVisible(FModel.HandlesVisible());
    handle->raise();
  }
}

}  // namespace editor
