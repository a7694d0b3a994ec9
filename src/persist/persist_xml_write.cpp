// TPersistXML: the setters, each building its part of the tree, and the save.
#include <cstring>

#include "persist/definition_text.h"
#include "persist/persist_error.h"
#include "persist/persist_xml.h"
#include "persist/xml_nodes.h"
#include "platform/safe_file.h"

namespace persist {
namespace {

using namespace xml_nodes;
using namespace definition_text;

// Handwriting fonts the lab cannot print are written as Arial.
std::string PrintableFont(const std::string& font) { return font == "My Boli" ? "Arial" : font; }

// pugixml quietly ignores work on an empty node handle: append_child just gives back another empty
// handle. Passing handles through here turns a Begin call that was skipped into an exception
// instead of data missing from the saved file. The node is returned unchanged, so the check can
// sit inside a call chain.
pugi::xml_node Required(pugi::xml_node node, const char* what) {
  if (!node) throw EPersistError(std::string("No hay un elemento \"") + what + "\" donde escribir");
  return node;
}

}  // namespace

// --- structure ---

void TPersistXML::NewDocument() {
  // Resetting the document destroys its nodes, and the stored handles do not own them. They are
  // therefore emptied together with it, so that Required can refuse a write made before the
  // matching Begin call. A new node handle added to the class belongs in these lists too.
  FDocument.reset();
  // EndDocument passes this field to Write, so a document started here is saved as UTF-8 unless
  // the field is changed in between.
  FEncoding = readable_xml::TEncoding::Utf8;
  FRoot = FPages = FPage = FLogicPages = FLogicPage = FGroup = FFormes = FShape = FKind = {};
  FEffect = FEffectParam = FPreEffect = FPreEffectParam = FFirstPage = {};
  FShapeCounts.clear();
}

// Starts a tree holding a single "prj" root, which the document setters and BeginPages write
// under. FEncoding is left alone, so the save uses whatever encoding was set last.
void TPersistXML::BeginDocument() {
  FDocument.reset();
  FRoot = FDocument.append_child("prj");
}

void TPersistXML::BeginPages() { FPages = Required(FRoot, "prj").append_child("pages"); }

// Makes the page that the page setters, BeginShapes and BeginLogicPage write to from now on. It
// needs BeginPages first. Neither parameter is used, so abort keeps the value the caller gave it.
void TPersistXML::BeginPage(const TPageClass* /*pageClass*/, bool& /*abort*/) {
  FPage = Required(FPages, "pages").append_child("pag");
}

// The "LogicPages" element is made with its first logical page: an empty one would make the
// file unreadable.
void TPersistXML::BeginLogicPages() { FLogicPages = {}; }

void TPersistXML::BeginLogicPage() {
  // The first logical page creates the container and later ones join it: three calls give one
  // "LogicPages" with three "LogicPage" children. BeginPage does not clear FLogicPages, so
  // BeginLogicPages has to run for each page before this, or the new entry would go into the
  // previous page's container.
  if (!FLogicPages) FLogicPages = Required(FPage, "pag").append_child("LogicPages");
  FLogicPage = FLogicPages.append_child("LogicPage");
}

// FFormes keeps pointing at the last page it was made for. Call this after BeginPage and before
// the page's first BeginShape, so that the shapes land under the right "pag".
void TPersistXML::BeginShapes() { FFormes = Required(FPage, "pag").append_child("formes"); }

void TPersistXML::BeginShape(const TShapeClass* /*shapeClass*/) {
  FShape = Required(FFormes, "formes").append_child("elem");
  // The concrete element and the effects belong to one shape. Emptying these handles keeps a later
  // setter from writing into the shape before this one.
  FKind = FEffect = FPreEffect = {};
}

// Adds the child that holds the attributes specific to the kind of shape, and names it after the
// shape's own "clase" attribute. SetShapeClass must therefore come first, and the setters that use
// KindElement come after. With "clase" set to "abc", the result is an "abc" element inside "elem".
// An empty class throws before anything is added, since it would leave the element without a name.
void TPersistXML::AppendShapeConcrete() {
  const std::string className = Attribute(Shape(), "clase");
  if (className.empty()) throw EPersistError("Documento XML mal formado (falta el atributo clase)");
  FKind = FShape.append_child(className.c_str());
}

// Each call adds another "efecte" to the current shape and makes it the target of SetEffectName,
// SetEffectClass and BeginEffectParam. The result is true in every case, and the effect class
// passed in is not consulted.
bool TPersistXML::BeginEffect(const TEffectClass& /*effectClass*/) {
  FEffect = Shape().append_child("efecte");
  return true;
}

// Opens one "param" under the current effect. AddEffectParam fills the one opened last, so the two
// calls go in pairs: two parameters need Begin, Add, Begin, Add.
void TPersistXML::BeginEffectParam() { FEffectParam = Effect().append_child("param"); }

void TPersistXML::AddEffectParam(const std::string& name, const TVariantText& value) {
  // The result is dropped; the call is there for its check on the current effect. BeginShape
  // empties FEffect but leaves FEffectParam, so testing the parameter handle alone would still
  // accept one that belongs to an earlier shape.
  Effect();
  SetAttribute(Required(FEffectParam, "param"), "name", name);
  SetAttribute(FEffectParam, "value", value);
}

// Pre-effects follow the same steps as effects but keep their own element name and handles, so
// work on one does not move the target of the other.
void TPersistXML::BeginPreEffect(const TEffectClass* /*preEffectClass*/) {
  FPreEffect = Shape().append_child("preefecte");
}

void TPersistXML::BeginPreEffectParam() { FPreEffectParam = PreEffect().append_child("param"); }

void TPersistXML::AddPreEffectParam(const std::string& name, const TVariantText& value) {
  // Called for its check on the current pre-effect, as in AddEffectParam, because FPreEffectParam
  // also outlives BeginShape.
  PreEffect();
  SetAttribute(Required(FPreEffectParam, "param"), "name", name);
  SetAttribute(FPreEffectParam, "value", value);
}

void TPersistXML::EndDocument() {
  // The whole tree is turned into text before SafeSaveFile is entered, so an exception from Write
  // leaves the target file untouched. An exception from either call also skips the two steps
  // below: the file is not added to the used files and FRoot stays set.
  platform::SafeSaveFile(GetFileName(), readable_xml::Write(FDocument, FEncoding));
  AddUsedFile(GetFileName());
  // This empties the handle, not the tree, which stays in FDocument. From here the document
  // setters and BeginPages throw through Required until BeginDocument makes a new root.
  FRoot = {};
}

// --- groups ---

pugi::xml_node TPersistXML::EnsureGroup(pugi::xml_node parent, const char* name) {
  // The parent counts too: a page's first group never lands in the previous page's element.
  if (!FGroup || std::strcmp(FGroup.name(), name) != 0 || FGroup.parent() != parent)
    FGroup = parent.append_child(name);
  // One group is remembered, the latest. SetDate followed by SetTime gives a single "tm" with both
  // attributes. SetWidth, SetMarginLeft, SetHeight gives "size", "margins" and a second "size",
  // because the first is no longer the current group. Callers should keep the setters of one group
  // together.
  return FGroup;
}

// Common path for attributes that live in a named child of "prj" or "pag". When the parent is
// empty the error names the group, not the parent: SetWidth without a root reports "size".
void TPersistXML::SetGroupAttribute(pugi::xml_node parent, const char* group, const char* name,
                                    const std::string& value) {
  SetAttribute(EnsureGroup(Required(parent, group), group), name, value);
}

// Common path for attributes of the concrete shape element. AppendShapeConcrete must have run for
// the current shape, since BeginShape empties FKind.
void TPersistXML::SetKindAttribute(const char* name, const std::string& value) {
  SetAttribute(KindElement(), name, value);
}

// --- document ---

void TPersistXML::SetDefaultFont(const TDefaultFont& font) {
  // The group is looked up once and the handle reused, so the six attributes are sure to share one
  // element.
  const pugi::xml_node group = EnsureGroup(Required(FRoot, "prj"), "default_font");
  SetAttribute(group, "name", font.Name);
  SetAttribute(group, "size", SingleText(font.Size));
  SetAttribute(group, "color", std::to_string(font.Color));
  SetAttribute(group, "style", std::to_string(font.Style));
  SetAttribute(group, "alignment", std::to_string(font.Alignment));
  // Written as a plain number through std::to_string, while the boolean setters below go through
  // FlagText.
  SetAttribute(group, "autowordwrap", std::to_string(font.AutoWordWrap));
}

void TPersistXML::SetFixedBitmapShapes(bool value) {
  SetGroupAttribute(FRoot, "properties", "fixed_bitmapshapes", FlagText(value));
}
void TPersistXML::SetSemitranspMargins(bool value) {
  SetGroupAttribute(FRoot, "properties", "semitransp_margins", FlagText(value));
}
void TPersistXML::SetLowResolution(float value) {
  SetGroupAttribute(FRoot, "properties", "low_resolution", SingleText(value));
}
void TPersistXML::SetBadResolution(float value) {
  SetGroupAttribute(FRoot, "properties", "bad_resolution", SingleText(value));
}
void TPersistXML::SetAlertMargins(bool value) {
  SetGroupAttribute(FRoot, "alerts", "margins", FlagText(value));
}
void TPersistXML::SetAlertMiddle(bool value) {
  SetGroupAttribute(FRoot, "alerts", "middle", FlagText(value));
}
void TPersistXML::SetFreeTypo(bool value) {
  SetGroupAttribute(FRoot, "lomo", "freetypo", FlagText(value));
}
void TPersistXML::SetPageNumberPosition(uint8_t value) {
  // The number is not written as such: PageNumberPositionText turns it into the text stored in the
  // file.
  SetGroupAttribute(FRoot, "page_number", "position", PageNumberPositionText(value));
}

void TPersistXML::SetPageBarcode(const TPageBarcode& barcode) {
  const pugi::xml_node group = EnsureGroup(Required(FRoot, "prj"), "page_barcode");
  SetAttribute(group, "visible", FlagText(barcode.Visible));
  SetAttribute(group, "left", SingleText(barcode.Left));
  SetAttribute(group, "top", SingleText(barcode.Top));
  SetAttribute(group, "width", SingleText(barcode.Width));
  SetAttribute(group, "height", SingleText(barcode.Height));
}

void TPersistXML::SetName(const std::string& value) {
  // Name and description are child elements with character data, not group attributes. They do not
  // touch FGroup, so a call between SetDate and SetTime still leaves both in one "tm". Each call
  // appends a new element, so call it once per document.
  AppendCdata(Required(FRoot, "prj").append_child("nom"), value);
}
void TPersistXML::SetDescription(const std::string& value) {
  AppendCdata(Required(FRoot, "prj").append_child("desc"), value);
}
void TPersistXML::SetDate(const std::string& value) {
  SetGroupAttribute(FRoot, "tm", "data", value);
}
void TPersistXML::SetTime(const std::string& value) {
  SetGroupAttribute(FRoot, "tm", "hora", value);
}
void TPersistXML::SetIsTemplate(const std::string& value) {
  SetGroupAttribute(FRoot, "format", "IsTemplate", value);
}
void TPersistXML::SetMaxImages(const std::string& value) {
  SetGroupAttribute(FRoot, "format", "nMaxImas", value);
}
void TPersistXML::SetWidth(const std::string& value) {
  SetGroupAttribute(FRoot, "size", "width", value);
}
void TPersistXML::SetHeight(const std::string& value) {
  SetGroupAttribute(FRoot, "size", "height", value);
}
void TPersistXML::SetDpi(const std::string& value) {
  SetGroupAttribute(FRoot, "size", "dpi", value);
}
void TPersistXML::SetUnits(const std::string& value) {
  SetGroupAttribute(FRoot, "size", "units", value);
}
// In the file, "margeEsq" is left, "margeDret" right, "margeSup" top and "margeInf" bottom. The
// page margins further down use the same four names.
void TPersistXML::SetMarginLeft(const std::string& value) {
  SetGroupAttribute(FRoot, "margins", "margeEsq", value);
}
void TPersistXML::SetMarginRight(const std::string& value) {
  SetGroupAttribute(FRoot, "margins", "margeDret", value);
}
void TPersistXML::SetMarginTop(const std::string& value) {
  SetGroupAttribute(FRoot, "margins", "margeSup", value);
}
void TPersistXML::SetMarginBottom(const std::string& value) {
  SetGroupAttribute(FRoot, "margins", "margeInf", value);
}

// --- page ---

void TPersistXML::SetPageName(const std::string& value) {
  AppendCdata(Required(FPage, "pag").append_child("nom"), value);
}
// The page groups reuse document names such as "size" and "margins" but hang from "pag". After
// SetDpi has filled the "size" of "prj", this call starts a new one under the page, because
// EnsureGroup also compares parents.
void TPersistXML::SetPageWidth(const std::string& value) {
  SetGroupAttribute(FPage, "size", "width", value);
}
void TPersistXML::SetPageHeight(const std::string& value) {
  SetGroupAttribute(FPage, "size", "height", value);
}
void TPersistXML::SetPageDpi(const std::string& value) {
  SetGroupAttribute(FPage, "size", "dpi", value);
}
void TPersistXML::SetAutomaticActive(bool value) {
  SetGroupAttribute(FPage, "automatic", "active", FlagText(value));
}
void TPersistXML::SetTemplateShiftActive(bool value) {
  SetGroupAttribute(FPage, "plant_despl", "active", FlagText(value));
}
void TPersistXML::SetDoubleBackground(bool value) {
  SetGroupAttribute(FPage, "DoubleBackground", "doblebck", FlagText(value));
}
void TPersistXML::SetPageMarginBottom(const std::string& value) {
  SetGroupAttribute(FPage, "margins", "margeInf", value);
}
void TPersistXML::SetPageMarginTop(const std::string& value) {
  SetGroupAttribute(FPage, "margins", "margeSup", value);
}
void TPersistXML::SetPageMarginLeft(const std::string& value) {
  SetGroupAttribute(FPage, "margins", "margeEsq", value);
}
void TPersistXML::SetPageMarginRight(const std::string& value) {
  SetGroupAttribute(FPage, "margins", "margeDret", value);
}
void TPersistXML::SetBackgroundFile(const std::string& value) {
  SetGroupAttribute(FPage, "fondo", "filename", value);
}
void TPersistXML::SetPageClass(const std::string& value) {
  // Set directly on "pag", with no group. The spelling matters: pages use "classe", while shapes
  // and effects use "clase".
  SetAttribute(Required(FPage, "pag"), "classe", value);
}
void TPersistXML::SetLogicPageEditable(bool value) {
  // Applies to the logical page opened last, so it has to follow its BeginLogicPage and come
  // before the next one.
  SetAttribute(Required(FLogicPage, "LogicPage"), "editable", FlagText(value));
}
void TPersistXML::SetLogicPageVirtualCover(bool value) {
  SetAttribute(Required(FLogicPage, "LogicPage"), "virtual_cover", FlagText(value));
}

// --- shape, common ---

void TPersistXML::SetShapeWidth(const std::string& value) { SetAttribute(Shape(), "width", value); }
void TPersistXML::SetShapeHeight(const std::string& value) {
  SetAttribute(Shape(), "height", value);
}
void TPersistXML::SetShapeX(const std::string& value) { SetAttribute(Shape(), "x", value); }
void TPersistXML::SetShapeY(const std::string& value) { SetAttribute(Shape(), "y", value); }
void TPersistXML::SetShapeAngle(const std::string& value) { SetAttribute(Shape(), "angle", value); }
void TPersistXML::SetShapeAlpha(const std::string& value) { SetAttribute(Shape(), "alpha", value); }
// AppendShapeConcrete reads this attribute back to name the concrete element. Changing it after
// that call does not rename the element.
void TPersistXML::SetShapeClass(const std::string& value) { SetAttribute(Shape(), "clase", value); }
void TPersistXML::SetFixedParams(const std::string& value) {
  SetAttribute(Shape(), "fixedParams", value);
}
void TPersistXML::SetFixedContent(const std::string& value) {
  SetAttribute(Shape(), "fixedContent", value);
}
void TPersistXML::SetAlwaysPrint(const std::string& value) {
  SetAttribute(Shape(), "alwaysprint", value);
}
void TPersistXML::SetFlipped(const std::string& value) { SetAttribute(Shape(), "flipped", value); }
void TPersistXML::SetMirrored(const std::string& value) {
  SetAttribute(Shape(), "mirrored", value);
}
void TPersistXML::SetRotateHistoric(const std::string& value) {
  SetAttribute(Shape(), "rotate_historic", value);
}

// --- photo frame and background ---

void TPersistXML::SetVarDocWidth(const std::string& value) {
  SetKindAttribute("vardocwidth", value);
}
void TPersistXML::SetStretch(const std::string& value) { SetKindAttribute("stretch", value); }
void TPersistXML::SetWidthProp(const std::string& value) { SetKindAttribute("widthProp", value); }
void TPersistXML::SetHeightProp(const std::string& value) { SetKindAttribute("heightProp", value); }
void TPersistXML::SetInitX(const std::string& value) { SetKindAttribute("initx", value); }
void TPersistXML::SetInitY(const std::string& value) { SetKindAttribute("inity", value); }
void TPersistXML::SetImageFile(const std::string& value) { SetKindAttribute("fitxer", value); }
void TPersistXML::SetMaskFile(const std::string& value) { SetKindAttribute("mascara", value); }
void TPersistXML::SetFrameFile(const std::string& value) { SetKindAttribute("marc", value); }
void TPersistXML::SetZoom(const std::string& value) { SetKindAttribute("zoom", value); }
void TPersistXML::SetWidthSrc(const std::string& value) { SetKindAttribute("widthSrc", value); }
void TPersistXML::SetHeightSrc(const std::string& value) { SetKindAttribute("heightSrc", value); }
void TPersistXML::SetStretchContent(const std::string& value) {
  SetKindAttribute("stretchContent", value);
}
void TPersistXML::SetPreserveAspect(const std::string& value) {
  SetKindAttribute("preserveaspect", value);
}
void TPersistXML::SetRotate(const std::string& value) { SetKindAttribute("rotate", value); }
void TPersistXML::SetIsResource(const std::string& value) { SetKindAttribute("isResource", value); }
void TPersistXML::SetBackColor(const std::string& value) { SetKindAttribute("color", value); }
void TPersistXML::SetEmpty(const std::string& value) { SetKindAttribute("empty", value); }

// --- calendar ---

void TPersistXML::SetYear(int32_t value) { SetKindAttribute("year", std::to_string(value)); }
// The number is written as given, with no range check or shift: 12 becomes "12".
void TPersistXML::SetMonth(int32_t value) { SetKindAttribute("month", std::to_string(value)); }
void TPersistXML::SetShowWeeks(bool value) { SetKindAttribute("show_weeks", FlagText(value)); }
void TPersistXML::SetShowYear(bool value) { SetKindAttribute("show_year", FlagText(value)); }
void TPersistXML::SetShowMonth(bool value) { SetKindAttribute("show_month", FlagText(value)); }
void TPersistXML::SetDaysNames(const std::string& value) {
  // The list of names passes through JoinCalendarLines to fit in one attribute, as does the list
  // in SetDaysMonth. SetEventDayList stores its text unchanged.
  SetKindAttribute("days_names", JoinCalendarLines(value));
}
void TPersistXML::SetDaysMonth(const std::string& value) {
  SetKindAttribute("days_month", JoinCalendarLines(value));
}
void TPersistXML::SetEventDayList(const std::string& value) {
  SetKindAttribute("event_day_list", value);
}
void TPersistXML::SetDayPos(int32_t value) { SetKindAttribute("day_pos", std::to_string(value)); }
void TPersistXML::SetShowFrame(bool value) { SetKindAttribute("show_frame", FlagText(value)); }
void TPersistXML::SetHeaderColor(int32_t value) {
  SetKindAttribute("header_color", std::to_string(value));
}
void TPersistXML::SetHeaderFontColor(int32_t value) {
  SetKindAttribute("headerfont_color", std::to_string(value));
}

// --- clipart and vector shape ---

void TPersistXML::SetClipartFile(const std::string& value) { SetKindAttribute("fitxer", value); }
// Clipart, vector shapes and photo frames share attribute names such as "fitxer", "widthSrc" and
// "rotate". They do not collide, because each shape has its own concrete element.
void TPersistXML::SetClipartWidthSrc(const std::string& value) {
  SetKindAttribute("widthSrc", value);
}
void TPersistXML::SetClipartHeightSrc(const std::string& value) {
  SetKindAttribute("heightSrc", value);
}
void TPersistXML::SetFormaRotate(const std::string& value) { SetKindAttribute("rotate", value); }
void TPersistXML::SetFormaFile(const std::string& value) { SetKindAttribute("fitxer", value); }
void TPersistXML::SetOverrideBrush(bool value) {
  SetKindAttribute("override_brush", FlagText(value));
}
void TPersistXML::SetOverridePen(bool value) { SetKindAttribute("override_pen", FlagText(value)); }
void TPersistXML::SetBrushColor(int32_t value) {
  SetKindAttribute("brush_color", std::to_string(value));
}
void TPersistXML::SetPenColor(int32_t value) {
  SetKindAttribute("pen_color", std::to_string(value));
}
void TPersistXML::SetPenWidth(int32_t value) {
  SetKindAttribute("pen_width", std::to_string(value));
}

// --- text line; memos and bubbles share the font attributes ---

void TPersistXML::SetTextFont(const std::string& value) {
  // The replacement is an exact, case-sensitive match on "My Boli"; other names pass through as
  // they are. SetMemoFont comes through here as well.
  SetKindAttribute("font", PrintableFont(value));
}
void TPersistXML::SetTextColor(const TVariantText& value) { SetKindAttribute("color", value); }
// The four style flags are stored under the short names "bl", "it", "un" and "tx", the last being
// strike-out. The memo and bubble setters forward here, so renaming one changes all three kinds of
// shape.
void TPersistXML::SetTextBold(bool value) { SetKindAttribute("bl", FlagText(value)); }
void TPersistXML::SetTextItalic(bool value) { SetKindAttribute("it", FlagText(value)); }
void TPersistXML::SetTextUnderline(bool value) { SetKindAttribute("un", FlagText(value)); }
void TPersistXML::SetTextStrikeOut(bool value) { SetKindAttribute("tx", FlagText(value)); }
void TPersistXML::SetTextAutoSize(bool value) { SetKindAttribute("autosize", FlagText(value)); }
void TPersistXML::SetSourceContent(const std::string& value) {
  // The source text becomes an attribute after passing through JoinSourceLines, whereas
  // SetTextContent puts its value in the element's body as it is. Bubbles use this setter too.
  SetKindAttribute("SourceContent", JoinSourceLines(value));
}
void TPersistXML::SetTextContent(const std::string& value) { AppendCdata(KindElement(), value); }
void TPersistXML::SetTextStyle(int32_t value) { SetKindAttribute("style", std::to_string(value)); }
void TPersistXML::SetCurve(float value) { SetKindAttribute("curve", SingleText(value)); }
void TPersistXML::SetWaveX(float value) { SetKindAttribute("wavex", SingleText(value)); }
void TPersistXML::SetWaveY(float value) { SetKindAttribute("wavey", SingleText(value)); }
void TPersistXML::SetPoints(const std::string& value) { SetKindAttribute("points", value); }

// --- memo ---

void TPersistXML::SetMemoFont(const std::string& value) { SetTextFont(value); }
void TPersistXML::SetMemoColor(const TVariantText& value) { SetTextColor(value); }
// SetBubbleSize forwards here, so "size" keeps one number format for memos and bubbles.
void TPersistXML::SetMemoSize(float value) { SetKindAttribute("size", SingleText(value)); }
void TPersistXML::SetJustify(int32_t value) { SetKindAttribute("justif", std::to_string(value)); }
void TPersistXML::SetMemoBold(bool value) { SetTextBold(value); }
void TPersistXML::SetMemoItalic(bool value) { SetTextItalic(value); }
void TPersistXML::SetMemoUnderline(bool value) { SetTextUnderline(value); }
void TPersistXML::SetMemoStrikeOut(bool value) { SetTextStrikeOut(value); }
void TPersistXML::SetOldStyle(bool value) { SetKindAttribute("oldstyle", FlagText(value)); }
void TPersistXML::SetAutoWrap(bool value) { SetKindAttribute("autowrap", FlagText(value)); }
// Stored as the text VAlignText gives for the value, unlike "justif", which is stored as a number.
void TPersistXML::SetVAlign(uint8_t value) { SetKindAttribute("valign", VAlignText(value)); }
void TPersistXML::SetMemoContent(const std::string& value) { AppendCdata(KindElement(), value); }
void TPersistXML::SetColorBack(int32_t value) {
  // The memo's background is "colorback", while "color" holds its text colour. The bubble's
  // background has a different name, "backcolor", so the two setters cannot be merged without
  // changing the file format.
  SetKindAttribute("colorback", std::to_string(value));
}
void TPersistXML::SetTransparentBack(int32_t value) {
  SetKindAttribute("transparent_bck", std::to_string(value));
}
void TPersistXML::SetMemoVarDocWidth(const std::string& value) {
  SetKindAttribute("vardocwidth", value);
}
void TPersistXML::SetUseInAutomatic(bool value) {
  SetKindAttribute("use_in_automatic", FlagText(value));
}

// --- speech bubble ---

void TPersistXML::SetBubbleBackColor(int32_t value) {
  SetKindAttribute("backcolor", std::to_string(value));
}
void TPersistXML::SetOutlineColor(int32_t value) {
  SetKindAttribute("outlinecolor", std::to_string(value));
}
void TPersistXML::SetAnchorX(float value) { SetKindAttribute("anchorx", SingleText(value)); }
void TPersistXML::SetAnchorY(float value) { SetKindAttribute("anchory", SingleText(value)); }
void TPersistXML::SetBubbleFont(const std::string& value) { SetKindAttribute("font", value); }
void TPersistXML::SetBubbleColor(const TVariantText& value) { SetTextColor(value); }
void TPersistXML::SetBubbleSize(float value) { SetMemoSize(value); }
void TPersistXML::SetBubbleBold(bool value) { SetTextBold(value); }
void TPersistXML::SetBubbleItalic(bool value) { SetTextItalic(value); }
void TPersistXML::SetBubbleUnderline(bool value) { SetTextUnderline(value); }
void TPersistXML::SetBubbleStrikeOut(bool value) { SetTextStrikeOut(value); }
void TPersistXML::SetBubbleContent(const std::string& value) { AppendCdata(KindElement(), value); }
void TPersistXML::SetBubbleSourceContent(const std::string& value) { SetSourceContent(value); }

// --- effects ---

void TPersistXML::SetEffectName(const std::string& value) { SetAttribute(Effect(), "nom", value); }
void TPersistXML::SetEffectClass(const std::string& value) {
  // Writes to the effect opened last, so it belongs between its BeginEffect and the next one. The
  // pre-effect setters below depend on BeginPreEffect in the same way.
  SetAttribute(Effect(), "clase", value);
}
void TPersistXML::SetPreEffectName(const std::string& value) {
  SetAttribute(PreEffect(), "nom", value);
}
void TPersistXML::SetPreEffectClass(const std::string& value) {
  SetAttribute(PreEffect(), "clase", value);
}

}  // namespace persist
