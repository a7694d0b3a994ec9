// TPage: construction, the class maps, backgrounds, the engine overrides and the copy/paste item.
#include "album/document/page.h"

#include <algorithm>
#include <array>
#include <typeinfo>

#include "album/calendar/calendar_shape.h"
#include "album/document/album_error.h"
#include "album/document/cover_page.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/document/double_tapa.h"
#include "album/document/switch_scope.h"
#include "album/document/tapa_simple.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "album/shapes/shape_clipboard.h"
#include "album/shapes/text_shape.h"
#include "engine/text/dtp_speech_bubble.h"
#include "engine/text/dtp_text_base_shape.h"
#include "foundation/util/ccp_manager.h"
#include "platform/delphi_math.h"

namespace album {
namespace {

// Gives each class a plain function whose address fits the table, with the new object returned as
// its base.
template <typename Base, typename T>
std::unique_ptr<Base> Make() {
  return std::make_unique<T>();
}

// Expands to one entry per listed class, pairing its kClassName with its Make function, so a class
// joins a table by being added to the list.
template <typename Base, typename... T>
constexpr std::array<TPage::TClassEntry<Base>, sizeof...(T)> Entries() {
  return {TPage::TClassEntry<Base>{T::kClassName, &Make<Base, T>}...};
}

// In the order the maps test them.
constexpr auto kPageClasses = Entries<TPage, TPage, TDoublePage, TDoubleTapa, TTapaSimple>();
constexpr auto kShapeClasses =
    Entries<engine::TdtpShape, TBitmapShape, TBackGround, TTextShape, TMemoShape, TBubbleShape,
            TMemoNumPagShape, TClipartShape, TFormaShape, TCalendarShape>();

// The names must match exactly, case included; an unknown one gives nullptr, which callers have to
// check. The entry found belongs to a constant table and is never freed.
template <typename Entry, size_t N>
const Entry* FindEntry(const std::array<Entry, N>& entries, const std::string& name) {
  for (const Entry& entry : entries)
    if (name == entry.Name) return &entry;
  return nullptr;
}

}  // namespace

bool IsEngineTextShape(const engine::TdtpShape& shape) {
  return dynamic_cast<const engine::TdtpTextBaseShape*>(&shape) ||
         dynamic_cast<const engine::TdtpSpeechBubble*>(&shape);
}

TPage::TPage(int logicPageCount) {
  // The album hands the page its own menu at set-up.
  SetPopupMenu(nullptr);
  // The logical pages exist before LayoutLogicPages sets their bounds. During construction that
  // call reaches TPage's own version even if a derived class overrides it, so a derived page has
  // to lay out its own.
  for (int i = 0; i < logicPageCount; ++i)
    FLogicPages.push_back(std::make_unique<TLogicPage>(*this));
  LayoutLogicPages();
}

const TPage::TPageClass* TPage::PageClassByName(const std::string& name) {
  return FindEntry(kPageClasses, name);
}

const TPage::TShapeClass* TPage::ShapeClassByName(const std::string& name) {
  return FindEntry(kShapeClasses, name);
}

// Answers from the name alone, when there is no page object yet. IsCover tests for ICoverPage
// instead, so a new cover class has to be added here as well.
bool TPage::IsCoverClassName(const std::string& name) {
  return name == TTapaSimple::kClassName || name == TDoubleTapa::kClassName;
}

// Gives nullptr for a page without a document as well as for a document of another class.
TDocument* TPage::AlbumDocument() const { return dynamic_cast<TDocument*>(Document()); }

bool TPage::IsCover() const { return dynamic_cast<const ICoverPage*>(this) != nullptr; }

int TPage::GetDotsPerCm() const {
  return static_cast<int>(platform::DelphiRound(FResolution.GetDotsPerCm()));
}

int TPage::GetDotsPerInch() const {
  return static_cast<int>(platform::DelphiRound(FResolution.GetDotsPerInch()));
}

// --- backgrounds ---

void TPage::LayoutBackgrounds(bool /*first*/) {
  // Only the first background is laid out here, over the whole page. A page that has no size yet
  // leaves it alone.
  TBackGround* background = GetBackground(0);
  if (background && DocWidth() != 0 && DocHeight() != 0)
    background->SetDocBounds(0, 0, DocWidth(), DocHeight());
}

// Gives nullptr for an index out of range and also for a slot that RelinkChildren could not fill,
// so a valid index does not guarantee a background.
TBackGround* TPage::GetBackground(int index) const {
  return index >= 0 && index < static_cast<int>(FBackgrounds.size()) ? FBackgrounds[index]
                                                                     : nullptr;
}

std::optional<int> TPage::IndexOfBackground(const engine::TdtpShape* shape) const {
  for (int i = 0; i < GetBackgroundCount(); ++i)
    if (GetBackground(i) == shape) return i;
  return std::nullopt;
}

void TPage::CreateBackgrounds() {
  // Only the pointers are reset: background shapes already on the page would stay there as plain
  // children.
  FBackgrounds.assign(GetBackgroundCount(), nullptr);
  for (TBackGround*& slot : FBackgrounds) {
    auto background = std::make_unique<TBackGround>();
    // The pointer is taken before the move hands the shape to the page, which owns it from then
    // on.
    slot = background.get();
    AddShape(std::move(background));
  }
  LayoutBackgrounds(false);
}

// Backgrounds are matched by index. Different counts raise an error before anything is copied,
// while an empty slot on either side is skipped.
void TPage::CopyBackgroundsFrom(TPage& page) {
  if (page.GetBackgroundCount() != GetBackgroundCount())
    throw EAlbumError("Assertion failure (upage): the pages have different background counts");
  for (int i = 0; i < GetBackgroundCount(); ++i) {
    TBackGround* mine = GetBackground(i);
    TBackGround* theirs = page.GetBackground(i);
    if (mine && theirs) mine->Assign(*theirs);
  }
}

// --- engine overrides ---

// Logical pages are in the page's own coordinates, where its children lie: the engine keeps the
// page's position for the view.
void TPage::LayoutLogicPages() {
  if (!FLogicPages.empty()) FLogicPages[0]->SetBounds(0, 0, DocWidth(), DocHeight());
}

void TPage::Clear() {
  // The flag has to fall on both ways out, or a failed clearing would leave the page marked as
  // being cleared for good.
  FClearing = true;
  try {
    engine::TdtpPage::Clear();
  } catch (...) {
    FClearing = false;
    throw;
  }
  FClearing = false;
}

void TPage::ClearShapes() {
  engine::TdtpPage::ClearShapes();
  LayoutBackgrounds(false);
}

// Passes the change on to the children that have a handler, with the page as the sender.
void TPage::Changed() {
  engine::TdtpPage::Changed();
  for (int i = 0; i < GetShapeCount(); ++i) {
    engine::TdtpShape* child = GetShapes(i);
    if (child->OnChange) child->OnChange(this);
  }
}

void TPage::PaintForeground(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  engine::TdtpPage::PaintForeground(bitmap, info);
  if (OnPagePainted) OnPagePainted(this, bitmap, info.Mode);
}

void TPage::SetDocBoundsAngle(float left, float top, float width, float height, float angle) {
  // The base call comes first because both layouts read the new DocWidth and DocHeight.
  engine::TdtpPage::SetDocBoundsAngle(left, top, width, height, angle);
  LayoutBackgrounds(false);
  LayoutLogicPages();
}

void TPage::LoadFromXml(pugi::xml_node node) {
  engine::TdtpPage::LoadFromXml(node);
  // The logical pages get their bounds before the children are relinked, since a page number is
  // assigned to one of them by its position.
  LayoutLogicPages();
  RelinkChildren();
}

// Backgrounds, page-number texts and the bar code come back from the XML as plain children.
void TPage::RelinkChildren() {
  // The slots are filled in child order, so the first background in the XML becomes background 0.
  // Slots without a shape stay nullptr.
  FBackgrounds.assign(GetBackgroundCount(), nullptr);
  size_t background = 0;
  for (int i = 0; i < GetShapeCount(); ++i) {
    engine::TdtpShape* child = GetShapes(i);
    // The class must be exactly TBackGround; backgrounds beyond the number of slots stay ordinary
    // children.
    if (typeid(*child) == typeid(TBackGround) && background < FBackgrounds.size()) {
      FBackgrounds[background++] = static_cast<TBackGround*>(child);
    } else if (auto* number = dynamic_cast<TMemoNumPagShape*>(child)) {
      // The centre of the text decides which logical page it belongs to. On a spread with halves
      // of 200, a number at left 290 and 20 wide has its centre at 300, in the second half.
      const float x = number->DocLeft() + number->DocWidth() / 2;
      const float y = number->DocTop() + number->DocHeight() / 2;
      GetLogicPage(LogicPageIndexAt(x, y)).Adopt(*number);
    } else if (auto* barcode = dynamic_cast<TBarcodeShape*>(child);
               barcode && !FLogicPages.empty()) {
      // A bar code goes to the first logical page wherever it lies; if there are several, the last
      // one read is kept.
      FLogicPages[0]->Adopt(*barcode);
    }
  }
}

void TPage::TakeSizeOf(const TPage& page) {
  SetPageWidth(page.GetPageWidth());
  SetPageHeight(page.GetPageHeight());
}

void TPage::CopyLogicPageFlagsFrom(const TPage& page) {
  // Stops at the smaller count, so a single page and a spread can be paired; the second half of
  // the spread then keeps its flags.
  for (int i = 0; i < std::min(GetLogicPagesCnt(), page.GetLogicPagesCnt()); ++i) {
    FLogicPages[i]->SetEditable(page.GetLogicPage(i).Editable());
    FLogicPages[i]->SetVirtualCover(page.GetLogicPage(i).GetVirtualCover());
  }
}

// --- ICCPItem ---

void TPage::Cut() {
  TDocument* document = AlbumDocument();
  if (!document) return;
  // From here on the local pointer owns this very page, until KeepCutShape takes it over.
  std::unique_ptr<TPage> taken = document->ExtractAlbumPage(GetPageIndex());
  // A cut page belongs to no document until it is pasted into one.
  taken->SetDocument(nullptr);
  KeepCutShape(std::move(taken));
}

foundation::ICCPItem* TPage::CloneFor(foundation::ICCPDocument& target) {
  // The exact class is required: a null result and a class derived from TDocument are both
  // refused.
  auto* document = dynamic_cast<TDocument*>(&target);
  if (!document || typeid(*document) != typeid(TDocument))
    throw EAlbumError("Assertion failure (upage): CloneFor needs an album document");
  // A cut page has left its document: it reads its resources through the target while it is
  // copied. A copied one stays bound to its own.
  std::optional<TSwitchScope> bound;
  if (!Document())
    bound.emplace([this, document](bool on) { SetDocument(on ? document : nullptr); }, false, true);
  std::unique_ptr<TPage> made = NewOfSameClass();
  // The document owns the copy after AddPage; the reference, and the pointer returned at the end,
  // only point to it.
  TPage& copy = *made;
  document->AddPage(std::move(made));
  copy.SetDocAngle(DocAngle());
  copy.TakeSizeOf(*this);
  copy.SetMarginLeft(GetMarginLeft());
  copy.SetMarginRight(GetMarginRight());
  copy.SetMarginBottom(GetMarginBottom());
  copy.SetMarginTop(GetMarginTop());
  // Paste is told the document but not the page, so the copy has to be the current page before the
  // shapes are pasted.
  document->SetCurrentPage(copy.GetPageIndex());
  // The handler sees the copy with its size and margins but before its shapes are pasted.
  if (OnPageCreated) OnPageCreated(&copy);
  // A manager of its own: the user's copy buffer in the program-wide one stays as it was.
  // Page numbers and the bar code belong to the logical pages, which make their own.
  foundation::TCCPManager manager;
  for (int i = GetShapeCount() - 1; i >= 0; --i) {
    engine::TdtpShape* child = GetShapes(i);
    auto* item = dynamic_cast<foundation::ICCPItem*>(child);
    // Backgrounds are left out because the copy has its own, which CopyBackgroundsFrom fills in
    // below. Children that are not ICCPItem cannot be pasted and are passed over.
    if (item && typeid(*child) != typeid(TBackGround) && typeid(*child) != typeid(TBarcodeShape))
      manager.Items.push_back(item);
  }
  manager.Copy();
  manager.Paste(*document);
  copy.SetShowPageNumbers(document->PageNumberPosition());
  // Both pages are of the same class, as NewOfSameClass made the copy, so the counts of
  // backgrounds agree. The casts below rest on the same fact and on a page that is not single
  // being a TDoublePage.
  copy.CopyBackgroundsFrom(*this);
  if (!copy.IsSinglePage())
    static_cast<TDoublePage&>(copy).SetSplitBackground(
        static_cast<TDoublePage&>(*this).SplitBackground());
  return &copy;
}

}  // namespace album
