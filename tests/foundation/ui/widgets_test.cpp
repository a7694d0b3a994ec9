/*
 * Drives the program's own widgets with synthetic Qt events and reads back what they show: a
 * picture button, a push button, a title bar switch and the top bar frame, followed by two text
 * helpers. Pictures are pixmaps of one solid colour, so a single sampled pixel tells which one is
 * displayed. The frame tests create a TestInstallation first and write its configuration and
 * pictures before building the frame that is to show them. App() has to run before the first
 * widget or pixmap exists.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <string>

#include "../installation_fixture.h"
#include "foundation/ui/frame_barra_sup.h"
#include "foundation/ui/img_btn_nou.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/minimize_path_text.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/ui/titlebar.h"
#include "support/files.h"
#include "ui_test_app.h"

namespace foundation {
namespace {

// The size matters: (5, 5), the pixel Colour samples, lies inside it, and (50, 50), used for
// dragging out, lies outside a button sized to it.
QPixmap Filled(QColor color) {
  QPixmap picture(20, 10);
  picture.fill(color);
  return picture;
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos) {
  // Qt reports the buttons held after the event, so a press carries the left button and a release
  // carries none. A move sent from here reports no button at all, even between a press and a
  // release.
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(pos), widget.mapToGlobal(QPointF(pos)), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}
void Press(QWidget& widget, QPoint pos) { SendMouse(widget, QEvent::MouseButtonPress, pos); }
void Release(QWidget& widget, QPoint pos) { SendMouse(widget, QEvent::MouseButtonRelease, pos); }

QRgb Colour(const QPixmap& picture) { return picture.toImage().pixel(5, 5); }

// A picture button with the four roles in four colours and a log of its events.
class ImgBtnNouTest : public ::testing::Test {
 protected:
  ImgBtnNouTest() {
    button.SetPic(Filled(Qt::red));
    button.SetPicDown(Filled(Qt::green));
    button.SetpicOver(Filled(Qt::blue));
    button.SetpicDisabled(Filled(Qt::gray));
    button.Setenabled(true);
    button.ShowPic();
    // Each handler appends a word and a space, so comparing one string checks which events fired,
    // how often and in what order.
    button.OnClick = [this] { log += "click "; };
    button.OnMouseEnter = [this](TMouseMessage&) { log += "enter "; };
    button.OnMouseLeave = [this](TMouseMessage&) { log += "leave "; };
    button.OnMouseDown = [this](TMouseMessage&) { log += "down "; };
    button.OnMouseUp = [this](TMouseMessage&) { log += "up "; };
  }
  void Enter() {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers before it returns, so the log and the picture can be read without running
    // the event loop.
    QApplication::sendEvent(&button, &event);
  }
  void Leave() {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&button, &event);
  }

  // Members are built in the order they are declared: the application has to stand before the
  // button, since Qt refuses to create a widget without one.
  QApplication& app_ = App();
  TImgBtnNou button;
  std::string log;
};

TEST_F(ImgBtnNouTest, PressAndReleaseInsideClicks) {
  Enter();
  EXPECT_EQ(Colour(button.Shown()), QColor(Qt::blue).rgb());
  Press(button, {5, 5});
  EXPECT_EQ(Colour(button.Shown()), QColor(Qt::green).rgb());
  Release(button, {5, 5});
  // The click is raised after the up handler has run, and the over picture returns because the
  // pointer never left.
  EXPECT_EQ(log, "enter down up click ");
  EXPECT_EQ(Colour(button.Shown()), QColor(Qt::blue).rgb());
}

TEST_F(ImgBtnNouTest, PressLeaveReleaseGivesNoClick) {
  Enter();
  Press(button, {5, 5});
  Leave();
  EXPECT_EQ(Colour(button.Shown()), QColor(Qt::blue).rgb()) << "pressed, not hovered";
  Release(button, {5, 5});
  EXPECT_EQ(log, "enter down leave up ");
}

TEST_F(ImgBtnNouTest, DraggedOutWhilePressedGivesNoClick) {
  Enter();
  Press(button, {5, 5});
  // No Leave event is sent here. The position outside the button is enough for it to report the
  // leave, and the release out there gives an up without a click.
  SendMouse(button, QEvent::MouseMove, {50, 50});
  Release(button, {50, 50});
  EXPECT_EQ(log, "enter down leave up ");
}

TEST_F(ImgBtnNouTest, DisablingShowsTheDisabledPictureAtOnce) {
  button.Setenabled(false);
  EXPECT_EQ(Colour(button.Shown()), QColor(Qt::gray).rgb());
  EXPECT_FALSE(button.isEnabled());
}

TEST(ImgBtnNou, OnlyPicKeepsShowingPic) {
  App();
  TImgBtnNou button;
  button.SetPic(Filled(Qt::red));
  button.Setenabled(true);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&button, &enter);
  Press(button, {5, 5});
  // Hovered and pressed, but with neither an over nor a down picture set, the button falls back to
  // the plain one.
  EXPECT_EQ(Colour(button.Shown()), QColor(Qt::red).rgb());
  EXPECT_EQ(button.size(), QSize(20, 10)) << "auto size";
}

TEST(JvXPButton, DownKeepsThePressedLookWhileHovered) {
  App();
  QWidget window;
  auto* button = new TJvXPButton(&window);
  button->setText("Chat");
  window.show();
  const QImage normal = button->grab().toImage();
  button->SetDown(true);
  const QImage down = button->grab().toImage();
  // The two looks must differ first, or the equality after hovering would prove nothing.
  EXPECT_NE(down, normal);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(button, &enter);
  // QWidget::underMouse() reads this attribute; setting it makes the button count as hovered
  // wherever the real cursor is.
  button->setAttribute(Qt::WA_UnderMouse, true);
  EXPECT_EQ(button->grab().toImage(), down);
  EXPECT_EQ(button->size(), QSize(73, 21));
}

TEST(Titlebar, HidingTwiceChangesTheFrameOnce) {
  App();
  QWidget form;
  form.resize(300, 200);
  TTitlebar titlebar(form);
  EXPECT_TRUE(titlebar.Visible());
  titlebar.SetVisible(false);
  // Repeating the state already set must leave the flag and the size as one call does, so that a
  // single SetVisible(true) brings the frame back.
  titlebar.SetVisible(false);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(form.size(), QSize(300, 200));
  titlebar.SetVisible(true);
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(form.size(), QSize(300, 200));
}

TEST(FrameBarraSup, OpensWithoutItsPicturesAndShowsChatForItsEditionOnly) {
  App();
  TestInstallation installation;
  {
    TFrameBarraSup frame;
    // isHidden() tells whether the button itself was hidden. isVisible() would be false in any
    // case, as the frame is never shown here.
    EXPECT_TRUE(frame.BChat->isHidden());
    EXPECT_TRUE(frame.btnClose->Pic().isNull());
    for (const char* name : {"JvXPContainer1", "btnClose", "spSkinPanel1", "btnMin", "titol",
                             "Version", "Barra", "BChat"})
      EXPECT_NE(frame.findChild<QWidget*>(name), nullptr) << name;
  }
  testsupport::WriteFileBytes(installation.Bin() / "connect.cfg", "[IDS]\r\nidProd=QUIRN\r\n");
  std::filesystem::create_directories(installation.Bin() / "../recursos/maquetador");
  Filled(Qt::red).save(
      QString::fromStdString((installation.Bin() / "../recursos/maquetador/cerrar.png").string()));
  // A second frame is built because the first one was made before these files existed; the edition
  // in connect.cfg now brings out BChat, and the picture reaches btnClose.
  TFrameBarraSup frame;
  EXPECT_FALSE(frame.BChat->isHidden());
  EXPECT_EQ(Colour(frame.btnClose->Pic()), QColor(Qt::red).rgb());
}

// The sample's pictures: marks of 24 pixels and a bar of 400 x 24. Each control of the bar is as
// large as it asks to be, so that no picture is squeezed and the caption shows whole.
TEST(FrameBarraSup, ItsButtonsAreAsLargeAsTheirPictures) {
  App();
  TestInstallation installation;
  // This edition shows BChat, so the checks below measure it as a visible control.
  testsupport::WriteFileBytes(installation.Bin() / "connect.cfg", "[IDS]\r\nidProd=QUIRN\r\n");
  const auto folder = installation.Bin() / "../recursos/maquetador";
  std::filesystem::create_directories(folder);
  const auto save = [&](const char* name, QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::red);
    // ASSERT_TRUE returns from the lambda only: a failed save marks the test as failed but lets it
    // run on. It also requires the lambda to return void.
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / name).string())));
  };
  for (const char* name : {"cerrar.png", "cerrar2.png", "minimizar.png", "minimizar2.png"})
    save(name, QSize(24, 24));
  save("barra_prog.png", QSize(400, 24));
  QWidget form;
  form.resize(1024, 100);
  auto* frame = new TFrameBarraSup(&form);
  frame->setGeometry(form.rect());
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(frame->btnClose->size(), QSize(24, 24));
  EXPECT_EQ(frame->btnMin->size(), QSize(24, 24));
  for (const QWidget* control : std::initializer_list<const QWidget*>{
           frame->btnClose, frame->btnMin, frame->Barra, frame->BChat}) {
    const std::string name = control->objectName().toStdString();
    EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
    EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
    // A control's own geometry is relative to its direct parent, so its rectangle is mapped into
    // the container before asking whether it fits.
    EXPECT_TRUE(frame->JvXPContainer1->rect().contains(
        QRect(control->mapTo(frame->JvXPContainer1, QPoint(0, 0)), control->size())))
        << name;
  }
}

TEST(FrameBarraSup, CloseQueryCanKeepTheWindowOpen) {
  App();
  TestInstallation installation;
  QWidget form;
  auto* frame = new TFrameBarraSup(&form);
  frame->OwnerForm = &form;
  form.show();
  bool cancel = true;
  // The answer means cancel: true keeps the form open, false lets the same click close it. The
  // handler reads the local by reference, so changing it below changes the next answer.
  frame->OnCloseQuery = [&](QObject* sender, bool& answer) {
    EXPECT_EQ(sender, frame);
    answer = cancel;
  };
  frame->btnCloseClick();
  EXPECT_TRUE(form.isVisible());
  cancel = false;
  frame->btnCloseClick();
  EXPECT_FALSE(form.isVisible());
}

TEST(FrameBarraSup, MinimiseActsOnTheMainWindow) {
  App();
  TestInstallation installation;
  QMainWindow main;
  main.show();
  // The frame sits in this window, yet its button minimises the QMainWindow and leaves this one
  // alone.
  QWidget other;
  auto* frame = new TFrameBarraSup(&other);
  other.show();
  frame->btnMinClick();
  EXPECT_TRUE(main.isMinimized());
  EXPECT_FALSE(other.isMinimized());
}

}  // namespace
}  // namespace foundation

namespace foundation {
namespace {

TEST(MinimizePathText, FitsTheWidthInTheFont) {
  App();
  const QFontMetrics metrics(QApplication::font());
  const QString path = QStringLiteral("/home/ana/Imágenes/viaje a Roma/día 3");
  const int full = metrics.horizontalAdvance(path);
  // The exact width is the boundary case: a path that just fits comes back unchanged.
  EXPECT_EQ(MinimizePathText(path, metrics, full), path);
  const QString shortened = MinimizePathText(path, metrics, full / 2);
  EXPECT_LE(metrics.horizontalAdvance(shortened), full / 2);
  // The cut is made before the last element, which stays whole behind the dots.
  EXPECT_TRUE(shortened.endsWith(QStringLiteral(".../día 3"))) << shortened.toStdString();
}

TEST(SkinDataLoader, TabFontFollowsTheScreen) {
  EXPECT_TRUE(TSkinDataLoader::StyleSheet(96).contains("font-size: 8pt"));
  // Points grow with the resolution, so fewer are asked for: 8pt at 96 dpi is 8 * 96 / 72, about
  // 10.7 pixels, and 6pt at 120 dpi is 10.
  EXPECT_TRUE(TSkinDataLoader::StyleSheet(120).contains("font-size: 6pt"));
}

}  // namespace
}  // namespace foundation
