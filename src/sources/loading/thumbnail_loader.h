#pragma once

#include <functional>

#include "sources/loading/load_request.h"
#include "sources/loading/thumbnail_grid.h"
#include "sources/loading/wcf_thumbnail_viewer.h"

namespace sources {

class TThumbnailBox;

// One family of viewers: a scroll box, its factory (which owns the viewers), the grid cursor
// and the family's options.
class TThumbnailLoader {
 public:
  explicit TThumbnailLoader(const TThumbnailBox* box);

  TWCFThumbnailViewer& Factory() { return FFactory; }
  TViewerList& Viewers() { return FFactory.Viewers(); }
  const TThumbnailBox* ScrollBox() const { return FBox; }

  int ColumnCount() const { return FColumnCount; }
  void SetColumnCount(int count) { FColumnCount = count; }
  TThumbnailGrid& Grid() { return FGrid; }
  // The next cell for a viewer of that size.
  platform::TPoint NextCellPosition(int width, int height);
  // Places every visible viewer again, in list order, at its current size.
  void Relayout();

  bool Selectable() const { return FSelectable; }
  void SetSelectable(bool selectable);

  // Before each request: a new load restarts the grid; the factory announces each pass.
  void Prepare(TOperation operation);
  void Announce(TViewerList& viewers, int first, int count);
  // One viewer joins the family: it takes the family's selectable flag and is reported.
  void Announce(TThumbnailViewer& viewer);
  std::function<void(TThumbnailViewer&)> OnViewerAdded;

 private:
  const TThumbnailBox* FBox;
  TWCFThumbnailViewer FFactory;
  TThumbnailGrid FGrid;
  int FColumnCount = 1;
  bool FSelectable = true;
};

}  // namespace sources
