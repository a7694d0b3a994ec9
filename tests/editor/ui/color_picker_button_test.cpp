/*
 * Drives a colour button and its drop-down palette with simulated mouse and key events, then reads
 * the outcome from the selected colour and a text log. The fixture's callbacks append a word each,
 * so one string shows which of them ran and in what order. Tests that need the palette call Open,
 * which sets the colour, clears the log and presses the drop-down part; keys then go to the popup,
 * not to the button.
 */
#include "editor/ui/color_picker_button.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QSlider>
#include <string>

#include "control_events.h"
#include "editor/ui/color_popup.h"
#include "foundation/ui/ui_test_app.h"
#include "platform/color.h"

namespace editor {
namespace {

// Swaps red and blue, because TColor keeps red in the lowest byte: 0xFF99CC becomes 0xCC99FF.
constexpr platform::TColor Rgb(uint32_t rrggbb) {
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

class ColorPickerButtonTest : public testing::Test {
 protected:
  ColorPickerButtonTest() {
    window.resize(200, 100);
    button->move(10, 10);
    window.show();
    button->OnChange = [this] { log += "change "; };
    button->OnDefaultSelect = [this] { log += "default "; };
    button->OnDropChanged = [this] { log += button->DroppedDown() ? "open " : "closed "; };
    button->OnClick = [this] { log += "click "; };
  }
  // The press at width - 3 = 42 hits the drop-down part, the rightmost 15 of 45 pixels. Clearing
  // the log after setting the colour drops the "change" this may cause, so the log begins with
  // "open".
  void Open(platform::TColor color) {
    button->SetSelectionColor(color);
    log.clear();
    controltest::Press(*button, {button->width() - 3, 5});
    ASSERT_TRUE(button->DroppedDown());
    ASSERT_TRUE(popup().isVisible());
  }
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) controltest::Key(popup(), key);
  }
  TColorPopup& popup() { return button->Popup(); }

