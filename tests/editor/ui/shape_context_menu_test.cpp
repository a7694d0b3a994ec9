/*
 * Checks which shape items the context menu shows, how their captions follow the edited shape, and
 * what triggering them does to it. Shown refreshes the menu and returns the visible names, so
 * tests call it again after a change before they read a caption.
 */
#include "editor/ui/window/shape_context_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "album/effects/alpha_frame.h"
#include "album/effects/marc.h"
#include "packages/template_package.h"
#include "property_frame_ui_fixture.h"

namespace editor {
namespace {

class ShapeContextMenuTest : public editortest::PropertyFrameUiTest {
 protected:
  QAction* Item(const char* name) { return menu.findChild<QAction*>(name); }
  // The names of the visible shape items, in menu order.
  std::string Shown() {
    // Visibility and captions are brought up to date by this call, so it has to run before an item
    // is read.
    menu.PUMDocPopup();
    std::string names;
    // Each name found visible is followed by a space, so expected strings end in one and a menu
    // with no visible item gives an empty string.
    for (const char* name : {"MDelete", "MBorde", "MShadow", "MMarc", "MMask", "MZorderItem",
                             "MAnclat", "MDoubleMask"})
      if (Item(name)->isVisible()) names += std::string(name) + " ";
    return names;
  }

  // This initializer dereferences frame, so the base fixture has to create it in its constructor,
  // not later in SetUp.
  TShapeContextMenu menu{*frame, frame->Model()};
};

TEST_F(ShapeContextMenuTest, NothingEditedOffersNoShapeItem) {
  frame->SetShape(nullptr);
  EXPECT_EQ(Shown(), "");
}

TEST_F(ShapeContextMenuTest, ThePhotoFramesItemsFollowTheFrame) {
  album::TBitmapShape& photo = Edit(Photo());
  EXPECT_EQ(Shown(), "MDelete MBorde MShadow MZorderItem MAnclat ");
  EXPECT_EQ(Item("MBorde")->text().toStdString(), "Añadir borde");
  EXPECT_EQ(Item("MAnclat")->text().toStdString(), "Bloquear posición");
  Item("MBorde")->trigger();
  ASSERT_TRUE(photo.FindEffect<album::TMarc>());
  EXPECT_EQ(photo.FindEffect<album::TMarc>()->GetActive(), 1);
  EXPECT_EQ(Shown(), "MDelete MBorde MShadow MZorderItem MAnclat ");
  EXPECT_EQ(Item("MBorde")->text().toStdString(), "Quitar borde");
  Item("MShadow")->trigger();
  Shown();
  EXPECT_EQ(Item("MShadow")->text().toStdString(), "Quitar sombra");
}

TEST_F(ShapeContextMenuTest, ALockedShapeOffersToUnlock) {
  album::TBitmapShape& photo = Photo();
  photo.SetAllowMove(false);
  Edit(photo);
  Shown();
  EXPECT_EQ(Item("MAnclat")->text().toStdString(), "Desbloquear posición");
}

TEST_F(ShapeContextMenuTest, OnlyAnActiveFrameEffectCanBeRemoved) {
  const std::filesystem::path folder = packages::TNVT::GetFramesDir();
  std::filesystem::create_directories(folder);
  // The file name must match the one given to SetAlphaFrame below. Overwriting lets a copy left by
  // an earlier run pass.
  std::filesystem::copy_file(Png("frame.png", 0xFFFFFFFF), folder / "frame.png",
                             std::filesystem::copy_options::overwrite_existing);
  album::TBitmapShape& photo = Edit(Photo());
  // With 0 the effect is inactive and its item stays hidden; the same frame set with 1 brings the
  // item up.
  photo.SetAlphaFrame(0, "frame.png");
  EXPECT_EQ(Shown().find("MMarc"), std::string::npos);
  photo.SetAlphaFrame(1, "frame.png");
  // Drops what the setup recorded, so the undo caption read at the end can only come from the
  // removal.
  Document().ClearUndo();
  EXPECT_NE(Shown().find("MMarc"), std::string::npos);
  Item("MMarc")->trigger();
  EXPECT_FALSE(photo.FindEffect<album::TAlphaFrame>());
  EXPECT_EQ(Document().GetUndoCaption(), "Eliminar Marco");
}

}  // namespace
}  // namespace editor
