// TPersistXML: construction, the walks over the tree, the counts and the template page facts.
#include "persist/persist_xml.h"

#include <cstring>

#include "album/shapes/bitmap_shape.h"
#include "persist/definition_text.h"
#include "persist/effect_class_lookup.h"
#include "persist/page_class_facts.h"
#include "persist/persist_error.h"
#include "persist/xml_nodes.h"
#include "platform/file_stream.h"

namespace persist {
namespace {

using namespace xml_nodes;
using definition_text::FlagOr;
using definition_text::ParseFlag;

// A null handle gives false before the name is looked at, so callers can pass the result of a
// failed search. The comparison is case-sensitive.
bool NamedExactly(pugi::xml_node node, const char* name) {
  return node && std::strcmp(node.name(), name) == 0;
}

std::string PositionMessage(const char* tag, const char* finder) {
  return std::string("Abans has de posarte sobre un element amb el tag \"") + tag + "\" (" +
         finder + ")";
}

std::string ReadFileBytes(const std::string& fileName) {
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// The logical pages of a page and whether any is editable and, optionally, a virtual cover.
bool HasEditableLogicPage(pugi::xml_node page, bool virtualCover) {
  // The two flags must match on the same logical page. A missing "virtual_cover" reads as false,
  // so an editable page without it matches a search for false but not one for true.
  const pugi::xml_node logicPages = FindChild(page, "LogicPages");
  for (pugi::xml_node logic = FindChild(logicPages, "LogicPage"); logic; logic = NextElement(logic))
    if (ParseFlag(Attribute(logic, "editable")) &&
        FlagOr(Attribute(logic, "virtual_cover"), false) == virtualCover)
      return true;
  return false;
}

}  // namespace

TPersistXML::TPersistXML(std::string fileName) : TPersists(std::move(fileName)) {}

pugi::xml_node TPersistXML::Page() const {
  // Tests for null but not for the tag, since NextPage steps to whatever element follows.
  // FirstShape makes the stricter "pag" check itself.
  if (!FPage) throw EPersistError(PositionMessage("pag", "findXXXXPage"));
  return FPage;
}

pugi::xml_node TPersistXML::Shape() const {
  // NextShape can land on an element with another tag, so the name is checked here, when a getter
  // asks for the shape.
  if (!NamedExactly(FShape, "elem")) throw EPersistError(PositionMessage("elem", "findXXXXShape"));
  return FShape;
}

pugi::xml_node TPersistXML::KindElement() const {
  if (!FKind) throw EPersistError(PositionMessage("elem", "findXXXXShape"));
  return FKind;
}

pugi::xml_node TPersistXML::Effect() const {
  // When NextEffect returns false, FEffect may rest on the element after the last effect. The name
  // check keeps the effect getters from reading that element's attributes.
  if (!NamedExactly(FEffect, "efecte"))
    throw EPersistError(PositionMessage("efecte", "findXXXXEffects"));
  return FEffect;
}

pugi::xml_node TPersistXML::PreEffect() const {
  if (!NamedExactly(FPreEffect, "preefecte"))
    throw EPersistError(PositionMessage("preefecte", "findXXXXEffects"));
  return FPreEffect;
}

pugi::xml_node TPersistXML::Param(pugi::xml_node found) {
  // A null node passes through as the normal end of the parameters; a sibling with another tag
  // means a malformed document and throws.
  if (found && !NamedExactly(found, "param"))
    throw EPersistError("Documento XML mal formado (falta el tag \"param\")");
  return found;
}

// --- reading ---

void TPersistXML::Open() {
  // Resetting the document invalidates every node handle taken from the old tree. Call FirstPage
  // next: it moves the page cursor to the new tree and drops the cached count of editable logical
  // pages.
  FDocument.reset();
  FEncoding = readable_xml::Load(FDocument, ReadFileBytes(GetFileName()));
  const pugi::xml_node root = FirstElement(FDocument);
  if (!NamedExactly(root, "prj")) throw EPersistError(std::string("Root tag = ") + root.name());
  FRoot = root;
  FFirstPage = {};
  // The keys are node addresses, and a new tree may reuse an address of the old one, so stale
  // entries could return another page's count.
  FShapeCounts.clear();
}

bool TPersistXML::Begin() {
  FRoot = FirstElement(FDocument);
  return true;
}

bool TPersistXML::FirstPage() {
  FEditableLogicPageCount = -1;
  FPages = FindChild(FRoot, "pages");
  if (!FPages) throw EPersistError("ERROR, el documento XML está mal formado (falta el tag pages)");
  // Searches only when no first page is remembered, so calling FirstPage again in mid-walk
  // restarts at the same page.
  if (!FFirstPage) FFirstPage = FindDescendant(FPages, "pag");
  FPage = FFirstPage;
  return bool(FPage);
}

bool TPersistXML::NextPage() {
  // Goes through Page(), so another call after the walk has ended throws instead of returning
  // false again.
  FPage = NextElement(Page());
  // Forgetting the first page at the end leaves the counting walk nothing to start from until
  // FirstPage runs again. Ask for the counts before the walk finishes.
  if (!FPage) FFirstPage = {};
  return bool(FPage);
}

bool TPersistXML::FirstLogicPage() {
  const pugi::xml_node logicPages = FindChild(Page(), "LogicPages");
  // No "LogicPages" group is a valid page and gives false, with FLogicPage left as it was. A group
  // without a "LogicPage" inside is an error.
  if (!logicPages) return false;
  FLogicPage = FindChild(logicPages, "LogicPage");
  if (!FLogicPage) throw EPersistError("documento xml mal formado falta el tag \"LogicPage\"");
  return true;
}

bool TPersistXML::NextLogicPage() {
  FLogicPage = NextElement(FLogicPage);
  return bool(FLogicPage);
}

bool TPersistXML::FirstShape() {
  if (!NamedExactly(FPage, "pag")) throw EPersistError(PositionMessage("pag", "findXXXXPage"));
  FFormes = FindChild(FPage, "formes");
  // The "formes" group is required even on a page without shapes; an empty group simply gives
  // false.
  if (!FFormes) throw EPersistError("Documento XML mal formado (falta el tag \"formes\")");
  FShape = FindChild(FFormes, "elem");
  // The kind belongs to the shape just left, so it is cleared and KindElement refuses until
  // FirstShapeKind runs.
  FKind = {};
  return bool(FShape);
}

bool TPersistXML::NextShape() {
  FShape = NextElement(FShape);
  FKind = {};
  return bool(FShape);
}

bool TPersistXML::FirstShapeKind() {
  FKind = FirstElement(Shape());
  return bool(FKind);
}

bool TPersistXML::FirstEffect() {
  FEffect = FindChild(Shape(), "efecte");
  return bool(FEffect);
}

bool TPersistXML::NextEffect() {
  FEffect = NextElement(FEffect);
  // Effects are read as one unbroken run. With the children efecte, efecte, preefecte, the second
  // call returns false because the tag has changed, although an element was found.
  return NamedExactly(FEffect, "efecte");
}

bool TPersistXML::FirstEffectParam() {
  FEffectParam = Param(FindChild(Effect(), "param"));
  return bool(FEffectParam);
}

bool TPersistXML::NextEffectParam() {
  FEffectParam = Param(NextElement(FEffectParam));
  return bool(FEffectParam);
}

bool TPersistXML::FirstPreEffect() {
  FPreEffect = FindChild(Shape(), "preefecte");
  return bool(FPreEffect);
}

bool TPersistXML::NextPreEffect() {
  FPreEffect = NextElement(FPreEffect);
  return NamedExactly(FPreEffect, "preefecte");
}

bool TPersistXML::FirstPreEffectParam() {
  FPreEffectParam = Param(FindChild(PreEffect(), "param"));
  return bool(FPreEffectParam);
}

bool TPersistXML::NextPreEffectParam() {
  FPreEffectParam = Param(NextElement(FPreEffectParam));
  return bool(FPreEffectParam);
}

// --- counts ---

template <typename Visit>
void TPersistXML::ForEachListedPage(Visit visit) const {
  // Uses its own cursor, so counting in the middle of a walk does not move FPage. With no first
  // page remembered, visit is not called.
  for (pugi::xml_node page = FFirstPage; page; page = NextElement(page))
    visit(page, album::TPage::IsCoverClassName(Attribute(page, "classe")));
}

int32_t TPersistXML::GetCoverPageCount() {
  int32_t count = 0;
  ForEachListedPage([&](pugi::xml_node, bool cover) { count += cover ? 1 : 0; });
  return count;
}

int32_t TPersistXML::GetEditableLogicPageCount() {
  // Zero is a valid cached result, which is why the "not counted" mark is negative.
  if (FEditableLogicPageCount >= 0) return FEditableLogicPageCount;
  int32_t count = 0;
  ForEachListedPage([&](pugi::xml_node page, bool cover) {
    if (cover) return;
    const pugi::xml_node logicPages = FindChild(page, "LogicPages");
    // Counts logical pages, virtual covers included. A page with two editable ones adds 2 here but
    // at most 1 in GetEditablePageCount.
    for (pugi::xml_node logic = FindChild(logicPages, "LogicPage"); logic;
         logic = NextElement(logic))
      count += ParseFlag(Attribute(logic, "editable")) ? 1 : 0;
  });
  return FEditableLogicPageCount = count;
}

int32_t TPersistXML::GetEditablePageCount() {
  int32_t count = 0;
  ForEachListedPage([&](pugi::xml_node page, bool cover) {
    // The conditional applies to the whole && expression, so a page adds 1 when it is not a cover
    // and has an editable logical page that is no virtual cover.
    count += !cover && HasEditableLogicPage(page, false) ? 1 : 0;
  });
  return count;
}

int32_t TPersistXML::GetVirtualCoverPageCount() {
  int32_t count = 0;
  ForEachListedPage([&](pugi::xml_node page, bool cover) {
    // A cover page counts with an editable logical page of either sort; another page needs one
    // marked as a virtual cover.
    const bool counts = cover
                            ? HasEditableLogicPage(page, false) || HasEditableLogicPage(page, true)
                            : HasEditableLogicPage(page, true);
    count += counts ? 1 : 0;
  });
  return count;
}

int32_t TPersistXML::GetShapeCount() {
  // try_emplace inserts a zero only for a "formes" element not seen before, so the subtree is
  // counted once and later calls return the stored number.
  auto [entry, added] = FShapeCounts.try_emplace(FFormes.internal_object(), 0);
  if (added) entry->second = CountDescendants(FFormes, "elem");
  return entry->second;
}

// --- template pages ---

void TPersistXML::GetTemplatePageInfo(TTemplatePageInfo& info) {
  // Fetched before info is cleared, so info keeps its contents if there is no current page and
  // this throws.
  const pugi::xml_node page = Page();
  info = {};
  info.PageClass = album::TPage::PageClassByName(Attribute(page, "classe"));
  if (TPageClassFacts::IsSinglePage(info.PageClass)) {
    info.TemplateShift = FlagOr(Attribute(FindChild(page, "plant_despl"), "active"), false);
    const pugi::xml_node size = FindChild(page, "size");
    const float width = definition_text::ParseSingle(Attribute(size, "width"));
    const float height = definition_text::ParseSingle(Attribute(size, "height"));
    // A square page counts as landscape: 200 by 200 gives 1, while 200 by 300 gives 0. The choice
    // also decides which margin is read below.
    info.Orientation = height > width ? 0 : 1;
    const pugi::xml_node margins = FindChild(page, "margins");
    info.Margin = definition_text::ParseSingle(
        Attribute(margins, info.Orientation == 0 ? "margeDret" : "margeInf"));
  } else {
    info.Orientation = 2;
  }
  for (pugi::xml_node shape = FindDescendant(page, "elem"); shape; shape = NextElement(shape)) {
    if (Attribute(shape, "clase") == album::TBitmapShape::kClassName) ++info.PhotoCount;
    for (pugi::xml_node effect = FindChild(shape, "efecte"); effect; effect = NextElement(effect)) {
      if (Attribute(effect, "clase") != TEffectClassLookup::kVirtualImageClass) continue;
      bool active = false;
      // The parameter's name is not looked at; one true value among them makes the effect active.
      for (pugi::xml_node param = FindChild(effect, "param"); param; param = NextElement(param))
        active = active || FlagOr(Attribute(param, "value"), false);
      if (active) {
        ++info.VirtualImageCount;
        // Stops at the first active effect, so a shape with two of them still adds 1.
        break;
      }
    }
  }
}

}  // namespace persist
