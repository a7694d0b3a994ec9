/*
 * Tests whether the focused page can trade places with a neighbour and carries out the move; Popup
 * stores the answers for the menu and Swap tests again when an item is chosen.
 */
#include "editor/pages/page_swap_menu.h"

#include "album/document/document.h"
#include "album/document/page.h"
#include "editor/pages/list_view_pages.h"

namespace editor {

bool TPageSwapMenu::Allowed(int offset) const {
  const album::TDocument* document = FPages.Document();
  if (!document || document->GetPageCount() == 0 || !document->GetPage(0)->IsCover()) return false;
  const int focused = FPages.FocusedIndex();
  return focused >= 0 && FPages.CanMovePage(focused, focused + offset);
}

void TPageSwapMenu::Popup() {
  FUpVisible = Allowed(-1);
  FDownVisible = Allowed(+1);
}

void TPageSwapMenu::Swap(int offset) {
  // Asked again because the focus or the pages may have changed since Popup.
  if (!Allowed(offset)) return;
  const int focused = FPages.FocusedIndex();
  FPages.Document()->MovePage(focused, focused + offset);
  FPages.Click(focused + offset);
}

}  // namespace editor
