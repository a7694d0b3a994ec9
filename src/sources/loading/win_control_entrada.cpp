/*
 * Fronts several viewer families and sends nearly every call to the active one. SetFamilies builds
 * a loader per box, SetActiveFamily selects one, and loading, adding, removing and layout then
 * work on that family's list and grid cursor. Active() is the common gateway and throws
 * std::logic_error when the selected family does not exist, so families must be set before the
 * other calls. The column count is the exception: it is shared by all families.
 */
#include "sources/loading/win_control_entrada.h"

#include <algorithm>
#include <stdexcept>

#include "sources/thumbs/thumbnail_box.h"

namespace sources {

// Destroys the earlier families together with their viewers, so references obtained from them end
// here. The active index is left as it is.
void TWinControlEntrada::SetFamilies(const std::vector<const TThumbnailBox*>& boxes) {
  FFamilies.clear();
  for (const TThumbnailBox* box : boxes) {
    auto family = std::make_unique<TThumbnailLoader>(box);
    family->SetColumnCount(FColumnCount);
    // The handler looks up OnEndLoad when a load ends, so it may be assigned after the families
    // are built.
    family->Factory().OnLoadEnded = [this] {
      if (OnEndLoad) OnEndLoad();
    };
    FFamilies.push_back(std::move(family));
  }
}

// With three families 0 to 2 are accepted; a refused index leaves the selection unchanged.
void TWinControlEntrada::SetActiveFamily(int index) {
  if (index < 0 || static_cast<size_t>(index) >= FFamilies.size())
    throw std::logic_error("no family " + std::to_string(index));
  FActive = static_cast<size_t>(index);
}

TThumbnailLoader& TWinControlEntrada::Active() {
  if (FActive >= FFamilies.size()) throw std::logic_error("no family " + std::to_string(FActive));
  return *FFamilies[FActive];
}

// Applies the current Operation to the family before its factory gets the request, so Operation
// must be set before a load is started.
TThumbnailLoader& TWinControlEntrada::PrepareLoad() {
  TThumbnailLoader& family = Active();
  family.Prepare(Operation);
  return family;
}

void TWinControlEntrada::LoadFolder(const std::string& folder, const TViewerOptions& options,
                                    const std::vector<std::string>& extensions,
                                    const std::string& signature) {
  PrepareLoad().Factory().LoadFolder(signature, folder, options, true, extensions);
}

void TWinControlEntrada::LoadFileList(const std::vector<std::string>& files,
                                      const TViewerOptions& options,
                                      const std::vector<std::string>& extensions,
                                      const std::string& signature) {
  PrepareLoad().Factory().LoadFileList(signature, files, options, true, extensions);
}

void TWinControlEntrada::CancelLoad() { Active().Factory().CancelRunning(); }

void TWinControlEntrada::SetViewerClass(TViewerClass viewerClass) {
  Active().Factory().SetViewerClass(std::move(viewerClass));
}

// The returned reference points into the active family's factory and is good only as long as that
// family exists.
const TViewerClass& TWinControlEntrada::GetViewerClass() {
  const TViewerClass& viewerClass = Active().Factory().ViewerClass();
  if (!viewerClass)
    throw std::logic_error(
        "Has d\xC2\xB4"
        "assignar fclasse a la familia \"" +
        std::to_string(FActive) + "\"");
  return viewerClass;
}

TViewerList& TWinControlEntrada::GetViewers() { return Active().Viewers(); }

// Makes a viewer without a file, places it in the next free cell and announces it. It is not put
// in the family's list: the caller owns it, and Relayout passes over it.
std::unique_ptr<TThumbnailViewer> TWinControlEntrada::NewViewer() {
  TViewerOptions options;
  options.ShowCaption = false;
  options.CaptionWithExtension = false;
  options.TintColor = 0xFFFFFFFF;
  // Comes before a cell is taken, so a missing viewer class leaves the grid cursor where it was.
  std::unique_ptr<TThumbnailViewer> viewer = GetViewerClass()(options);
  TThumbnailLoader& family = Active();
  viewer->SetScrollBox(family.ScrollBox());
  const platform::TPoint cell =
      family.NextCellPosition(TThumbnailViewer::CellWidth(), TThumbnailViewer::CellHeight());
  viewer->SetPosition(cell.X, cell.Y);
  family.Announce(*viewer);
  return viewer;
}

// Takes ownership and appends the viewer at its present position; no cell is assigned here.
void TWinControlEntrada::AddViewer(std::unique_ptr<TThumbnailViewer> viewer) {
  TThumbnailLoader& family = Active();
  family.Announce(*viewer);
  family.Viewers().push_back(std::move(viewer));
}

// Finds the viewer by address and frees it, so the caller's reference is dead afterwards if it was
// in the list. The layout then closes the gap.
void TWinControlEntrada::RemoveViewer(const TThumbnailViewer& viewer) {
  TThumbnailLoader& family = Active();
  TViewerList& viewers = family.Viewers();
  viewers.erase(std::remove_if(viewers.begin(), viewers.end(),
                               [&](const auto& v) { return v.get() == &viewer; }),
                viewers.end());
  family.Relayout();
}

void TWinControlEntrada::Clear() {
  TThumbnailLoader& family = Active();
  family.Factory().FreeViewers();
  // Without the reset the next viewer would be placed behind the cells of the freed ones.
  family.Grid().Reset();
}

void TWinControlEntrada::SetColumnCount(int count) {
  if (count == FColumnCount) return;
  FColumnCount = count;
  // Every family is placed again, but the count shows only where there is no box width to derive
  // the columns from.
  for (auto& family : FFamilies) {
    family->SetColumnCount(count);
    family->Relayout();
  }
}

void TWinControlEntrada::Relayout() { Active().Relayout(); }

void TWinControlEntrada::SetSelectable(bool selectable) { Active().SetSelectable(selectable); }

void TWinControlEntrada::SetOnViewerAdded(std::function<void(TThumbnailViewer&)> handler) {
  Active().OnViewerAdded = std::move(handler);
}

// Not a mere query: each call uses up a cell, so asking twice gives two different positions.
platform::TPoint TWinControlEntrada::NextCellPosition(const TThumbnailViewer& viewer) {
  return Active().NextCellPosition(viewer.Width(), viewer.Height());
}

// Moves only the cursor; viewers already placed stay where they are until Relayout.
void TWinControlEntrada::ResetLayout() { Active().Grid().Reset(); }

bool TWinControlEntrada::Idle() { return Active().Factory().Idle(); }

}  // namespace sources
