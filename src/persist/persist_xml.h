/*
 * Declares a class that gives out the values of an album definition through one interface and
 * takes them in through another. A reader starts with Open, then steps from page to shape, to the
 * shape's kind element, and to effects and their parameters. The steps move node fields held by
 * the object, and the getters read whatever element those fields stand on, so the order of calls
 * matters. Both directions work on the same document and root fields, so a copy needs two objects,
 * one as source and one as target. Counts are kept apart from the walk and go from the first page
 * found.
 */
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "persist/persists.h"
#include "persist/readable_xml.h"

namespace persist {

// The album definition file as a reader and as a writer: reading walks the file's tree, writing
// builds one and saves it through the safe-file writer, so a failed save leaves the old file.
//
//   TPersistXML source("album.def"), target("copy.def");
//   source.Kind = TPersists::kSave;
//   source.Transfer(target, source);
class TPersistXML : public TPersists, public IPersistReader, public IPersistWriter {
 public:
  // What applying a template needs of the reader's current page.
  struct TTemplatePageInfo {
    // Looked up from the page's "classe" attribute. The struct holds a plain pointer and does not
    // free the class.
    const album::TPage::TPageClass* PageClass = nullptr;
    // Number of "elem" elements whose class is the bitmap shape's, counted from the first one
    // found in the page through its siblings.
    int32_t PhotoCount = 0;
    // Counts shapes, not effects: a shape with several active virtual image effects adds 1. The
    // shape's own class is not checked, so this may exceed PhotoCount.
    int32_t VirtualImageCount = 0;
    // The right margin of a portrait page or the bottom margin of a landscape one; stays 0 when
    // the page is not a single page.
    float Margin = 0;
    // A square page gets 1, because portrait needs a height strictly greater than the width.
    uint8_t Orientation = 0;  // 0 portrait, 1 landscape, 2 not a single page
    // Read for single pages alone. For other pages it stays false, whatever the page's
    // "plant_despl" element says.
    bool TemplateShift = false;
  };

  // Loads nothing; Open reads the file. A target that is written from scratch therefore needs no
  // existing file at this point.
  explicit TPersistXML(std::string fileName);

  // Needs a current page and throws without one. It clears info first, so nothing from an earlier
  // page carries over, and it leaves the walk where it was.
  void GetTemplatePageInfo(TTemplatePageInfo& info);

  // --- IPersistReader (persist_xml_read.cpp) ---
  TDefaultFont GetDefaultFont() override;
  // This and the other document getters read below the root, so they need Open but no current
  // page.
  bool GetFixedBitmapShapes() override;
  bool GetSemitranspMargins() override;
  // Falls back to 0.7 when the attribute gives no value, against 0.5 for GetBadResolution, so the
  // defaults keep low above bad.
  float GetLowResolution() override;
  float GetBadResolution() override;
  // The two alert flags default to true, unlike most document flags here; a definition without an
  // "alerts" element has both on.
  bool GetAlertMargins() override;
  bool GetAlertMiddle() override;
  bool GetFreeTypo() override;
  uint8_t GetPageNumberPosition() override;
  // Without a "page_barcode" element the result is a default-constructed barcode, not an error.
  TPageBarcode GetPageBarcode() override;
  std::string GetName() override;
  std::string GetDescription() override;
  std::string GetDate() override;
  std::string GetTime() override;
  std::string GetIsTemplate() override;
  std::string GetMaxImages() override;
  // Reads nothing and gives an empty string. The other inline getters that return {} work the same
  // way, so a copy through this reader carries no value for them.
  std::string GetDocumentExtraText() override { return {}; }
  std::string GetWidth() override;
  std::string GetHeight() override;
  std::string GetDpi() override;
  std::string GetMarginLeft() override;
  std::string GetMarginRight() override;
  std::string GetMarginTop() override;
  std::string GetMarginBottom() override;

