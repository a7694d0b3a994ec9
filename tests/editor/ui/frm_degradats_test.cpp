/*
 * Checks the gradient form against a text shape: loading an existing fill, and changing the fill
 * through its radios, sliders, lists and colour pickers. The form is built with a folder of
 * textures and then given the shape by SetShape, which sets the controls from the shape's effects.
 * From then on, a change to a control creates or replaces an effect on the shape. Gradient and
 * texture exclude each other, so choosing one removes the other.
 */
#include "editor/ui/frm_degradats.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QRadioButton>
#include <QSlider>

#include "album/album_init.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/texture_effect.h"
#include "album/shapes/memo_shape.h"
#include "control_events.h"
#include "editor/ui/color_picker_button.h"
#include "editor/ui/color_popup.h"
#include "foundation/ui/ui_test_app.h"
#include "support/temp_dir.h"

namespace editor {
namespace {

using foundation::Child;

class FrmDegradatsTest : public testing::Test {
 protected:
  // The folder is filled here, before a test builds its form, because the form decides from the
  // folder's content whether textures can be chosen.
  FrmDegradatsTest() {
    album::InitAlbum();
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    picture.save(QString::fromStdString((textures.path() / "wood.jpg").string()), "JPG");
  }
  // Looks the effect up afresh on each call and gives null when the text has no gradient, so a
  // test never holds on to one that has been replaced.
  album::TGradientEffect* Gradient() { return memo.FindEffect<album::TGradientEffect>(); }

  QApplication& app_ = foundation::App();
  testsupport::TempDir textures;
  album::TMemoShape memo;
};

TEST_F(FrmDegradatsTest, LoadsAPresetGradientWithoutChangingIt) {
  auto gradient = std::make_unique<album::TGradientEffect>();
  gradient->Data().SetpaletteMethod(engine::pmPreset);
  gradient->Data().SetPreset(6);
  gradient->Data().SetDirection(2);
  // This ARGB value is half-opaque red. It is split on loading: the top byte 0x80 goes to the
  // opacity slider and the rest to the picker, whose colour has red in the low byte, 0x0000FF.
  gradient->Data().SetColor1(0x80FF0000);
  memo.AddEffect(std::move(gradient));
  const int effects = memo.GetEffectCount();
  TFrmDegradats frame(textures.path());
  frame.SetShape(&memo);
  EXPECT_TRUE(Child<QRadioButton>(frame, "rbUsePreset")->isChecked());
  EXPECT_EQ(Child<QComboBox>(frame, "cbbPreset")->currentText(), "Ocean");
  EXPECT_EQ(Child<QComboBox>(frame, "cbbDirection")->currentText(), "DiagonalUp");
  EXPECT_EQ(Child<QSlider>(frame, "trbAlpha1")->value(), 0x80);
  EXPECT_EQ(Child<TColorPickerButton>(frame, "cpbColor1")->SelectionColor(), 0x0000FFu);
  // Setting the controls during loading must not act like user input, which could add an effect or
  // alter the preset.
  EXPECT_EQ(memo.GetEffectCount(), effects);
  EXPECT_EQ(Gradient()->Data().Preset(), 6);
}

TEST_F(FrmDegradatsTest, ThePickerUnderThePointerOpensItsPaletteAndColoursTheText) {
  TFrmDegradats frame(textures.path());
  frame.SetShape(&memo);
  frame.show();
  auto* picker = Child<TColorPickerButton>(frame, "cpbColor2");
  EXPECT_EQ(picker->size(), QSize(45, 22));
  // On a 45 by 22 button this is the point 42, 11, inside the arrow part at the right.
  controltest::ClickOn(*picker, {picker->width() - 3, picker->height() / 2});
  ASSERT_TRUE(picker->DroppedDown()) << "the arrow is where the user sees it";
  TColorPopup& palette = picker->Popup();
  const TPaletteRect red = palette.Palette().CellRect(16);
  controltest::ClickAt(palette, {red.Left + 4, red.Top + 4});
  EXPECT_FALSE(picker->DroppedDown());
  ASSERT_NE(Gradient(), nullptr);
  // The mask removes the opacity byte, leaving just the colour picked. The text had no gradient
  // before, so the pick also created it.
  EXPECT_EQ(Gradient()->Data().Color2() & 0xFFFFFF, 0xFF0000u);
  EXPECT_TRUE(Child<QRadioButton>(frame, "rbUseColors")->isChecked());
}

TEST_F(FrmDegradatsTest, OpacitySliderOnAnUnfilledTextAddsTwoColours) {
  TFrmDegradats frame(textures.path());
  frame.SetShape(&memo);
  EXPECT_TRUE(Child<QRadioButton>(frame, "CBNoActiu")->isChecked());
  Child<QSlider>(frame, "trbAlpha2")->setValue(100);
  ASSERT_NE(Gradient(), nullptr);
  // The slider's 100 is 0x64 and becomes the top byte, over black. The first colour, which was not
  // touched, comes out as opaque light grey.
  EXPECT_EQ(Gradient()->Data().Color2(), 0x64000000u);
  EXPECT_EQ(Gradient()->Data().Color1(), 0xFFC0C0C0u);
  EXPECT_TRUE(Child<QRadioButton>(frame, "rbUseColors")->isChecked());
}

TEST_F(FrmDegradatsTest, TextureReplacesTheGradient) {
  TFrmDegradats frame(textures.path());
  frame.SetShape(&memo);
  Child<QRadioButton>(frame, "rbUseColors")->setChecked(true);
  ASSERT_NE(Gradient(), nullptr);
  auto* texture = Child<QRadioButton>(frame, "rbusetexture");
  // setChecked works on a disabled button too, so this has to be asserted for the step to reflect
  // what a user could do.
  ASSERT_TRUE(texture->isEnabled());
  texture->setChecked(true);
  EXPECT_EQ(Gradient(), nullptr);
  ASSERT_NE(memo.FindEffect<album::TTextureEffect>(), nullptr);
  // The effect stores the file name without its folder. It is the only texture there, hence index
  // 0 in the list.
  EXPECT_EQ(memo.FindEffect<album::TTextureEffect>()->Data().filename(), "wood.jpg");
  EXPECT_EQ(Child<QComboBox>(frame, "cbtextura")->currentIndex(), 0);
}

TEST_F(FrmDegradatsTest, WithoutTexturesTheTextureChoiceIsOff) {
  // Its own empty folder is used, as the fixture's always contains a picture.
  testsupport::TempDir empty;
  TFrmDegradats frame(empty.path());
  EXPECT_FALSE(Child<QRadioButton>(frame, "rbusetexture")->isEnabled());
  EXPECT_FALSE(Child<QComboBox>(frame, "cbtextura")->isEnabled());
}

}  // namespace
}  // namespace editor
