/*
 * Keeps a family's viewers, grid cursor and selectable flag in step. Prepare has to come before a
 * load, as it connects the factory's finished passes to Announce, which gives new viewers the flag
 * and reports them.
 */
#include "sources/loading/thumbnail_loader.h"

#include "sources/thumbs/thumbnail_box.h"

namespace sources {

TThumbnailLoader::TThumbnailLoader(const TThumbnailBox* box) : FBox(box), FFactory(this, box) {}

platform::TPoint TThumbnailLoader::NextCellPosition(int width, int height) {
  return FGrid.Next(FBox != nullptr ? FBox->Width() : 0, FColumnCount, width, height);
}

// Starts from the first cell and leaves the cursor behind the last visible viewer, so that later
// viewers continue from there. Hidden viewers take no cell.
void TThumbnailLoader::Relayout() {
  FGrid.Reset();
  for (auto& viewer : Viewers()) {
    if (!viewer->Visible()) continue;
    const platform::TPoint cell = NextCellPosition(viewer->Width(), viewer->Height());
    viewer->SetPosition(cell.X, cell.Y);
  }
  if (FBox != nullptr) FBox->Invalidate({});
}

// Only drag objects can be selectable: switching on leaves plain viewers as they are.
void TThumbnailLoader::SetSelectable(bool selectable) {
  if (selectable == FSelectable) return;
  FSelectable = selectable;
  for (auto& viewer : Viewers())
    if (viewer->IsDragObject()) viewer->SetSelectable(selectable);
}

void TThumbnailLoader::Prepare(TOperation operation) {
  // An appending load keeps the cursor and goes on after the existing cells.
  if (operation == TOperation::opNew) FGrid.Reset();
  FFactory.Operation = operation;
  FFactory.OnAddedFiles = [this](TViewerList& viewers, int first, int count) {
    Announce(viewers, first, count);
  };
}

void TThumbnailLoader::Announce(TViewerList& viewers, int first, int count) {
  // The bound is an end position, not a number of viewers: first 4 and count 7 announce viewers 4,
  // 5 and 6.
  for (int i = first; i < count; ++i) Announce(*viewers[static_cast<size_t>(i)]);
}

void TThumbnailLoader::Announce(TThumbnailViewer& viewer) {
  if (viewer.IsDragObject()) viewer.SetSelectable(FSelectable);
  if (OnViewerAdded) OnViewerAdded(viewer);
}

}  // namespace sources
