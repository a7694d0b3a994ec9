/*
 * Moves a single explorer view between a pager tab and a side panel, and gives the explorer the
 * layout that fits. The tab and the view are looked up once, at construction, so both must exist
 * by then; if either is lacking, placing does nothing.
 */
#include "editor/ui/window/explorer_dock.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/view/explorer_placement.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/ui/frame_explorer_imas2_view.h"

namespace editor {

// FindView uses FTab and FSidePanel, so FView must stay declared after them. The side panel gets a
// layout here because MoveInto needs one.
TExplorerDock::TExplorerDock(QTabWidget& pager, QWidget& sidePanel,
                             sources::TFrameExplorerImas2& explorer)
    : FPager(pager),
      FSidePanel(sidePanel),
      FExplorer(explorer),
      FTab(pager.findChild<QWidget*>(QStringLiteral("tabimages"))),
      FView(FindView()) {
  if (!FSidePanel.layout()) new QVBoxLayout(&FSidePanel);
}

// In its tab or already beside the page.
QWidget* TExplorerDock::FindView() const {
  using TView = sources::TFrameExplorerImas2View;
  if (TView* view = FTab ? FTab->findChild<TView*>() : nullptr) return view;
  return FSidePanel.findChild<TView*>();
}

int TExplorerDock::StoredLayout() const { return FExplorer.Layout(); }

int TExplorerDock::TabIndex() const { return FTab ? FPager.indexOf(FTab) : -1; }

void TExplorerDock::PlaceExplorer(int placement, bool userChoice) {
  const int tab = TabIndex();
  if (!FView || tab < 0) return;
  if (TExplorerPlacement::Vertical(placement)) {
    FPager.setTabVisible(tab, false);
    // With its own tab hidden, the pager is moved to the first tab still visible.
    for (int i = 0; i < FPager.count(); ++i)
      if (FPager.isTabVisible(i)) {
        FPager.setCurrentIndex(i);
        break;
      }
    QCoreApplication::processEvents();
    MoveInto(FSidePanel);
    FExplorer.SetLayout(TExplorerPlacement::Layout(placement, userChoice));
    FSidePanel.show();
  } else {
    FSidePanel.hide();
    QCoreApplication::processEvents();
    // FTab cannot be null here, since TabIndex would have given -1.
    MoveInto(*FTab);
    FExplorer.SetLayout(TExplorerPlacement::Layout(placement, userChoice));
    FPager.setTabVisible(tab, true);
    FPager.setCurrentIndex(tab);
  }
}

void TExplorerDock::MoveInto(QWidget& place) {
  if (FView->parentWidget() == &place) return;
  place.layout()->addWidget(FView);
}

}  // namespace editor