  QApplication& app_ = foundation::App();
  QWidget window;
  // Owned by window, its Qt parent, which deletes it.
  TColorPickerButton* button = new TColorPickerButton(&window);
  std::string log;
};

TEST_F(ColorPickerButtonTest, DefaultsAndSize) {
  EXPECT_EQ(button->size(), QSize(45, 22));
  EXPECT_EQ(button->SelectionColor(), platform::clBlack);
  EXPECT_EQ(button->PopupSpacing(), 8);
  EXPECT_EQ(button->DropDownWidth(), 15);
  // A negative spacing is raised to 0.
  button->SetPopupSpacing(-3);
  EXPECT_EQ(button->PopupSpacing(), 0);
}

TEST_F(ColorPickerButtonTest, ALayoutGivesItItsDesignedSize) {
  QWidget host;
  auto* row = new QHBoxLayout(&host);
  // The slider competes for the width of the row, yet the button keeps its own size.
  row->addWidget(new QSlider(Qt::Horizontal));
  auto* placed = new TColorPickerButton;
  row->addWidget(placed);
  host.resize(300, 60);
  host.show();
  EXPECT_EQ(placed->size(), QSize(45, 22));
  EXPECT_EQ(placed->minimumSizeHint(), QSize(45, 22));
}

TEST_F(ColorPickerButtonTest, ArrowKeysAndEnterPickANamedColour) {
  Open(platform::clSilver);
  EXPECT_EQ(popup().Palette().Selected(), 31);
  // Right goes from silver, cell 31, to cell 32. The palette closes before the change is reported,
  // as the log shows.
  Keys({Qt::Key_Right, Qt::Key_Return});
  EXPECT_EQ(button->SelectionColor(), Rgb(0xFF99CC)) << "Rose";
  EXPECT_FALSE(button->DroppedDown());
  EXPECT_FALSE(popup().isVisible());
  EXPECT_EQ(log, "open closed change ");
}

TEST_F(ColorPickerButtonTest, KeysWrapFromTheFirstCellToTheLast) {
  Open(platform::clBlack);
  Keys({Qt::Key_Left, Qt::Key_Space});
  EXPECT_EQ(button->SelectionColor(), platform::clWhite);
  Open(platform::clWhite);
  // White is the last cell and no custom item follows it, so the first Down wraps to cell 0 and
  // the second moves one row further.
  Keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
  EXPECT_EQ(button->SelectionColor(), Rgb(0x800000)) << "past the end to cell 0, then Dark Red";
}

TEST_F(ColorPickerButtonTest, DownFromTheLastRowReachesTheCustomItem) {
  button->SetCustomText("Custom");
  Open(platform::clWhite);
  Keys({Qt::Key_Down});
  EXPECT_EQ(popup().Palette().Hot(), kCustomCell);
  // The custom item lies between the last cell and the first, so Right goes on from it to cell 0,
  // black.
  Keys({Qt::Key_Right, Qt::Key_Return});
  EXPECT_EQ(button->SelectionColor(), platform::clBlack);
}

TEST_F(ColorPickerButtonTest, EscapeChangesNothing) {
  Open(platform::clSilver);
  // Right moves only the highlight; a colour is taken on Enter, Space or a click.
  Keys({Qt::Key_Right, Qt::Key_Escape});
  EXPECT_EQ(button->SelectionColor(), platform::clSilver);
  EXPECT_FALSE(button->DroppedDown());
  EXPECT_EQ(log, "open closed ");
}

TEST_F(ColorPickerButtonTest, EnterWithNothingSelectedIsTheDefault) {
  // One step away from silver, so no cell matches. Enter then counts as choosing the default: the
  // colour stays and OnDefaultSelect runs in place of OnChange.
  Open(Rgb(0xC0C0C1));
  EXPECT_EQ(popup().Palette().Selected(), kNoCell);
  Keys({Qt::Key_Return});
  EXPECT_EQ(button->SelectionColor(), Rgb(0xC0C0C1));
  EXPECT_EQ(log, "open closed default ");
}

TEST_F(ColorPickerButtonTest, AltLetterOfTheDefaultText) {
  button->SetDefaultText("&Automatic");
  Open(platform::clSilver);
  // The letter after & in the default text is its shortcut, and it closes the palette as choosing
  // the default does.
  controltest::Key(popup(), Qt::Key_A, Qt::AltModifier);
  EXPECT_FALSE(button->DroppedDown());
  EXPECT_EQ(log, "open closed default ");
}

TEST_F(ColorPickerButtonTest, CustomGreyOpensTheCustomArea) {
  button->SetCustomText("&Custom");
  // This grey belongs to the custom area, so the popup opens already extended down to the grey
  // strip, and Enter takes the same grey again.
  Open(Rgb(0xE1E1E1));
  EXPECT_EQ(popup().Palette().CustomIndex(), -2);
  EXPECT_EQ(popup().height(), popup().Palette().GreyRect().Bottom + 4);
  Keys({Qt::Key_Return});
  EXPECT_EQ(button->SelectionColor(), Rgb(0xE1E1E1));
}

TEST_F(ColorPickerButtonTest, AltLetterOfTheCustomTextOpensTheArea) {
  button->SetCustomText("&Custom");
  Open(platform::clSilver);
  const int closedHeight = popup().height();
  // Unlike the shortcut of the default text, this one keeps the palette open and makes it taller.
  controltest::Key(popup(), Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(button->DroppedDown());
  EXPECT_GT(popup().height(), closedHeight);
}

TEST_F(ColorPickerButtonTest, ColourChangeWhileOpenResynchronises) {
  Open(platform::clSilver);
  button->SetSelectionColor(platform::clWhite);
  EXPECT_EQ(popup().Palette().Selected(), 39);
  // Setting the same colour again reports nothing, so the log holds a single "change".
  button->SetSelectionColor(platform::clWhite);
  EXPECT_EQ(log, "open change ");
}

TEST_F(ColorPickerButtonTest, MainPartClicksWithoutOpening) {
  // x = 5 lies left of the drop-down part, which starts at 45 - 15 = 30.
  controltest::Press(*button, {5, 5});
  controltest::Release(*button, {5, 5});
  EXPECT_FALSE(button->DroppedDown());
  EXPECT_EQ(log, "click ");
}

TEST_F(ColorPickerButtonTest, DropChangingCanRefuse) {
  // The handler answers through its reference parameter before the palette opens, so a refusal
  // leaves the log empty.
  button->OnDropChanging = [](bool& allowed) { allowed = false; };
  controltest::Press(*button, {button->width() - 3, 5});
  EXPECT_FALSE(button->DroppedDown());
  EXPECT_EQ(log, "");
}

TEST_F(ColorPickerButtonTest, PaletteOpensBelowTheButton) {
  Open(platform::clSilver);
  EXPECT_EQ(popup().pos(), button->mapToGlobal(QPoint(-1, button->height())));
}

TEST_F(ColorPickerButtonTest, MouseReleaseOnACellPicks) {
  Open(platform::clSilver);
  const TPaletteRect r = popup().Palette().CellRect(13);
  // Four pixels in from the corner, so that the press and the release both land inside cell 13.
  const QPoint at(r.Left + 4, r.Top + 4);
  controltest::Press(popup(), at);
  controltest::Release(popup(), at);
  EXPECT_EQ(button->SelectionColor(), Rgb(0x0000FF));
}

}  // namespace
}  // namespace editor