  std::string GetSourceName() override { return {}; }
  std::string GetPageReserved() override { return {}; }
  std::string GetPageExtraText() override { return {}; }
  // From here the page getters go through Page() and throw until FirstPage or NextPage has found a
  // page.
  std::string GetPageName() override;
  std::string GetPageWidth() override;
  std::string GetPageHeight() override;
  std::string GetPageDpi() override;
  bool GetAutomaticActive() override;
  bool GetTemplateShiftActive() override;
  // The element alone is enough to turn this on: a "DoubleBackground" without its attribute gives
  // true, no element gives false.
  bool GetDoubleBackground() override;
  std::string GetPageMarginBottom() override;
  std::string GetPageMarginTop() override;
  std::string GetPageMarginLeft() override;
  std::string GetPageMarginRight() override;
  std::string GetBackgroundFile() override;
  // Falls back to the base page class name when the page names none, so callers do not get an
  // empty class name.
  std::string GetPageClass() override;
  // Reads the logical page cursor without a check, unlike the page getters. Call it only after
  // FirstLogicPage or NextLogicPage returned true.
  bool GetLogicPageEditable() override;
  bool GetLogicPageVirtualCover() override;
  void GetPageReserved2() override {}
  std::string GetShapePage() override { return {}; }

  // The common shape getters hand over the attribute text unconverted, so numbers keep the
  // spelling used in the file. They throw unless the walk stands on an "elem".
  std::string GetShapeWidth() override;
  std::string GetShapeHeight() override;
  std::string GetShapeX() override;
  std::string GetShapeY() override;
  std::string GetShapeAngle() override;
  std::string GetShapeAlpha() override;
  std::string GetShapeClass() override;
  std::string GetFixedParams() override;
  std::string GetFixedContent() override;
  std::string GetAlwaysPrint() override;
  std::string GetFlipped() override;
  std::string GetMirrored() override;
  std::string GetRotateHistoric() override;

  // From here the getters read the kind element inside the shape. Call FirstShapeKind after each
  // FirstShape or NextShape, since both clear it.
  std::string GetVarDocWidth() override;
  std::string GetStretch() override;
  std::string GetWidthProp() override;
  std::string GetHeightProp() override;
  std::string GetInitX() override;
  std::string GetInitY() override;
  std::string GetImageFile() override;
  std::string GetMaskFile() override;
  std::string GetAlphaMaskFile() override { return {}; }
  std::string GetAlphaDoubleMaskFile() override { return {}; }
  std::string GetFrameFile() override;
  std::string GetAlphaFrameFile() override { return {}; }
  std::string GetWidthSrc() override;
  std::string GetHeightSrc() override;
  std::string GetStretchContent() override;
  std::string GetPreserveAspect() override;
  std::string GetRotate() override;
  std::string GetZoom() override;
  std::string GetImageReserved() override { return {}; }
  std::string GetIsResource() override;
  std::string GetBackColor() override;
  // Not a plain read: without a stored value the answer depends on whether the image file name is
  // empty.
  std::string GetEmpty() override;

  int32_t GetClipartReserved() override { return 0; }
  // Reads the same attribute as GetImageFile and GetFormaFile. The three differ by the kind of
  // shape the caller is handling, not by what they look up.
  std::string GetClipartFile() override;
  std::string GetClipartWidthSrc() override;
  std::string GetClipartHeightSrc() override;

  std::string GetFormaFile() override;
  std::string GetFormaRotate() override;
  bool GetOverrideBrush() override;
  bool GetOverridePen() override;
  int32_t GetBrushColor() override;
  int32_t GetPenColor() override;
  int32_t GetPenWidth() override;

  std::string GetTextFont() override;
  TVariantText GetTextColor() override;
  bool GetTextBold() override;
  bool GetTextItalic() override;
  bool GetTextUnderline() override;
  bool GetTextStrikeOut() override;
  bool GetTextAutoSize() override;
  // Gives the tag of the kind element, which lets a caller tell what sort of shape it has before
  // choosing a family of getters.
  std::string GetShapeKindName() override;
  // Falls back to the element's own text when no source content is stored, whereas
  // GetBubbleSourceContent has no such fallback.
  std::string GetSourceContent() override;
  std::string GetTextReserved() override { return {}; }
  std::string GetTextContent() override;
  int32_t GetTextStyle() override;
  float GetCurve() override;
  float GetWaveX() override;
  float GetWaveY() override;
  std::string GetPoints() override;

