/*
 * Checks a picture button that stays checked after a click, with a different solid colour for each
 * of its pictures. Reading the colour shown therefore tells which picture the button has picked
 * for its state. Mouse events go straight to the button, and the click handler logs the state it
 * sees. The tests cover clicking, hovering, disabling and changing the state from inside the
 * handler.
 */
#include "editor/ui/widgets/img_btn_nou_checked.h"

#include <gtest/gtest.h>

#include <string>

#include "control_events.h"
#include "foundation/ui/ui_test_app.h"

namespace editor {
namespace {

using controltest::Colour;
using controltest::Filled;

class ImgBtnNouCheckedTest : public testing::Test {
 protected:
  ImgBtnNouCheckedTest() {
    button.SetPic(Filled(Qt::red));
    button.SetpicOver(Filled(Qt::blue));
    button.SetPicDown(Filled(Qt::green));
    button.SetpicDisabled(Filled(Qt::gray));
    button.SetPicCheked(Filled(Qt::yellow));
    button.Setenabled(true);
    // The log records the checked state at the moment the handler runs, which reveals whether the
    // toggle came before or after it.
    button.OnClick = [this] { log += button.checked() ? "click(checked) " : "click() "; };
  }
  void Click() {
    controltest::Enter(button);
    controltest::Press(button, {5, 5});
    controltest::Release(button, {5, 5});
    // Leaving comes last so that Shown gives the resting picture and not the hover one.
    controltest::Leave(button);
  }
  QRgb Shown() const { return Colour(button.Shown()); }

  QApplication& app_ = foundation::App();
  timgBtnNouChecked button;
  std::string log;
};

TEST_F(ImgBtnNouCheckedTest, ClicksToggleBeforeOnClick) {
  Click();
  EXPECT_TRUE(button.checked());
  EXPECT_EQ(Shown(), QColor(Qt::yellow).rgb());
  Click();
  EXPECT_FALSE(button.checked());
  EXPECT_EQ(Shown(), QColor(Qt::red).rgb());
  EXPECT_EQ(log, "click(checked) click() ");
}

TEST_F(ImgBtnNouCheckedTest, HandlerCannotUncheckDuringTheClick) {
  // The click checks the button first, then this handler tries to uncheck it. The attempt is
  // ignored while the click lasts, so the button ends up checked.
  button.OnClick = [this] { button.Setchecked(false); };
  Click();
  EXPECT_TRUE(button.checked());
  button.Setchecked(false);
  EXPECT_FALSE(button.checked()) << "the lock ends with the click";
}

TEST_F(ImgBtnNouCheckedTest, ReEnablingACheckedButtonShowsTheCheckedPicture) {
  button.Setchecked(true);
  button.Setenabled(false);
  // Disabled wins over checked for the picture, but the checked state is kept and shows again once
  // the button is enabled.
  EXPECT_EQ(Shown(), QColor(Qt::gray).rgb());
  button.Setenabled(true);
  EXPECT_EQ(Shown(), QColor(Qt::yellow).rgb());
}

TEST_F(ImgBtnNouCheckedTest, HoverKeepsTheCheckedPicture) {
  struct {
    bool Checked;
    QColor Hover;
  } const cases[] = {{true, Qt::yellow}, {false, Qt::blue}};
  // Hovering turns an unchecked button blue but leaves a checked one yellow. Leaving restores the
  // resting colour in both cases, which also readies the button for the next round.
  for (const auto& c : cases) {
    button.Setchecked(c.Checked);
    controltest::Enter(button);
    EXPECT_EQ(Shown(), c.Hover.rgb()) << c.Checked;
    controltest::Leave(button);
    EXPECT_EQ(Shown(), c.Checked ? QColor(Qt::yellow).rgb() : QColor(Qt::red).rgb()) << c.Checked;
  }
}

}  // namespace
}  // namespace editor
