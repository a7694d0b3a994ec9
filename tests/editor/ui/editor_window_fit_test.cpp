// The editor window keeps to the screen whatever shape its property editor shows.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QSplitter>

#include "editor/ui/window_pictures.h"
#include "editor_window_fixture.h"

namespace {

class EditorWindowFit : public editortest::EditorWindowFixture {};

// The property editor asks the panel "Edición" for its width, and scrolls there when the
// screen has less: the window's minimum width stays what the page and the other panels need.
TEST_F(EditorWindowFit, NoShapesPropertiesWidenTheWindowPastTheScreen) {
  Leave(packages::TNVT::GetClipartsDir() / "sol.png", true);
  for (const auto& picture : editor::TWindowPictures::Pictures())
    Leave(editor::TWindowPictures::IconFolder() / picture.File, false);
  MakeWindow();
  album::TDocument& album = OpenAlbum();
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
  auto* scroll = qobject_cast<QScrollArea*>(editor.parentWidget()->parentWidget());
  ASSERT_NE(scroll, nullptr) << "in a scroll box";
  EXPECT_TRUE(panel.isAncestorOf(scroll));
}

}  // namespace
