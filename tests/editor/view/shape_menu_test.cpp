/*
 * Checks which items a shape's menu offers and what its two removal commands do to the shape and
 * the undo history. Decide is given a shape and the state of the matching controls and returns the
 * items, without needing a window. The removals act on the photo itself, and the tests judge them
 * by the effects still found on it and by undoing them.
 */
#include "editor/view/shape_menu.h"

#include <gtest/gtest.h>

#include "../properties/frame_command_fixture.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/msk_forma.h"
#include "album/shapes/forma_shape.h"
#include "packages/template_package.h"

namespace editor {
namespace {

class ShapeMenuTest : public editortest::FrameCommandTest {
 protected:
  // The frames and masks look their pictures up by name in the resource folders.
  ShapeMenuTest() : frame(Photo()) {
    // An opaque white picture under the same name in all three folders lets the frame and both
    // kinds of mask find a file.
    platform::TBitmap32 white(4, 4);
    white.Clear(0xFFFFFFFF);
    for (const auto& folder : {packages::TNVT::GetFramesDir(), packages::TNVT::GetMasksDir(),
                               packages::TNVT::GetMasks2Dir()}) {
      std::filesystem::create_directories(folder);
      engine::SaveBitmap32ToPngFile(white, folder / mask, false, 1);
    }
  }

  // The shape mask is given its picture's path.
  std::string MaskFile() const { return (packages::TNVT::GetMasksDir() / mask).string(); }

  album::TBitmapShape& frame;
  // Initialised before the constructor's body runs, which already writes the pictures under this
  // name.
  const std::string mask = "mask.png";
};

TEST_F(ShapeMenuTest, NothingInTheEditorShowsNoShapeItem) {
  // Even with these controls available, a null shape gives the default items.
  TShapeMenuControls all;
  for (TMirroredControl* c : {&all.Delete, &all.SendToBack, &all.Border, &all.Shadow, &all.Lock})
    c->Available = true;
  EXPECT_EQ(TShapeMenu::Decide(nullptr, all), TShapeMenuItems{});
}

TEST_F(ShapeMenuTest, TheItemsFollowTheFramesControls) {
  TShapeMenuControls controls;
  controls.Delete.Available = true;
  controls.Lock = {true, true};
  // The second flag picks the caption apart from availability: an existing border reads as one to
  // remove although the item is not offered, while the shadow below is offered as one to add.
  controls.Border = {false, true};
  controls.Shadow = {true, false};
  const TShapeMenuItems items = TShapeMenu::Decide(&frame, controls);
  EXPECT_TRUE(items.Delete);
  // SendToBack was left at its default, and the order item follows it.
  EXPECT_FALSE(items.Zorder);
  EXPECT_FALSE(items.Border);
  EXPECT_TRUE(items.Shadow);
  EXPECT_TRUE(items.Lock);
  EXPECT_EQ(items.BorderCaption, "Quitar borde");
  EXPECT_EQ(items.ShadowCaption, "Añadir sombra");
  EXPECT_EQ(items.LockCaption, "Desbloquear posición");
  EXPECT_FALSE(items.RemoveFrame);
  EXPECT_FALSE(items.RemoveMask);
}

TEST_F(ShapeMenuTest, OnlyActiveFramesAndRemovableMasksAreOffered) {
  const struct {
    const char* Name;
    int FrameActive, MaskActive;  // -1 none
    int ShapeMask;                // -1 none, else its no-permanence flag
    bool Virtual;
    bool RemoveFrame, RemoveMask;
  } cases[] = {
      {"plain", -1, -1, -1, false, false, false},
      {"active frame", 1, -1, -1, false, true, false},
      {"inactive frame", 0, -1, -1, false, false, false},
      {"active mask", -1, 1, -1, false, false, true},
      {"inactive mask", -1, 0, -1, false, false, false},
      {"shape mask that stays", -1, -1, 0, false, false, false},
      {"shape mask that goes", -1, -1, 1, false, false, true},
      {"virtual image", 1, 1, -1, true, false, false},
  };
  for (const auto& c : cases) {
    album::TBitmapShape& shape = Photo();
    if (c.FrameActive >= 0) shape.SetAlphaFrame(c.FrameActive, mask);
    if (c.MaskActive >= 0) shape.SetAlphaMask(c.MaskActive, mask);
    if (c.ShapeMask >= 0) {
      shape.AddMskForma(MaskFile());
      // The flag decides whether the shape mask can go: 0 keeps it, 1 offers its removal.
      shape.FindEffect<album::TMskForma>()->SetNoPerm(c.ShapeMask == 1);
    }
    shape.SetVirtualImage(c.Virtual);
    // The controls are left at their defaults, so the two removal items depend on the shape alone.
    const TShapeMenuItems items = TShapeMenu::Decide(&shape, {});
    EXPECT_EQ(items.RemoveFrame, c.RemoveFrame) << c.Name;
    EXPECT_EQ(items.RemoveMask, c.RemoveMask) << c.Name;
  }
  EXPECT_FALSE(TShapeMenu::Decide(&Add<album::TFormaShape>(), {}).RemoveFrame);
}

TEST_F(ShapeMenuTest, RemovingTheFrameIsOneNamedStep) {
  frame.SetAlphaFrame(1, mask);
  // Setting the frame up must not remain in the history, or the caption and the undo below could
  // belong to it.
  Document().ClearUndo();
  TShapeMenu::RemoveFrame(frame);
  EXPECT_FALSE(frame.FindEffect<album::TAlphaFrame>());
  EXPECT_EQ(Document().GetUndoCaption(), "Eliminar Marco");
  Document().Undo();
  EXPECT_TRUE(frame.FindEffect<album::TAlphaFrame>());
}

TEST_F(ShapeMenuTest, TheAlphaMaskGoesBeforeTheShapeMask) {
  frame.SetAlphaMask(1, mask);
  frame.AddMskForma(MaskFile());
  frame.FindEffect<album::TMskForma>()->SetNoPerm(true);
  Document().ClearUndo();
  TShapeMenu::RemoveMask(frame);
  EXPECT_FALSE(frame.FindEffect<album::TAlphaMask>());
  EXPECT_TRUE(frame.FindEffect<album::TMskForma>());
  EXPECT_EQ(Document().GetUndoCaption(), "Eliminar Máscara");
  // Each call removes one mask, the alpha mask first, and is a step of its own: the single undo
  // below brings back the shape mask while the alpha mask stays gone.
  TShapeMenu::RemoveMask(frame);
  EXPECT_FALSE(frame.FindEffect<album::TMskForma>());
  Document().Undo();
  EXPECT_TRUE(frame.FindEffect<album::TMskForma>());
  EXPECT_FALSE(frame.FindEffect<album::TAlphaMask>());
}

}  // namespace
}  // namespace editor
