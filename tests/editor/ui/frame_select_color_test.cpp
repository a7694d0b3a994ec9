/*
 * Checks how the colour frame turns button, list and radio choices into a fill, and how that fill
 * is drawn in its swatch. The colour dialog is replaced by a callback that the test steers through
 * answer and chosen, while asked counts the calls. Choosing a colour or a direction also moves the
 * radio selection to the matching kind of fill. Results are read both from the fill's offer and
 * from painted pixels.
 */
#include "editor/ui/frame_select_color.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "album/album_init.h"
#include "foundation/ui/ui_test_app.h"
#include "sources/ui/drag_color_panel.h"

namespace editor {
namespace {

using foundation::Child;

class FrameSelectColorTest : public testing::Test {
 protected:
  FrameSelectColorTest() { album::InitAlbum(); }
  // Grabbing renders the widget into an image, so pixels can be read although the frame is never
  // shown.
  QRgb SwatchPixel(int x, int y) { return frame.Swatch().grab().toImage().pixel(x, y); }

  QApplication& app_ = foundation::App();
  bool answer = true;
  platform::TColor chosen = 0x0000FF;
  int asked = 0;
  // The colour is written only when the answer is yes, so a cancelled dialog hands back the
  // caller's colour untouched.
  TFrameSelectColor frame{nullptr, [this](platform::TColor& color) {
                            ++asked;
                            if (answer) color = chosen;
                            return answer;
                          }};
};

TEST_F(FrameSelectColorTest, FreshFrameOffersPlainBlack) {
  EXPECT_TRUE(Child<QRadioButton>(frame, "rbuseplain2")->isChecked());
  EXPECT_TRUE(frame.Fill().Offer().Plain);
  EXPECT_EQ(SwatchPixel(25, 25), qRgb(0, 0, 0));
  EXPECT_EQ(Child<QWidget>(frame, "PColor")->size(), QSize(50, 50));
  EXPECT_EQ(frame.Swatch().Model().Swatch().Pixel(25, 25), 0xFF000000u)
      << "the drag carries the fill";
}

TEST_F(FrameSelectColorTest, EndColourSwitchesToTwoColoursAndPreviews) {
  Child<QPushButton>(frame, "JvXPButton2")->click();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Child<QRadioButton>(frame, "rbUseColors2")->isChecked());
  // The dialog's colour keeps red in its low byte, while the offer is ARGB: 0x0000FF becomes
  // 0xFFFF0000, with full opacity added.
  EXPECT_EQ(frame.Fill().Offer().Color2, 0xFFFF0000u);
  // The swatch is 50 pixels wide, so these two points lie near its edges and show the blend
  // growing redder towards the right.
  EXPECT_GT(qRed(SwatchPixel(46, 25)), qRed(SwatchPixel(3, 25)));
}

TEST_F(FrameSelectColorTest, DirectionOnAPlainFillChoosesThePreset) {
  // The fill starts out plain, so choosing a direction also has to move the selection to the
  // preset.
  Child<QComboBox>(frame, "cbbDirectionn")->setCurrentIndex(1);
  EXPECT_TRUE(Child<QRadioButton>(frame, "rbUsePreset2")->isChecked());
  EXPECT_EQ(frame.Fill().Offer().Direction, 1);
}

TEST_F(FrameSelectColorTest, CancellingTheDialogChangesNothing) {
  answer = false;
  Child<QPushButton>(frame, "JvXPButton1")->click();
  Child<QPushButton>(frame, "cmbcolor2")->click();
  // Both buttons did open the dialog, so the unchanged colours come from the refusal and not from
  // a click that was ignored.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Child<QRadioButton>(frame, "rbuseplain2")->isChecked());
  EXPECT_EQ(frame.Fill().StartColor(), 0u);
  EXPECT_EQ(frame.Fill().PlainColor(), 0u);
}

TEST_F(FrameSelectColorTest, PlainColourFromTheDialog) {
  // Starting from the preset makes the return to plain a result of the chosen colour.
  Child<QRadioButton>(frame, "rbUsePreset2")->click();
  chosen = 0x00FF00;
  Child<QPushButton>(frame, "cmbcolor2")->click();
  EXPECT_TRUE(Child<QRadioButton>(frame, "rbuseplain2")->isChecked());
  EXPECT_EQ(SwatchPixel(10, 10), qRgb(0, 255, 0));
}

}  // namespace
}  // namespace editor
