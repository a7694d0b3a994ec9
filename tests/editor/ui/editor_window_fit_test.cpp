// The editor window keeps to the screen whatever shape its property editor shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QSplitter>

#include "editor/ui/window/window_pictures.h"
#include "editor_window_fixture.h"

namespace {

class EditorWindowFit : public editortest::EditorWindowFixture {};

// The property editor shows in the panel "Edición" at a width of its own: the window's minimum
// width stays what it was before a shape was chosen.
TEST_F(EditorWindowFit, NoShapesPropertiesWidenTheWindowPastTheScreen) {
  Leave(packages::TNVT::GetClipartsDir() / "sol.png", true);
  for (const auto& picture : editor::TWindowPictures::Pictures())
    Leave(editor::TWindowPictures::IconFolder() / picture.File, false);
  MakeWindow();
  album::TDocument& album = OpenAlbum();
  // The explorer in its tab leaves the page room to give.
  foundation::Child<QAction>(*Window, "Enpestaasinferiores1")->trigger();
  QCoreApplication::processEvents();
  const int minimum = Window->minimumSizeHint().width();
  QWidget& panel = *Window->findChild<QWidget*>(QString::fromUtf8("Edición"));
  QWidget& editor = *foundation::Child<QWidget>(panel, "TFrameBitmapHE");

  DropFirst(album, Browser(editor::TBrowserKind::Cliparts));
  ASSERT_EQ(album.GetSelectedCount(), 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_GT(editor.minimumSizeHint().width(), 0);
  EXPECT_EQ(Window->minimumSizeHint().width(), minimum) << "the clipart's properties";
  EXPECT_GE(panel.sizeHint().width(), editor.minimumSizeHint().width()) << "asked for";
  EXPECT_GT(panel.width(), 0) << "the frame shows";
}

}  // namespace
