// TPersistXML: the getters, each reading its element of the tree with the file's defaults.
#include <algorithm>

#include "persist/definition_text.h"
#include "persist/effect_class_lookup.h"
#include "persist/persist_xml.h"
#include "persist/xml_nodes.h"
#include "platform/number_text.h"

namespace persist {
namespace {

using namespace xml_nodes;
using namespace definition_text;

std::string GroupAttribute(pugi::xml_node parent, const char* group, const char* name) {
  // Leaves the case of a missing group to RequiredChild, so use this for groups a definition must
  // have.
  return Attribute(RequiredChild(parent, group), name);
}

std::string OptionalAttribute(pugi::xml_node parent, const char* group, const char* name) {
  // The search result goes on unchecked, so callers do not distinguish a missing group from a
  // missing attribute; their fallback covers both.
  return Attribute(FindChild(parent, group), name);
}

bool OptionalFlag(pugi::xml_node parent, const char* group, const char* name, bool fallback) {
  return FlagOr(OptionalAttribute(parent, group, name), fallback);
}

int32_t RequiredInteger(pugi::xml_node node, const char* name) {
  // Has no fallback of its own, unlike the IntegerOr reads further down: whatever text is found
  // goes straight to ParseInt.
  return platform::ParseInt(Attribute(node, name));
}

}  // namespace

// --- document ---

TDefaultFont TPersistXML::GetDefaultFont() {
  const pugi::xml_node font = FindChild(FRoot, "default_font");
  // Without the element the font is value-initialized. Once the element exists, its numeric
  // attributes are parsed without fallbacks.
  if (!font) return {};
  // The values are matched by position, so their order must follow TDefaultFont; style, color,
  // alignment and autowordwrap are all integers, and the compiler would not notice a swap.
  return {Attribute(font, "name"),
          ParseSingle(Attribute(font, "size")),
          RequiredInteger(font, "style"),
          RequiredInteger(font, "color"),
          RequiredInteger(font, "alignment"),
          RequiredInteger(font, "autowordwrap")};
}

bool TPersistXML::GetFixedBitmapShapes() {
  return OptionalFlag(FRoot, "properties", "fixed_bitmapshapes", false);
}
bool TPersistXML::GetSemitranspMargins() {
  return OptionalFlag(FRoot, "properties", "semitransp_margins", false);
}
float TPersistXML::GetLowResolution() {
  // The fallback is passed to SingleOr, so a definition without the "properties" element gets 0.7
  // as well.
  return SingleOr(OptionalAttribute(FRoot, "properties", "low_resolution"), 0.7f);
}
float TPersistXML::GetBadResolution() {
  return SingleOr(OptionalAttribute(FRoot, "properties", "bad_resolution"), 0.5f);
}
// The fallback is true here and false for GetFreeTypo, so an absent group means alerts on but free
// typo off.
bool TPersistXML::GetAlertMargins() { return OptionalFlag(FRoot, "alerts", "margins", true); }
bool TPersistXML::GetAlertMiddle() { return OptionalFlag(FRoot, "alerts", "middle", true); }
bool TPersistXML::GetFreeTypo() { return OptionalFlag(FRoot, "lomo", "freetypo", false); }
uint8_t TPersistXML::GetPageNumberPosition() {
  // There is no fallback argument; ParsePageNumberPosition also has to settle the case of no
  // stored position.
  return ParsePageNumberPosition(OptionalAttribute(FRoot, "page_number", "position"));
}

TPageBarcode TPersistXML::GetPageBarcode() {
  const pugi::xml_node barcode = FindChild(FRoot, "page_barcode");
  if (!barcode) return {};
  // Matched by position: after the flag come left, top, width, height, four floats that the
  // compiler would accept in a wrong order.
  return {ParseFlag(Attribute(barcode, "visible")), ParseSingle(Attribute(barcode, "left")),
          ParseSingle(Attribute(barcode, "top")), ParseSingle(Attribute(barcode, "width")),
          ParseSingle(Attribute(barcode, "height"))};
}

std::string TPersistXML::GetName() { return RequiredText(RequiredChild(FRoot, "nom")); }

std::string TPersistXML::GetDescription() {
  // Searches the whole tree below the root, not just its direct children. If nothing turns up, the
  // lookup goes to RequiredChild, so a missing "desc" is treated like other missing required
  // elements.
  const pugi::xml_node description = FindDescendant(FRoot, "desc");
  return RequiredText(description ? description : RequiredChild(FRoot, "desc"));
}

std::string TPersistXML::GetDate() {
  // Date and time are two attributes of one "tm" element, found at any depth. GetTime repeats this
  // search, and the two must stay alike to read the same element.
  const pugi::xml_node tm = FindDescendant(FRoot, "tm");
  return Attribute(tm ? tm : RequiredChild(FRoot, "tm"), "data");
}

std::string TPersistXML::GetTime() {
  const pugi::xml_node tm = FindDescendant(FRoot, "tm");
  return Attribute(tm ? tm : RequiredChild(FRoot, "tm"), "hora");
}

// The format, size and margin values are returned as text, without checking that they are numbers;
// converting them is up to the receiver.
std::string TPersistXML::GetIsTemplate() { return GroupAttribute(FRoot, "format", "IsTemplate"); }
std::string TPersistXML::GetMaxImages() { return GroupAttribute(FRoot, "format", "nMaxImas"); }
std::string TPersistXML::GetWidth() { return GroupAttribute(FRoot, "size", "width"); }
std::string TPersistXML::GetHeight() { return GroupAttribute(FRoot, "size", "height"); }
std::string TPersistXML::GetDpi() { return GroupAttribute(FRoot, "size", "dpi"); }
std::string TPersistXML::GetMarginLeft() { return GroupAttribute(FRoot, "margins", "margeEsq"); }
std::string TPersistXML::GetMarginRight() { return GroupAttribute(FRoot, "margins", "margeDret"); }
std::string TPersistXML::GetMarginTop() { return GroupAttribute(FRoot, "margins", "margeSup"); }
std::string TPersistXML::GetMarginBottom() { return GroupAttribute(FRoot, "margins", "margeInf"); }

// --- page ---

std::string TPersistXML::GetPageName() { return RequiredText(RequiredChild(Page(), "nom")); }
// Uses the same group and attribute names as the document's size. The parent, Page() instead of
// the root, is what tells them apart.
std::string TPersistXML::GetPageWidth() { return GroupAttribute(Page(), "size", "width"); }
std::string TPersistXML::GetPageHeight() { return GroupAttribute(Page(), "size", "height"); }
std::string TPersistXML::GetPageDpi() { return GroupAttribute(Page(), "size", "dpi"); }
bool TPersistXML::GetAutomaticActive() {
  return OptionalFlag(Page(), "automatic", "active", false);
}
bool TPersistXML::GetTemplateShiftActive() {
  return OptionalFlag(Page(), "plant_despl", "active", false);
}
bool TPersistXML::GetDoubleBackground() {
  const pugi::xml_node group = FindChild(Page(), "DoubleBackground");
  // Three cases: no element gives false, an element without "doblebck" gives true, and otherwise
  // the stored flag decides. An OptionalFlag call could not separate the first two.
  return group && FlagOr(Attribute(group, "doblebck"), true);
}
std::string TPersistXML::GetPageMarginBottom() {
  return GroupAttribute(Page(), "margins", "margeInf");
}
std::string TPersistXML::GetPageMarginTop() {
  return GroupAttribute(Page(), "margins", "margeSup");
}
std::string TPersistXML::GetPageMarginLeft() {
  return GroupAttribute(Page(), "margins", "margeEsq");
}
std::string TPersistXML::GetPageMarginRight() {
  return GroupAttribute(Page(), "margins", "margeDret");
}
std::string TPersistXML::GetBackgroundFile() { return GroupAttribute(Page(), "fondo", "filename"); }
std::string TPersistXML::GetPageClass() {
  // The page attribute is spelled "classe" while shapes and effects use "clase"; mixing them up
  // would make the lookup find nothing.
  const std::string name = Attribute(Page(), "classe");
  return name.empty() ? album::TPage::kClassName : name;
}
// Uses ParseFlag without a fallback, as the page counts do, so a page's editable state and its
// count agree.
bool TPersistXML::GetLogicPageEditable() { return ParseFlag(Attribute(FLogicPage, "editable")); }
bool TPersistXML::GetLogicPageVirtualCover() {
  // An absent attribute means not a virtual cover, the same rule the counting code applies.
  return FlagOr(Attribute(FLogicPage, "virtual_cover"), false);
}

// --- shape, common ---

std::string TPersistXML::GetShapeWidth() { return Attribute(Shape(), "width"); }
std::string TPersistXML::GetShapeHeight() { return Attribute(Shape(), "height"); }
std::string TPersistXML::GetShapeX() { return Attribute(Shape(), "x"); }
std::string TPersistXML::GetShapeY() { return Attribute(Shape(), "y"); }
std::string TPersistXML::GetShapeAngle() { return Attribute(Shape(), "angle"); }
std::string TPersistXML::GetShapeAlpha() { return Attribute(Shape(), "alpha"); }
std::string TPersistXML::GetShapeClass() { return Attribute(Shape(), "clase"); }
std::string TPersistXML::GetFixedParams() { return Attribute(Shape(), "fixedParams"); }
std::string TPersistXML::GetFixedContent() { return Attribute(Shape(), "fixedContent"); }
std::string TPersistXML::GetAlwaysPrint() { return Attribute(Shape(), "alwaysprint"); }
std::string TPersistXML::GetFlipped() { return Attribute(Shape(), "flipped"); }
std::string TPersistXML::GetMirrored() { return Attribute(Shape(), "mirrored"); }
std::string TPersistXML::GetRotateHistoric() { return Attribute(Shape(), "rotate_historic"); }

// --- photo frame and background ---

std::string TPersistXML::GetVarDocWidth() { return Attribute(KindElement(), "vardocwidth"); }
std::string TPersistXML::GetStretch() { return Attribute(KindElement(), "stretch"); }
std::string TPersistXML::GetWidthProp() { return Attribute(KindElement(), "widthProp"); }
std::string TPersistXML::GetHeightProp() { return Attribute(KindElement(), "heightProp"); }
std::string TPersistXML::GetInitX() { return Attribute(KindElement(), "initx"); }
std::string TPersistXML::GetInitY() { return Attribute(KindElement(), "inity"); }
std::string TPersistXML::GetImageFile() { return Attribute(KindElement(), "fitxer"); }
std::string TPersistXML::GetMaskFile() { return Attribute(KindElement(), "mascara"); }
std::string TPersistXML::GetFrameFile() { return Attribute(KindElement(), "marc"); }
std::string TPersistXML::GetWidthSrc() { return Attribute(KindElement(), "widthSrc"); }
std::string TPersistXML::GetHeightSrc() { return Attribute(KindElement(), "heightSrc"); }
std::string TPersistXML::GetStretchContent() { return Attribute(KindElement(), "stretchContent"); }
std::string TPersistXML::GetPreserveAspect() {
  // The third argument is the text used when the attribute is absent, so older callers of this
  // value get "0" and not an empty string.
  return Attribute(KindElement(), "preserveaspect", "0");
}
std::string TPersistXML::GetRotate() { return Attribute(KindElement(), "rotate", "0"); }
std::string TPersistXML::GetZoom() { return Attribute(KindElement(), "zoom"); }
std::string TPersistXML::GetIsResource() { return Attribute(KindElement(), "isResource"); }
// The default differs by family: the same "color" attribute falls back to "clNone" here and to
// "clBlack" in GetTextColor.
std::string TPersistXML::GetBackColor() { return Attribute(KindElement(), "color", "clNone"); }
std::string TPersistXML::GetEmpty() {
  // A stored value wins. Without one, an empty "fitxer" gives "-1" and a file name such as "a.jpg"
  // gives "0". GetImageFile is evaluated in both cases, as it forms part of the argument.
  return Attribute(KindElement(), "empty", GetImageFile().empty() ? "-1" : "0");
}

// --- clipart ---

std::string TPersistXML::GetClipartFile() { return Attribute(KindElement(), "fitxer"); }
std::string TPersistXML::GetClipartWidthSrc() { return Attribute(KindElement(), "widthSrc"); }
std::string TPersistXML::GetClipartHeightSrc() { return Attribute(KindElement(), "heightSrc"); }

// --- vector shape ---

std::string TPersistXML::GetFormaFile() { return Attribute(KindElement(), "fitxer"); }
// Repeats GetRotate, default included, so that vector shapes can change apart from photo frames.
std::string TPersistXML::GetFormaRotate() { return Attribute(KindElement(), "rotate", "0"); }
bool TPersistXML::GetOverrideBrush() {
  return FlagOr(Attribute(KindElement(), "override_brush"), false);
}
bool TPersistXML::GetOverridePen() {
  return FlagOr(Attribute(KindElement(), "override_pen"), false);
}
int32_t TPersistXML::GetBrushColor() {
  // The default is 0xFFFFFF, the largest 24-bit value, while the pen colour falls back to 0.
  return IntegerOr(Attribute(KindElement(), "brush_color"), 16777215);
}
int32_t TPersistXML::GetPenColor() { return IntegerOr(Attribute(KindElement(), "pen_color"), 0); }
// An absent width gives 5, not 0, so a definition that wants another width has to store it.
int32_t TPersistXML::GetPenWidth() { return IntegerOr(Attribute(KindElement(), "pen_width"), 5); }

// --- text line; memos and bubbles share the font attributes ---

std::string TPersistXML::GetTextFont() { return Attribute(KindElement(), "font"); }
TVariantText TPersistXML::GetTextColor() { return Attribute(KindElement(), "color", "clBlack"); }
// The four style flags are parsed without a fallback, whereas "autosize" below has an explicit
// false.
bool TPersistXML::GetTextBold() { return ParseFlag(Attribute(KindElement(), "bl")); }
bool TPersistXML::GetTextItalic() { return ParseFlag(Attribute(KindElement(), "it")); }
bool TPersistXML::GetTextUnderline() { return ParseFlag(Attribute(KindElement(), "un")); }
bool TPersistXML::GetTextStrikeOut() { return ParseFlag(Attribute(KindElement(), "tx")); }
bool TPersistXML::GetTextAutoSize() { return FlagOr(Attribute(KindElement(), "autosize"), false); }
std::string TPersistXML::GetShapeKindName() { return KindElement().name(); }
std::string TPersistXML::GetSourceContent() {
  const std::string stored = Attribute(KindElement(), "SourceContent");
  // A definition without "SourceContent" gets the element's text as its source. A stored value is
  // passed through SplitSourceLines first; the fallback text is returned as it is.
  return stored.empty() ? ChildText(KindElement()) : SplitSourceLines(stored);
}
std::string TPersistXML::GetTextContent() { return ChildText(KindElement()); }
// Style, curve and wave values default to 0, so a text line saved without them reads the same as
// one that stores zeros.
int32_t TPersistXML::GetTextStyle() { return IntegerOr(Attribute(KindElement(), "style"), 0); }
float TPersistXML::GetCurve() { return SingleOr(Attribute(KindElement(), "curve"), 0); }
float TPersistXML::GetWaveX() { return SingleOr(Attribute(KindElement(), "wavex"), 0); }
float TPersistXML::GetWaveY() { return SingleOr(Attribute(KindElement(), "wavey"), 0); }
std::string TPersistXML::GetPoints() { return Attribute(KindElement(), "points"); }

// --- memo ---

std::string TPersistXML::GetMemoFont() { return GetTextFont(); }
TVariantText TPersistXML::GetMemoColor() { return GetTextColor(); }
// A size of 34 applies when none is stored; bubbles reach the same default through GetBubbleSize.
float TPersistXML::GetMemoSize() { return SingleOr(Attribute(KindElement(), "size"), 34); }
int32_t TPersistXML::GetJustify() { return IntegerOr(Attribute(KindElement(), "justif"), 0); }
bool TPersistXML::GetMemoBold() { return GetTextBold(); }
bool TPersistXML::GetMemoItalic() { return GetTextItalic(); }
bool TPersistXML::GetMemoUnderline() { return GetTextUnderline(); }
bool TPersistXML::GetMemoStrikeOut() { return GetTextStrikeOut(); }
// The fallback is true, so changing it would alter how memos without the attribute are read.
bool TPersistXML::GetOldStyle() { return FlagOr(Attribute(KindElement(), "oldstyle"), true); }
std::string TPersistXML::GetMemoContent() { return ChildText(KindElement()); }
// Hands the raw text to ParseVAlign, which also has to deal with an absent attribute.
int32_t TPersistXML::GetVAlign() { return ParseVAlign(Attribute(KindElement(), "valign")); }
bool TPersistXML::GetAutoWrap() { return FlagOr(Attribute(KindElement(), "autowrap"), false); }
int32_t TPersistXML::GetColorBack() {
  return IntegerOr(Attribute(KindElement(), "colorback"), 16777215);
}
int32_t TPersistXML::GetTransparentBack() {
  return IntegerOr(Attribute(KindElement(), "transparent_bck"), 0);
}
std::string TPersistXML::GetMemoVarDocWidth() { return Attribute(KindElement(), "vardocwidth"); }
bool TPersistXML::GetUseInAutomatic() {
  return FlagOr(Attribute(KindElement(), "use_in_automatic"), false);
}

// --- speech bubble ---

int32_t TPersistXML::GetBubbleBackColor() {
  // The default is negative, so callers must keep the value signed and must not take a number
  // below zero to mean "not set".
  return IntegerOr(Attribute(KindElement(), "backcolor"), -16777192);
}
int32_t TPersistXML::GetOutlineColor() {
  return IntegerOr(Attribute(KindElement(), "outlinecolor"), 16711680);
}
// Parsed without a fallback, so a bubble is expected to store both anchor coordinates.
float TPersistXML::GetAnchorX() { return ParseSingle(Attribute(KindElement(), "anchorx")); }
float TPersistXML::GetAnchorY() { return ParseSingle(Attribute(KindElement(), "anchory")); }
std::string TPersistXML::GetBubbleFont() { return GetTextFont(); }
TVariantText TPersistXML::GetBubbleColor() { return GetTextColor(); }
float TPersistXML::GetBubbleSize() { return GetMemoSize(); }
bool TPersistXML::GetBubbleBold() { return GetTextBold(); }
bool TPersistXML::GetBubbleItalic() { return GetTextItalic(); }
bool TPersistXML::GetBubbleUnderline() { return GetTextUnderline(); }
bool TPersistXML::GetBubbleStrikeOut() { return GetTextStrikeOut(); }
std::string TPersistXML::GetBubbleContent() { return ChildText(KindElement()); }
std::string TPersistXML::GetBubbleSourceContent() {
  // Splits whatever is stored, even nothing, and does not turn to the element's text as
  // GetSourceContent does.
  return SplitSourceLines(Attribute(KindElement(), "SourceContent"));
}

// --- calendar ---

int32_t TPersistXML::GetYear() {
  // The fallback applies first and the lower limit second: absent gives 2008, 1650 gives 1700, and
  // 2030 stays. There is no upper limit.
  return std::max(IntegerOr(Attribute(KindElement(), "year"), 2008), 1700);
}
int32_t TPersistXML::GetMonth() {
  // Keeps the result in 1 to 12, so code that indexes by month gets a usable number: 0 becomes 1,
  // 13 becomes 12, and an absent month is 1.
  return std::clamp(IntegerOr(Attribute(KindElement(), "month"), 1), 1, 12);
}
bool TPersistXML::GetShowWeeks() { return FlagOr(Attribute(KindElement(), "show_weeks"), false); }
// Year and month are shown unless the file says otherwise, while week numbers and the frame have
// to be switched on.
bool TPersistXML::GetShowYear() { return FlagOr(Attribute(KindElement(), "show_year"), true); }
bool TPersistXML::GetShowMonth() { return FlagOr(Attribute(KindElement(), "show_month"), true); }
std::string TPersistXML::GetDaysNames() {
  // Day and month names go through the calendar splitter, not the one used for source text;
  // GetEventDayList below returns its text unsplit.
  return SplitCalendarLines(Attribute(KindElement(), "days_names"));
}
std::string TPersistXML::GetDaysMonth() {
  return SplitCalendarLines(Attribute(KindElement(), "days_month"));
}
std::string TPersistXML::GetEventDayList() { return Attribute(KindElement(), "event_day_list"); }
int32_t TPersistXML::GetDayPos() { return IntegerOr(Attribute(KindElement(), "day_pos"), 0); }
bool TPersistXML::GetShowFrame() { return FlagOr(Attribute(KindElement(), "show_frame"), false); }
int32_t TPersistXML::GetHeaderColor() {
  // The header defaults contrast with each other: 0xFFFFFF for the header colour and 0 for its
  // font colour.
  return IntegerOr(Attribute(KindElement(), "header_color"), 16777215);
}
int32_t TPersistXML::GetHeaderFontColor() {
  return IntegerOr(Attribute(KindElement(), "headerfont_color"), 0);
}

// --- effects and pre-effects ---

std::string TPersistXML::GetEffectName() { return Attribute(Effect(), "nom"); }
std::string TPersistXML::GetEffectClass() { return Attribute(Effect(), "clase"); }
// Takes the parameter cursor directly, without the check that Effect() makes, so a parameter step
// must have returned true just before.
std::string TPersistXML::GetEffectParamName() { return Attribute(FEffectParam, "name"); }
TVariantText TPersistXML::GetEffectParamValue(const std::string& /*name*/) {
  // The name argument is unused because the walk has already chosen the parameter; asking for a
  // different name still returns the current one's value.
  return Attribute(FEffectParam, "value");
}
bool TPersistXML::IsShadowEffect() {
  // Compares the "nom" attribute with the display name, so an effect stored under another name is
  // not recognized even if its class is the shadow's.
  return GetEffectName() == TEffectClassLookup::kShadowDisplayName;
}

// Pre-effects mirror the effect getters with cursors of their own, so walking one list does not
// disturb the other.
std::string TPersistXML::GetPreEffectName() { return Attribute(PreEffect(), "nom"); }
std::string TPersistXML::GetPreEffectClass() { return Attribute(PreEffect(), "clase"); }
std::string TPersistXML::GetPreEffectParamName() { return Attribute(FPreEffectParam, "name"); }
TVariantText TPersistXML::GetPreEffectParamValue(const std::string& /*name*/) {
  // As with effects, the current parameter decides the result and the name passed in has no
  // influence.
  return Attribute(FPreEffectParam, "value");
}

}  // namespace persist
