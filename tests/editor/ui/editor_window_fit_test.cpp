// The editor window keeps to the screen whatever shape its property editor shows.
#include <gtest/gtest.h>

#include <QAction>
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
  // Short of its wish, the panel has what the page and the other panels could give.
  EXPECT_GT(panel.width(), 0);
  const auto& splitter = *Window->findChild<QSplitter*>();
  for (int i = 0; i < splitter.count(); ++i) {
    const QWidget& other = *splitter.widget(i);
    if (panel.width() < panel.sizeHint().width() && &other != &panel && other.isVisible())
      EXPECT_LE(other.width(), other.minimumSizeHint().width()) << i;
  }
  auto* scroll = qobject_cast<QScrollArea*>(editor.parentWidget()->parentWidget());
  ASSERT_NE(scroll, nullptr) << "in a scroll box";
  EXPECT_TRUE(panel.isAncestorOf(scroll));
}

}  // namespace