  // The memo font, colour and style flags are forwarded to the text line getters, so a change to
  // those changes memos and bubbles too.
  std::string GetMemoFont() override;
  TVariantText GetMemoColor() override;
  // Also answers for GetBubbleSize, so its default of 34 holds for both memos and bubbles.
  float GetMemoSize() override;
  int32_t GetJustify() override;
  bool GetMemoBold() override;
  bool GetMemoItalic() override;
  bool GetMemoUnderline() override;
  bool GetMemoStrikeOut() override;
  // Defaults to true: a memo saved without the attribute is taken as old style, and new-style
  // memos must say so explicitly.
  bool GetOldStyle() override;
  std::string GetMemoContent() override;
  int32_t GetVAlign() override;
  bool GetAutoWrap() override;
  std::string GetMemoReserved() override { return {}; }
  int32_t GetColorBack() override;
  int32_t GetTransparentBack() override;
  std::string GetMemoVarDocWidth() override;
  bool GetUseInAutomatic() override;

  int32_t GetBubbleBackColor() override;
  int32_t GetOutlineColor() override;
  // The anchor coordinates have no default here, unlike the curve and wave values, which fall back
  // to 0.
  float GetAnchorX() override;
  float GetAnchorY() override;
  std::string GetBubbleFont() override;
  TVariantText GetBubbleColor() override;
  float GetBubbleSize() override;
  bool GetBubbleBold() override;
  bool GetBubbleItalic() override;
  bool GetBubbleUnderline() override;
  bool GetBubbleStrikeOut() override;
  std::string GetBubbleContent() override;
  std::string GetBubbleReserved() override { return {}; }
  std::string GetBubbleSourceContent() override;

  // Kept at 1700 or later, so the returned year can differ from the one stored in the file.
  int32_t GetYear() override;
  int32_t GetMonth() override;
  bool GetShowWeeks() override;
  bool GetShowYear() override;
  bool GetShowMonth() override;
  std::string GetDaysNames() override;
  std::string GetDaysMonth() override;
  std::string GetEventDayList() override;
  int32_t GetDayPos() override;
  bool GetShowFrame() override;
  int32_t GetHeaderColor() override;
  int32_t GetHeaderFontColor() override;

  int32_t GetEffectReserved() override { return 0; }
  std::string GetEffectName() override;
  std::string GetEffectClass() override;
  std::string GetEffectParamName() override;
  // The name is ignored; the value comes from the parameter the walk stands on. To find a
  // parameter by name, step through them and compare GetEffectParamName.
  TVariantText GetEffectParamValue(const std::string& name) override;
  // Decided by the effect's display name, not by its class, so the stored name must match exactly.
  bool IsShadowEffect() override;
  // Constant, so no attribute of the file can make this reader report a disabled shadow.
  std::string GetShadowEnabled() override { return "true"; }

  int32_t GetPreEffectReserved() override { return 0; }
  std::string GetPreEffectName() override;
  std::string GetPreEffectClass() override;
  std::string GetPreEffectParamName() override;
  TVariantText GetPreEffectParamValue(const std::string& name) override;

