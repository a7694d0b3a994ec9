/*
 * Keeps the window disabled while its resource browsers fill, then enables it and chooses what it
 * shows first. BrowserLoaded and ClearLoaded keep a flag for each kind, Start arms the timer, and
 * each Tick disables the window until the flags are all set, when Finish undoes the wait. Start
 * leaves the flags alone, so flags still set from an earlier load would end the wait at the first
 * tick.
 */
#include "editor/window/resource_wait.h"

#include <algorithm>

namespace editor {

TResourceWait::TResourceWait(IResourceWaitView& view)
    : FView(view), FTimer(platform::CreateTimer()) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kWaitIntervalMs);
  FTimer->OnTimer = [this] { Tick(); };
}

int TResourceWait::SortKindOf(TBrowserKind kind) {
  switch (kind) {
    case TBrowserKind::Covers:
    case TBrowserKind::Templates:
      return 3;
    case TBrowserKind::UserTemplates:
      return 1;
    case TBrowserKind::Backgrounds:
      return 4;
    case TBrowserKind::Cliparts:
    case TBrowserKind::Shapes:
    case TBrowserKind::Frames:
    case TBrowserKind::Masks:
      break;
  }
  return 0;
}

const char* TResourceWait::TabOf(TBrowserKind kind) {
  switch (kind) {
    case TBrowserKind::Templates:
    case TBrowserKind::UserTemplates:
      return "Plantillas";
    case TBrowserKind::Covers:
      return "Tapas";
    case TBrowserKind::Backgrounds:
      return "Fondos";
    case TBrowserKind::Cliparts:
      return "Cliparts";
    case TBrowserKind::Shapes:
      return "Formas";
    case TBrowserKind::Frames:
      return "Marcos";
    case TBrowserKind::Masks:
      break;
  }
  return "Máscaras";
}

std::vector<std::string> TResourceWait::AbsentTabs(bool cliparts, bool frames, bool masks,
                                                   bool shapes) {
  std::vector<std::string> tabs;
  if (!cliparts) tabs.emplace_back(TabOf(TBrowserKind::Cliparts));
  if (!frames) tabs.emplace_back(TabOf(TBrowserKind::Frames));
  if (!masks) tabs.emplace_back(TabOf(TBrowserKind::Masks));
  if (!shapes) tabs.emplace_back(TabOf(TBrowserKind::Shapes));
  return tabs;
}

void TResourceWait::ClearLoaded() { FLoaded.fill(false); }

// An empty browser counts as loaded too: a viewerCount of 0 makes HasItems false but still lets
// the wait end.
void TResourceWait::BrowserLoaded(TBrowserKind kind, int viewerCount) {
  FHasItems[Index(kind)] = viewerCount > 0;
  FLoaded[Index(kind)] = true;
}

bool TResourceWait::AllLoaded() const {
  return std::all_of(FLoaded.begin(), FLoaded.end(), [](bool loaded) { return loaded; });
}

void TResourceWait::Start(bool batchMode, const std::array<std::string, 4>& collectionPages) {
  FBatchMode = batchMode;
  FCollectionPages = collectionPages;
  FTimer->SetEnabled(true);
}

void TResourceWait::Tick() {
  const bool cover = FView.FirstPageIsCover();
  // Repeated at each tick, so a window that was enabled in the meantime is disabled again within
  // one interval.
  FView.SetWindowEnabled(false);
  // The hourglass stacks in the program: it is shown once for the whole wait.
  if (!FBusyShown) FView.SetBusyCursor(true);
  FBusyShown = true;
  if (AllLoaded()) Finish(cover);
}

void TResourceWait::Finish(bool cover) {
  // Stopped before the view is called, so that no later tick can disable the window again.
  FTimer->SetEnabled(false);
  FView.SetWindowEnabled(true);
  FView.SetBusyCursor(false);
  // Lets the next wait show the hourglass again and keeps one hide for each show.
  FBusyShown = false;
  FView.PagesChanged();
  if (cover)
    FView.ShowCoversTab();
  else
    FView.ChoosePredefinedTemplates();
  if (FBatchMode)
    FView.HideCollectionDownloads();
  else
    FView.ShowCollectionPages(FCollectionPages);
}

}  // namespace editor
