// The property frame's framing, position and delete controls on a real album page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <cmath>
#include <memory>

#include "../../album/shapes/photo_frame_test_support.h"
#include "album/calendar/calendar_shape.h"
#include "album/shapes/clipart_shape.h"
#include "control_events.h"
#include "editor/ui/properties/frame_bitmap_he.h"
#include "foundation/ui/ui_test_app.h"
#include "platform/manual_timer.h"

namespace editor {
namespace {

using foundation::Child;

// Holds one real frame on a shown panel, fed from page 0 of the fixture's document. A test selects
// a shape through Edit or EditPhoto, works the controls by name, then reads the shape and the undo
// list. Timers run by hand, so a held button repeats only when the test advances the clock.
class FrameCommandsTest : public albumtest::PhotoFrameTest {
 protected:
  FrameCommandsTest() {
    // The manual timer factory goes in before the frame is created, so a timer the frame requests
    // through it at any point is already under the test's control.
    Document().SetTemplateVersion(3);
    Document().SetCurrentPage(0);
    platform::SetTimerFactory(&timers);
    frame = TFrameBitmapHE::GetPropertyEditor(&panel, [](const std::string&) {});
    frame->SetDocument(&Document());
    panel.show();
  }
  // The frame goes first, while its panel and the timers are still alive, since members are
  // destroyed only after this body. Deleting the child also takes it off the panel, which would
  // otherwise delete it again.
  ~FrameCommandsTest() override {
    delete frame;
    platform::SetTimerFactory(nullptr);
  }
  template <class T>
  T& Edit(std::unique_ptr<T> made, float width = 40, float height = 30) {
    // The reference is taken before the move, because the page owns the shape from AddShape on.
    T& shape = *made;
    Document().GetPage(0)->AddShape(std::move(made));
    shape.SetDocBounds(10, 20, width, height);
    frame->SetShape(&shape);
    // Clearing comes last, so that undo counts in a test start at zero and hold only what the
    // controls did.
    Document().ClearUndo();
    return shape;
  }
  album::TBitmapShape& EditPhoto(float width = 40, float height = 30) {
    album::TBitmapShape& photo = Edit(std::make_unique<album::TBitmapShape>(), width, height);
    photo.SetFileName(Png("photo.png", 1600, 60).string());
    photo.SetEmpty(false);
    photo.SetTransform({4, 0, 0, 4, 0, 0});
    // Edit has already shown this shape while it was still empty, so the frame is loaded again
    // once the picture and transform are set. The second ClearUndo drops whatever this added.
    frame->LoadShape(&photo);
    Document().ClearUndo();
    return photo;
  }
  QPushButton& Button(const char* name) { return *Child<QPushButton>(*frame, name); }
  QSpinBox& Spin(const char* name) { return *Child<QSpinBox>(*frame, name); }
  // Sends one key press per character straight to the widget, without needing real keyboard focus.
  // The character code serves as the key code, which fits digits: '7' is 0x37, the same as
  // Qt::Key_7.
  static void Type(QWidget& edit, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
      QApplication::sendEvent(&edit, &press);
    }
  }
  static void Focus(QWidget& edit, QEvent::Type type) {
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(&edit, &event);
  }
  // Enters the editor and replaces its text, as a user who selects it and types.
  void Retype(QSpinBox& edit, const QString& text) {
    Focus(edit, QEvent::FocusIn);
    // The selection of a spin box leaves out its suffix, so typing 77 over "30 mm." replaces only
    // the number.
    edit.selectAll();
    Type(edit, text);
  }