  // --- navigation and queries (persist_xml.cpp) ---
  bool Begin() override;
  // Must come before the page getters and the counts. It throws if the "pages" element is missing,
  // but returns false when that element holds no page.
  bool FirstPage() override;
  // Returning false also ends the span in which the page counts can be asked for, since the first
  // page is then forgotten.
  bool NextPage() override;
  // False means the page has no logical pages at all; a group that is present but empty throws.
  bool FirstLogicPage() override;
  bool NextLogicPage() override;
  bool FirstShape() override;
  bool NextShape() override;
  bool FirstEffect() override;
  // Call after FirstEffect returned true and stop at the first false. It covers neighbouring
  // "efecte" elements and does not look past one with another tag.
  bool NextEffect() override;
  bool FirstEffectParam() override;
  bool NextEffectParam() override;
  bool FirstShapeKind() override;
  bool FirstPreEffect() override;
  bool NextPreEffect() override;
  bool FirstPreEffectParam() override;
  bool NextPreEffectParam() override;
  int32_t GetCoverPageCount() override;
  // Cached until the next FirstPage, unlike the other page counts, which walk the pages again at
  // each call.
  int32_t GetEditableLogicPageCount() override;
  int32_t GetEditablePageCount() override;
  int32_t GetVirtualCoverPageCount() override;
  // Counts within the "formes" element found by the last FirstShape, so call FirstShape on the
  // page in question beforehand. Nested "elem" elements are included.
  int32_t GetShapeCount() override;
  void StorePageThumbnail() override {}
  void CommitPageThumbnails() override {}
  // Does nothing: the parsed tree stays in memory, and the getters go on working, until the object
  // is destroyed or the document is replaced.
  void CloseSource() override {}
  std::string GetSourceFolder() override { return {}; }
  std::string GetSourceFile() override { return {}; }
  void Open() override;

  // --- IPersistWriter (persist_xml_write.cpp) ---
  void SetDefaultFont(const TDefaultFont& font) override;
  void SetFixedBitmapShapes(bool value) override;
  void SetSemitranspMargins(bool value) override;
  void SetLowResolution(float value) override;
  void SetBadResolution(float value) override;
  void SetAlertMargins(bool value) override;
  void SetAlertMiddle(bool value) override;
  void SetFreeTypo(bool value) override;
  void SetPageNumberPosition(uint8_t value) override;
  void SetPageBarcode(const TPageBarcode& barcode) override;
  void SetName(const std::string& value) override;
  void SetDescription(const std::string& value) override;
  void SetDate(const std::string& value) override;
  void SetTime(const std::string& value) override;
  void SetIsTemplate(const std::string& value) override;
  void SetMaxImages(const std::string& value) override;
  void SetWidth(const std::string& value) override;
  void SetHeight(const std::string& value) override;
  void SetDpi(const std::string& value) override;
  // No getter declared in this class reads the units back, so a copy made from this reader cannot
  // take them from it.
  void SetUnits(const std::string& value) override;
  void SetMarginLeft(const std::string& value) override;
  void SetMarginRight(const std::string& value) override;
  void SetMarginTop(const std::string& value) override;
  void SetMarginBottom(const std::string& value) override;

  void SetPageName(const std::string& value) override;
  void SetPageWidth(const std::string& value) override;
  void SetPageHeight(const std::string& value) override;
  void SetPageDpi(const std::string& value) override;
  void SetAutomaticActive(bool value) override;
  void SetTemplateShiftActive(bool value) override;
  void SetDoubleBackground(bool value) override;
  void SetPageMarginBottom(const std::string& value) override;
  void SetPageMarginTop(const std::string& value) override;
  void SetPageMarginLeft(const std::string& value) override;
  void SetPageMarginRight(const std::string& value) override;
  void SetBackgroundFile(const std::string& value) override;
  void SetPageClass(const std::string& value) override;
  void SetLogicPageEditable(bool value) override;
  void SetLogicPageVirtualCover(bool value) override;

  void SetShapeWidth(const std::string& value) override;
  void SetShapeHeight(const std::string& value) override;
  void SetShapeX(const std::string& value) override;
  void SetShapeY(const std::string& value) override;
  void SetShapeAngle(const std::string& value) override;
  void SetShapeAlpha(const std::string& value) override;
  void SetShapeClass(const std::string& value) override;
  void SetFixedParams(const std::string& value) override;
  void SetFixedContent(const std::string& value) override;
  void SetAlwaysPrint(const std::string& value) override;
  void SetFlipped(const std::string& value) override;
  void SetMirrored(const std::string& value) override;
  void SetRotateHistoric(const std::string& value) override;

