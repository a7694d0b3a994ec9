#include "editor/ui/window/explorer_dock.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/pages/list_view_pages.h"
#include "editor/ui/window/editor_view_controls.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/ui/frame_explorer_imas2_view.h"
#include "ui/ui_test_app.h"

namespace editor {
namespace {

// The window's pieces the explorer moves between: a pager with "Mis fotos" and a side panel.
class ExplorerDockTest : public ::testing::Test {
 protected:
  ExplorerDockTest() {
    pager_.addTab(new QWidget, QStringLiteral("Tapas"));
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabimages"));
    new QVBoxLayout(tab);
    view_ = new sources::TFrameExplorerImas2View(explorer_, tab);
    tab->layout()->addWidget(view_);
    pager_.addTab(tab, QStringLiteral("Mis fotos"));
    tab_ = tab;
    window_.show();
    host_.show();
  }

  bool TabShown() const { return pager_.isTabVisible(pager_.indexOf(tab_)); }

  // Before any widget.
  const bool app_ = (foundation::App(), true);
  sources::TFrameExplorerImas2 explorer_{sources::TFrmSelectCarpeta::GetInstance()};
  QMainWindow window_;
  QWidget navigation_;
  QToolBar toolbar_;
  QWidget page_, pageList_;
  TListViewPages pages_;
  TEditorViewControls controls_{window_, navigation_, toolbar_, page_, pageList_, pages_};
  // The pager and the side panel inside one shown window, as in the editor.
  QWidget host_;
  QTabWidget& pager_ = *new QTabWidget(&host_);
  QWidget& side_ = *new QWidget(&host_);
  QWidget* tab_ = nullptr;
  sources::TFrameExplorerImas2View* view_ = nullptr;
};

// The stored layout checks its item without running it (a run would be the user's choice and
// reset the zoom) and is then applied as a restored placement.
TEST_F(ExplorerDockTest, TheStoredLayoutChecksItsItemAndIsApplied) {
  const struct {
    int Stored;
    const char* Checked;
    int Layout;
    bool Beside;
  } cases[] = {{0, "Enpestaasinferiores1", 2, false},
               {1, "Enverticalsiemprevisible1", 3, true},
               {2, "Enpestaasinferiores1", 2, false},
               {3, "Enverticalsiemprevisible1", 3, true}};
  for (const auto& c : cases) {
    explorer_.SetLayout(c.Stored);
    TExplorerDock dock(pager_, side_, explorer_);
    controls_.SetExplorerDock(dock);
    EXPECT_TRUE(foundation::Child<QAction>(window_, c.Checked)->isChecked()) << c.Stored;
    EXPECT_EQ(explorer_.Layout(), c.Layout) << c.Stored;
    EXPECT_EQ(view_->parentWidget(), c.Beside ? &side_ : tab_) << c.Stored;
    EXPECT_EQ(TabShown(), !c.Beside) << c.Stored;
    EXPECT_EQ(side_.isVisible(), c.Beside) << c.Stored;
  }
}

TEST_F(ExplorerDockTest, TheMenuMovesTheExplorerAsTheUsersChoice) {
  TExplorerDock dock(pager_, side_, explorer_);
  controls_.SetExplorerDock(dock);
  foundation::Child<QAction>(window_, "Enverticalsiemprevisible1")->trigger();
  EXPECT_EQ(explorer_.Layout(), 1);
  EXPECT_EQ(view_->parentWidget(), &side_);
  EXPECT_TRUE(side_.isVisible());
  EXPECT_FALSE(TabShown());
  EXPECT_EQ(pager_.currentIndex(), 0) << "the first tab still shown";

  foundation::Child<QAction>(window_, "Enpestaasinferiores1")->trigger();
  EXPECT_EQ(explorer_.Layout(), 0);
  EXPECT_EQ(view_->parentWidget(), tab_);
  EXPECT_FALSE(side_.isVisible());
  EXPECT_TRUE(TabShown());
  EXPECT_EQ(pager_.currentWidget(), tab_) << "its tab comes to the front";
}

}  // namespace
}  // namespace editor
