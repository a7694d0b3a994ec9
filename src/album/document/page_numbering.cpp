// TPage: the queries over its logical pages, the album's page numbering, page numbers and the
// bar code.
#include <algorithm>
#include <string>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "platform/delphi_math.h"

namespace album {

TLogicPage* TPage::FirstEditableLogicPage() const {
  for (const auto& page : FLogicPages)
    if (page->Editable()) return page.get();
  return nullptr;
}

TLogicPage* TPage::FirstNonEditableLogicPage() const {
  for (const auto& page : FLogicPages)
    if (!page->Editable()) return page.get();
  return nullptr;
}

TLogicPage* TPage::LastEditableLogicPage() const {
  for (auto it = FLogicPages.rbegin(); it != FLogicPages.rend(); ++it)
    if ((*it)->Editable()) return it->get();
  return nullptr;
}

int TPage::GetEditableLogicPageCount() const {
  int count = 0;
  for (const auto& page : FLogicPages) count += page->Editable() ? 1 : 0;
  return count;
}

bool TPage::AllLogicPagesEditable() const { return !FirstNonEditableLogicPage(); }

int TPage::EditableBackgroundZone() const {
  if (IsSinglePage()) return 0;
  if (!GetLogicPage(0).Editable()) return 1;
  return GetLogicPage(1).Editable() ? 2 : 0;
}

int TPage::LogicPageIndexAt(float x, float y) const {
  const int last = GetLogicPagesCnt() - 1;
  for (int i = 0; i < last; ++i) {
    const TLogicPage& page = *FLogicPages[i];
    if (page.Left() <= x && x <= page.Left() + page.Width() && page.Top() <= y &&
        y <= page.Top() + page.Height())
      return i;
  }
  return last;
}

bool TPage::IsInsideLogicPage(float x, float y) const {
  for (const auto& page : FLogicPages) {
    const auto dx = static_cast<float>(platform::DelphiRound(page->Width() * 0.01));
    const auto dy = static_cast<float>(platform::DelphiRound(page->Height() * 0.01));
    if (page->Left() + dx <= x && x <= page->Left() + page->Width() - dx && page->Top() + dy <= y &&
        y <= page->Top() + page->Height() - dy)
      return true;
  }
  return false;
}

int TPage::PrevLogicPageIndex(const TLogicPage& logicPage) const {
  for (int i = 0; i < GetLogicPagesCnt(); ++i)
    if (FLogicPages[i].get() == &logicPage) return i - 1;
  throw EAlbumError("error la pagina logica passada no forma part de la pagina física \"" +
                    std::to_string(GetIndex()) + "\"");
}

int TPage::PrevNumberedPageIndex(int index) const {
  const TDocument* document = AlbumDocument();
  if (!document) return -1;
  for (int k = std::min(index, document->GetPageCount()) - 1; k >= 0; --k) {
    const auto* page = document->GetPage(k);
    if (page && !page->IsCover() && page->FirstEditableLogicPage()) return k;
  }
  return -1;
}

void TPage::RenumberFrom(int start) {
  const TDocument* document = AlbumDocument();
  if (!document) return;
  for (int k = std::max(start, 0); k < document->GetPageCount(); ++k) {
    TPage* page = document->GetPage(k);
    if (!page) continue;
    const int previous = k == 0 ? -1 : PrevNumberedPageIndex(k);
    const int base =
        previous < 0 ? 0 : document->GetPage(previous)->LastEditableLogicPage()->PageNumber();
    for (int i = 0; i < page->GetLogicPagesCnt(); ++i) {
      TLogicPage& logic = page->GetLogicPage(i);
      int number = 0;
      if (page->IsCover() || !logic.Editable())
        number = 0;
      else if (k == 0)
        number = i == 0 ? 1 : page->GetLogicPage(i - 1).PageNumber() + 1;
      else if (previous < 0)
        number = i == 0 || !page->GetLogicPage(i - 1).Editable() ? 1 : i + 1;
      else
        number = base + 1 + i;
      logic.SetPageNumber(number);
    }
  }
}

void TPage::SetShowPageNumbers(uint8_t mode) {
  FShowPageNumbers = mode;
  for (const auto& page : FLogicPages) page->SetShowPageNumber(mode);
}

void TPage::SetBarcode(const TBarcodeRecord& record) {
  FBarcode = record;
  if (!FLogicPages.empty()) FLogicPages[0]->SetBarcode(record);
}

}  // namespace album