  void SetVarDocWidth(const std::string& value) override;
  void SetStretch(const std::string& value) override;
  void SetWidthProp(const std::string& value) override;
  void SetHeightProp(const std::string& value) override;
  void SetInitX(const std::string& value) override;
  void SetInitY(const std::string& value) override;
  void SetImageFile(const std::string& value) override;
  void SetMaskFile(const std::string& value) override;
  void SetFrameFile(const std::string& value) override;
  void SetZoom(const std::string& value) override;
  void SetWidthSrc(const std::string& value) override;
  void SetHeightSrc(const std::string& value) override;
  void SetStretchContent(const std::string& value) override;
  void SetPreserveAspect(const std::string& value) override;
  void SetRotate(const std::string& value) override;
  void SetIsResource(const std::string& value) override;
  void SetBackColor(const std::string& value) override;
  void SetEmpty(const std::string& value) override;

  void SetYear(int32_t value) override;
  void SetMonth(int32_t value) override;
  void SetShowWeeks(bool value) override;
  void SetShowYear(bool value) override;
  void SetShowMonth(bool value) override;
  void SetDaysNames(const std::string& value) override;
  void SetDaysMonth(const std::string& value) override;
  void SetEventDayList(const std::string& value) override;
  void SetDayPos(int32_t value) override;
  void SetShowFrame(bool value) override;
  void SetHeaderColor(int32_t value) override;
  void SetHeaderFontColor(int32_t value) override;

  void SetClipartFile(const std::string& value) override;
  void SetClipartWidthSrc(const std::string& value) override;
  void SetClipartHeightSrc(const std::string& value) override;

  void SetFormaRotate(const std::string& value) override;
  void SetFormaFile(const std::string& value) override;
  void SetOverrideBrush(bool value) override;
  void SetOverridePen(bool value) override;
  void SetBrushColor(int32_t value) override;
  void SetPenColor(int32_t value) override;
  void SetPenWidth(int32_t value) override;

  void SetTextFont(const std::string& value) override;
  void SetTextColor(const TVariantText& value) override;
  void SetTextBold(bool value) override;
  void SetTextItalic(bool value) override;
  void SetTextUnderline(bool value) override;
  void SetTextStrikeOut(bool value) override;
  void SetTextAutoSize(bool value) override;
  void SetSourceContent(const std::string& value) override;
  void SetTextContent(const std::string& value) override;
  void SetTextStyle(int32_t value) override;
  void SetCurve(float value) override;
  void SetWaveX(float value) override;
  void SetWaveY(float value) override;
  void SetPoints(const std::string& value) override;

  void SetMemoFont(const std::string& value) override;
  void SetMemoColor(const TVariantText& value) override;
  void SetMemoSize(float value) override;
  void SetJustify(int32_t value) override;
  void SetMemoBold(bool value) override;
  void SetMemoItalic(bool value) override;
  void SetMemoUnderline(bool value) override;
  void SetMemoStrikeOut(bool value) override;
  void SetOldStyle(bool value) override;
  void SetAutoWrap(bool value) override;
  // Takes eight bits while GetVAlign returns 32, so a value carried from one to the other is
  // narrowed and has to lie in 0 to 255.
  void SetVAlign(uint8_t value) override;
  void SetMemoContent(const std::string& value) override;
  void SetColorBack(int32_t value) override;
  void SetTransparentBack(int32_t value) override;
  void SetMemoVarDocWidth(const std::string& value) override;
  void SetUseInAutomatic(bool value) override;

  void SetBubbleBackColor(int32_t value) override;
  void SetOutlineColor(int32_t value) override;
  void SetAnchorX(float value) override;
  void SetAnchorY(float value) override;
  void SetBubbleFont(const std::string& value) override;
  void SetBubbleColor(const TVariantText& value) override;
  void SetBubbleSize(float value) override;
  void SetBubbleBold(bool value) override;
  void SetBubbleItalic(bool value) override;
  void SetBubbleUnderline(bool value) override;
  void SetBubbleStrikeOut(bool value) override;
  void SetBubbleContent(const std::string& value) override;
  void SetBubbleSourceContent(const std::string& value) override;

