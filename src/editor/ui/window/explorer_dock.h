#pragma once

class QTabWidget;
class QWidget;

namespace sources {
class TFrameExplorerImas2;
}

namespace editor {

// Moves the photo explorer between the tab "Mis fotos" of the resource pager and the side panel
// `Pfotos` beside the page, and gives it the layout of its place.
class TExplorerDock {
 public:
  TExplorerDock(QTabWidget& pager, QWidget& sidePanel, sources::TFrameExplorerImas2& explorer);

  // placement: 1 or 3 beside the page, any other in the tab; userChoice as the menu gives it.
  void PlaceExplorer(int placement, bool userChoice);
  // The explorer's stored layout.
  int StoredLayout() const;

 private:
  QWidget* FindView() const;
  void MoveInto(QWidget& place);
  int TabIndex() const;

  QTabWidget& FPager;
  QWidget& FSidePanel;
  sources::TFrameExplorerImas2& FExplorer;
  QWidget* FTab;
  QWidget* FView;
};

}  // namespace editor
