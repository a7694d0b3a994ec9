/*
 * Works out afresh what the resource tabs should offer from the document's current page and the
 * items that TResourceWait knows of, and leaves applying the result to the caller.
 */
#include "editor/window/resource_tab_rules.h"

#include "album/document/document.h"
#include "album/document/page.h"
#include "editor/window/resource_wait.h"

namespace editor {

namespace {

constexpr int kFixedLayoutVersion = 3;

bool PictureBoxOffered(const album::TDocument& document) {
  // From version 3 on the flag alone decides. Below it, an album whose first page is no cover does
  // not offer the box at all.
  if (document.TemplateVersion() >= kFixedLayoutVersion) return !document.FixedBitmapShapes();
  const album::TPage* first = document.GetPage(0);
  return first && first->IsCover() && document.GetCurrentPageIndex() != 0;
}

}  // namespace

TResourceTabsShown TResourceTabsShown::For(const album::TDocument& document,
                                           const TResourceWait& wait) {
  const album::TPage* page = document.GetCurrentPage();
  // Without a current page this is false, so templates and backgrounds are judged as for an inner
  // page.
  const bool cover = page && page->IsCover();
  TResourceTabsShown shown;
  shown.Covers = wait.HasItems(TBrowserKind::Covers) && cover;
  shown.Templates = wait.HasItems(TBrowserKind::Templates) && !cover;
  shown.Backgrounds = wait.HasItems(TBrowserKind::Backgrounds) && !cover;
  if (document.GetPageCount() > 0) shown.PictureBox = PictureBoxOffered(document);
  return shown;
}

}  // namespace editor
