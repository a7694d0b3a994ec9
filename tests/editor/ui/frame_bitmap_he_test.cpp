/*
 * Checks what selecting a shape does to the property frame: which tabs it offers, what its
 * position editors hold and how it follows the shape afterwards. Shapes are placed on page 0 of a
 * small document and handed over with SetShape, from where the frame fills its editors. The tests
 * also cover no selection at all and a shape class the frame refuses. Since there is one frame per
 * process, each test has to delete its own before the next begins.
 */
#include "editor/ui/properties/frame_bitmap_he.h"

#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTabWidget>
#include <memory>

#include "../../album/album_test_support.h"
#include "editor/properties/shape_kind.h"
#include "engine/shapes/dtp_polygon_shape.h"
#include "foundation/ui/ui_test_app.h"

namespace editor {
namespace {

using foundation::Child;

class FrameBitmapHETest : public albumtest::AlbumTest {
 protected:
  FrameBitmapHETest() {
    albumtest::AddPages(Document(), {"P"});
    Document().SetTemplateVersion(3);
    frame = TFrameBitmapHE::GetPropertyEditor(&panel,
                                              [this](const std::string& t) { mails.push_back(t); });
    frame->SetDocument(&Document());
    panel.show();
  }
  // This runs before the panel and the mail list are destroyed, so the callback that writes to the
  // list cannot outlive it. It also lets the next test get a fresh frame instead of this one.
  ~FrameBitmapHETest() override { delete frame; }
  // The shape is placed but not selected; a test passes it to SetShape itself.
  template <class T = album::TBitmapShape>
  T& Add() {
    auto made = std::make_unique<T>();
    T& shape = *made;
    Document().GetPage(0)->AddShape(std::move(made));
    shape.SetDocBounds(10, 20, 40, 30);
    return shape;
  }
  album::TBitmapShape& Photo() {
    album::TBitmapShape& shape = Add();
    albumtest::PointAt(shape, "photo.jpg");
    return shape;
  }
  QString VisibleTabs() {
    auto* pager = Child<QTabWidget>(*frame, "POptions");
    QString tabs;
    // Names are joined in tab order with a space after each, so a comparison checks the order as
    // well as the set, and expected strings end in a space.
    for (int i = 0; i < pager->count(); ++i)
      if (pager->isTabVisible(i)) tabs += pager->widget(i)->objectName() + " ";
    return tabs;
  }

  QApplication& app_ = foundation::App();
  QWidget panel;
  std::vector<std::string> mails;
  TFrameBitmapHE* frame = nullptr;
};

TEST_F(FrameBitmapHETest, OneFramePerProcess) {
  EXPECT_EQ(TFrameBitmapHE::GetInstance(), frame);
  // The second request leaves out the callback and still gets the existing frame back.
  EXPECT_EQ(TFrameBitmapHE::GetPropertyEditor(&panel), frame);
  EXPECT_EQ(frame->parentWidget(), &panel);
}

TEST_F(FrameBitmapHETest, APhotoFrameInAnAlbumWithoutCover) {
  album::TBitmapShape& shape = Photo();
  frame->SetShape(&shape);
  EXPECT_EQ(VisibleTabs(), "PEncuadre PPosition PEditar PTrash ");
  EXPECT_EQ(Child<QSpinBox>(*frame, "SEleft")->value(), 10);
  EXPECT_EQ(Child<QSpinBox>(*frame, "SEHeight")->value(), 30);
  EXPECT_TRUE(frame->GetVisible());
}

TEST_F(FrameBitmapHETest, MovingTheShapeWritesTheEditorsWithoutTheirHandlers) {
  album::TBitmapShape& shape = Photo();
  frame->SetShape(&shape);
  auto* left = Child<QSpinBox>(*frame, "SEleft");
  int changes = 0;
  QObject::connect(left, &QSpinBox::valueChanged, [&] { ++changes; });
  // The frame follows the move without another SetShape. Going from 10 to 25 would normally emit
  // valueChanged, so a count of zero means the write was kept silent and cannot return as a user's
  // edit.
  shape.SetDocLeft(25);
  EXPECT_EQ(left->value(), 25);
  EXPECT_EQ(changes, 0);
}

TEST_F(FrameBitmapHETest, NothingSelectedHidesThePager) {
  frame->SetShape(&Photo());
  frame->SetShape(nullptr);
  EXPECT_EQ(frame->GetShape(), nullptr);
  // Only the pager is hidden; the frame itself stays visible with nothing selected.
  EXPECT_FALSE(Child<QTabWidget>(*frame, "POptions")->isVisible());
  EXPECT_TRUE(frame->GetVisible());
}

TEST_F(FrameBitmapHETest, PlacementThroughTheInterface) {
  IPropertyEditor& editor = *frame;
  editor.SetLeft(0);
  editor.SetTop(0);
  EXPECT_EQ(editor.GetLeft(), 0);
  EXPECT_EQ(editor.GetTop(), 0);
  // Refresh is called with no shape selected and must cope with that.
  editor.Refresh();
  EXPECT_EQ(editor.GetShape(), nullptr);
}

TEST_F(FrameBitmapHETest, AnotherClassReachesTheCaller) {
  EXPECT_THROW(frame->SetShape(&Add<engine::TdtpPolygonShape>()), EShapeClass);
  // The exception passes through the loading code, which must still clear its loading mark on the
  // way out.
  EXPECT_FALSE(frame->Model().Loading());
}

}  // namespace
}  // namespace editor