  void SetEffectName(const std::string& value) override;
  void SetEffectClass(const std::string& value) override;
  void AddEffectParam(const std::string& name, const TVariantText& value) override;
  void SetPreEffectName(const std::string& value) override;
  void SetPreEffectClass(const std::string& value) override;
  void AddPreEffectParam(const std::string& name, const TVariantText& value) override;

  void BeginDocument() override;
  // The abort flag is a reference, so the caller has to supply a variable and look at it after the
  // call.
  void BeginPage(const TPageClass* pageClass, bool& abort) override;
  void BeginLogicPages() override;
  void BeginLogicPage() override;
  void BeginShape(const TShapeClass* shapeClass) override;
  void AppendShapeConcrete() override;
  // Takes its class by reference, so one must exist, while BeginPreEffect takes a pointer. It also
  // returns a bool, which the pre-effect version does not.
  bool BeginEffect(const TEffectClass& effectClass) override;
  void BeginEffectParam() override;
  void BeginPreEffect(const TEffectClass* preEffectClass) override;
  void BeginPreEffectParam() override;
  void BeginPages() override;
  void BeginShapes() override;
  void NewDocument() override;
  void EndDocument() override;

 protected:
  // The root "prj" of the definition being written; null before BeginDocument.
  pugi::xml_node Root() const { return FRoot; }
  // The element a getter or setter of a family works on, refused while there is none.
  pugi::xml_node Shape() const;
  // Set for one shape at a time. It is protected, like Shape(), so a derived class can add getters
  // or setters for further attributes of the kind element.
  pugi::xml_node KindElement() const;

 private:
  // Likewise for the page, the effect and the pre-effect.
  pugi::xml_node Page() const;
  pugi::xml_node Effect() const;
  pugi::xml_node PreEffect() const;
  // The parameter after a walk step: the first or next element, which must be a "param".
  static pugi::xml_node Param(pugi::xml_node found);
  // The group element of that name under parent, made when the last group written is another.
  pugi::xml_node EnsureGroup(pugi::xml_node parent, const char* name);
  void SetGroupAttribute(pugi::xml_node parent, const char* group, const char* name,
                         const std::string& value);
  void SetKindAttribute(const char* name, const std::string& value);
  // Walks the listed pages; visit(page, isCover) for each.
  template <typename Visit>
  void ForEachListedPage(Visit visit) const;

  // Owns the nodes. The xml_node fields below are mere handles into it and go stale when it is
  // reset. As a pugixml document cannot be copied, neither can this class.
  pugi::xml_document FDocument;
  // What Load reported for the last file opened; UTF-8 for an object that has not opened any.
  readable_xml::TEncoding FEncoding = readable_xml::TEncoding::Utf8;
  pugi::xml_node FRoot;
  pugi::xml_node FPages;
  // Null before the first page is found and after the walk runs off the end. Page() turns both
  // cases into an exception.
  pugi::xml_node FPage;
  pugi::xml_node FLogicPages;
  pugi::xml_node FLogicPage;
  pugi::xml_node FGroup;
  // Set by FirstShape and used later as the key for the shape count, so it still names the old
  // page after NextPage until FirstShape runs again.
  pugi::xml_node FFormes;
  pugi::xml_node FShape;
  pugi::xml_node FKind;
  // Not cleared when the walk moves to another shape. Call FirstEffect for each shape before
  // reading effects, or the getters still see the earlier one.
  pugi::xml_node FEffect;
  // Read by the parameter getters without a check, so use them only after a parameter step
  // returned true.
  pugi::xml_node FEffectParam;
  pugi::xml_node FPreEffect;
  pugi::xml_node FPreEffectParam;
  // The first page found under "pages"; the walks and counts go from it through its siblings.
  pugi::xml_node FFirstPage;
  // Negative means not counted yet; FirstPage puts it back to that state.
  int32_t FEditableLogicPageCount = -1;
  // Shape counts by the address of the "formes" node. An address identifies a node only within one
  // tree, so Open has to empty the map.
  std::unordered_map<pugi::xml_node_struct*, int32_t> FShapeCounts;
};

}  // namespace persist