  QApplication& app_ = foundation::App();
  platform::TManualTimers timers;
  QWidget panel;
  TFrameBitmapHE* frame = nullptr;
};

TEST_F(FrameCommandsTest, AHeldArrowRepeatsAsOneStep) {
  album::TBitmapShape& photo = EditPhoto();
  QPushButton& right = Button("BtnDitR");
  ASSERT_TRUE(right.isEnabled());
  frame->resize(300, 500);
  // The button can only be visible once its tab page is current. Processing events then lets the
  // layout settle before its centre is measured.
  Child<QTabWidget>(*frame, "POptions")->setCurrentWidget(Child<QWidget>(*frame, "PEncuadre"));
  QApplication::processEvents();
  ASSERT_TRUE(right.isVisible());
  const QPoint inside = right.rect().center();
  controltest::Press(right, inside);
  // The press itself moves the photo, before any timer has run, so this value is the base for
  // judging the repeats.
  const float first = photo.InitX();
  EXPECT_GT(first, 0);
  timers.Advance(1000);
  EXPECT_GT(photo.InitX(), first) << "repeated after a second";
  controltest::Release(right, inside);
  const float held = photo.InitX();
  // Two more seconds after the release must change nothing, which shows that the release ended the
  // repeat.
  timers.Advance(2000);
  EXPECT_EQ(photo.InitX(), held);
  // However long the button was held, two commands remain, and GroupContinues ties them together
  // so that the whole hold is one step for the user.
  ASSERT_EQ(Document().GetUndoCount(), 2);
  EXPECT_EQ(Document().GetUndoCommand(0)->Caption, "Encuadrar");
  EXPECT_EQ(Document().GetUndoCommand(1)->GroupContinues, 1);
}

TEST_F(FrameCommandsTest, ButtonsFollowTheShape) {
  album::TBitmapShape& photo = EditPhoto();
  EXPECT_TRUE(Button("BArea2Foto").isEnabled());
  Button("btnRotEsq").click();
  EXPECT_EQ(photo.RotateHistoricText(), "0@");
  // Selecting a second shape, which has no picture, makes the frame work out its buttons again.
  // BArea2Foto was enabled for the photo and must now be off.
  Edit(std::make_unique<album::TBitmapShape>());
  EXPECT_FALSE(Button("btnZoomin").isEnabled()) << "an empty frame";
  EXPECT_FALSE(Button("BArea2Foto").isEnabled());
}

TEST_F(FrameCommandsTest, TypedWidthAppliesOnEnterKeptInRange) {
  album::TBitmapShape& photo = EditPhoto();
  QSpinBox& width = Spin("SEWidth");
  Retype(width, "3");
  EXPECT_EQ(photo.DocWidth(), 40) << "nothing applied while typing";
  // Return commits the text. The 3 is below the smallest width accepted here, so both the shape
  // and the editor end at 5.
  controltest::Key(width, Qt::Key_Return);
  EXPECT_EQ(photo.DocWidth(), 5);
  EXPECT_EQ(width.value(), 5);
}

TEST_F(FrameCommandsTest, EscPutsTheEnteredValueBack) {
  album::TBitmapShape& photo = EditPhoto();
  QSpinBox& height = Spin("SEHeight");
  Retype(height, "77");
  controltest::Key(height, Qt::Key_Escape);
  EXPECT_EQ(height.value(), 30);
  EXPECT_EQ(height.text(), QStringLiteral("30 mm."));
  // Leaving an editor applies its value, so this shows that Esc really dropped the 77: what gets
  // applied is the restored 30.
  Focus(height, QEvent::FocusOut);
  EXPECT_EQ(photo.DocHeight(), 30);
}

TEST_F(FrameCommandsTest, LeavingTheEditorApplies) {
  album::TBitmapShape& photo = EditPhoto();
  QSpinBox& top = Spin("SETop");
  Retype(top, "44");
  // No Return is sent, so losing the focus alone has to commit the 44.
  Focus(top, QEvent::FocusOut);
  EXPECT_EQ(photo.DocTop(), 44);
}

TEST_F(FrameCommandsTest, TurningUpdatesThePositionEditors) {
  album::TBitmapShape& photo = EditPhoto(100, 50);
  Child<QSlider>(*frame, "SEAngle")->setValue(90);
  EXPECT_EQ(photo.DocAngle(), 90);
  // Left and top are expected from the turned shape itself, rounded because the spin boxes hold
  // whole numbers. The width stays 100, as it is measured along the shape's own side; the outline
  // after a quarter turn would be 50 wide.
  const TShapePosition p = PositionOf(photo);
  EXPECT_EQ(Spin("SEleft").value(), static_cast<int>(std::lround(p.Left)));
  EXPECT_EQ(Spin("SETop").value(), static_cast<int>(std::lround(p.Top)));
  EXPECT_EQ(Spin("SEWidth").value(), 100);
}

TEST_F(FrameCommandsTest, TheLockDisablesThePositionEditors) {
  album::TBitmapShape& photo = EditPhoto();
  // One click on the box both forbids moving the shape and switches off the controls that would
  // move, turn or refit it.
  Child<QCheckBox>(*frame, "CBAnclat")->click();
  EXPECT_FALSE(photo.AllowMove());
  EXPECT_FALSE(Spin("SEleft").isEnabled());
  EXPECT_FALSE(Child<QSlider>(*frame, "SEAngle")->isEnabled());
  EXPECT_FALSE(Button("BArea2Foto").isEnabled());
}

TEST_F(FrameCommandsTest, DeleteOnlyWhileItsTabIsOffered) {
  album::TClipartShape& clipart = Edit(std::make_unique<album::TClipartShape>());
  // The count includes the clipart. Deleting it takes one away and adding the calendar brings one
  // back, so the same number at the end proves that the calendar was kept.
  const int shapes = Document().GetPage(0)->GetShapeCount();
  Button("btnTrash").click();
  EXPECT_EQ(Document().GetPage(0)->IndexOfShape(&clipart), -1);
  EXPECT_EQ(frame->GetShape(), nullptr);

  album::TCalendarShape& calendar = Edit(std::make_unique<album::TCalendarShape>());
  // The handler is called directly, as a click could not show that the handler itself refuses when
  // the delete tab is not offered.
  frame->btnTrashClick();
  EXPECT_EQ(frame->GetShape(), &calendar) << "a calendar offers no delete here";
  EXPECT_EQ(Document().GetPage(0)->GetShapeCount(), shapes);
}

}  // namespace
}  // namespace editor
