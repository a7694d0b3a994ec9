#include "engine/ui/qt_document_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <memory>
#include <pugixml.hpp>

#include "engine/dtp_rectangle_shape.h"
#include "engine/engine_init.h"
#include "engine/xml_values.h"

namespace {

// The application lives from the first of these tests to the end of the run, and goes before
// the program's statics (Qt's input devices must not outlive it).
class ApplicationEnvironment : public ::testing::Environment {
 public:
  static void Ensure() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "engine_ui_tests";
    static char* argv[] = {name, nullptr};
    FApplication = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { FApplication.reset(); }

 private:
  static inline std::unique_ptr<QApplication> FApplication;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

void EnsureApplication() { ApplicationEnvironment::Ensure(); }

class QtDocumentViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    engine::InitEngine();
    document = std::make_unique<engine::TdtpDocument>();
    view = std::make_unique<engine::TQtDocumentView>(*document);
    view->resize(820, 620);
    view->show();
    // 2 pixels per millimetre, the page at the client's top-left corner.
    document->SetViewStyle(engine::vsNormal);
    document->SetScale(2);
    document->UpdateExtent();
    auto shape = std::make_unique<engine::TdtpRectangleShape>();
    shape->SetDocBounds(20, 20, 30, 20);
    rectangle = shape.get();
    document->AddShape(std::move(shape));
  }

  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), button, buttons,
                      Qt::NoModifier, &mouse);
    QApplication::sendEvent(view->viewport(), &event);
  }

  // The left of the page's first shape as the page saves it.
  double SavedLeft() {
    pugi::xml_document xml;
    pugi::xml_node root = xml.append_child("Page");
    document->GetCurrentPage()->SaveToXml(root);
    return engine::ReadFloat(root.child("Shape"), "DocLeft", 0);
  }

  // The tests' own mouse, gone with the test (Qt's primary device would outlive the
  // application when another test file made it).
  QPointingDevice mouse{"test mouse",
                        1,
                        QInputDevice::DeviceType::Mouse,
                        QPointingDevice::PointerType::Generic,
                        QInputDevice::Capability::Position,
                        1,
                        3};
  std::unique_ptr<engine::TdtpDocument> document;
  std::unique_ptr<engine::TQtDocumentView> view;
  engine::TdtpShape* rectangle = nullptr;
};

TEST_F(QtDocumentViewTest, PressMoveReleaseMovesTheShape) {
  EXPECT_DOUBLE_EQ(SavedLeft(), 20);
  Send(QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(rectangle->Selected());
  Send(QEvent::MouseMove, {70, 60}, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {80, 70}, Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(document->OutlineShown());
  Send(QEvent::MouseButtonRelease, {80, 70}, Qt::LeftButton, Qt::NoButton);
  EXPECT_DOUBLE_EQ(SavedLeft(), 30);
  EXPECT_FLOAT_EQ(rectangle->DocTop(), 25);
}

TEST_F(QtDocumentViewTest, ShowsThePageAndTheCursorOverShapes) {
  const QImage shown = view->viewport()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
  EXPECT_NE(shown.pixelColor(600, 10), QColor(Qt::white));
  Send(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
  Send(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(QtDocumentViewTest, ScrollBarsFollowTheExtent) {
  // 594 pixels of page height at 2 pixels per millimetre: no room for more at 4.
  document->SetScale(4);
  document->UpdateExtent();
  QScrollBar* bar = view->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(document->ClientHeight(), view->viewport()->height());
  bar->setValue(100);
  EXPECT_FLOAT_EQ(document->VertPosition(), 100);
  EXPECT_FLOAT_EQ(document->WindowTop(), 25);
}

TEST_F(QtDocumentViewTest, RulersFollowTheView) {
  view->SetRulersVisible(true);
  ASSERT_NE(document->RulerTop(), nullptr);
  EXPECT_FLOAT_EQ(document->RulerTop()->ScreenDpm(), 2);
  EXPECT_GE(view->viewport()->geometry().top(), document->RulerTop()->Height());
  Send(QEvent::MouseMove, {60, 45}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(document->RulerTop()->HairLinePos(), 60);
  EXPECT_EQ(document->RulerLeft()->HairLinePos(), 45);
  view->SetRulersVisible(false);
  EXPECT_EQ(document->RulerTop(), nullptr);
}

}  // namespace
namespace {

// Laid out inside a main window, the view fits the page after several sizes; the rulers end up
// measuring from the page's final place.
TEST(QtDocumentViewLayoutTest, RulersMeasureFromThePageOnceLaidOut) {
  EnsureApplication();
  engine::InitEngine();
  engine::TdtpDocument document;
  QMainWindow window;
  window.resize(1024, 700);
  auto* view = new engine::TQtDocumentView(document, &window);
  view->SetRulersVisible(true);
  window.setCentralWidget(view);
  window.show();
  const float pageLeft = document.GetCurrentPage()->DocLeft();
  EXPECT_FLOAT_EQ(pageLeft, 10 / document.Scale());
  EXPECT_NEAR(document.RulerTop()->Offset(), -pageLeft, 1e-4);
  EXPECT_NEAR(document.RulerLeft()->Offset(), -pageLeft, 1e-4);
  EXPECT_FLOAT_EQ(document.RulerTop()->ScreenDpm(), document.Scale());
}

}  // namespace
