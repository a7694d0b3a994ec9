/*
 * Defines the push side of an album transfer: the pump announces an element with a Begin call and
 * then sends its values through setters. Setters carry no element identifier, so a target has to
 * remember which page, shape or effect it began last and apply the values there. Defaults do
 * nothing, except that BeginEffect returns true, so a target overrides just the calls it has a use
 * for. Control flows back to the pump in two places: the abort flag of BeginPage and the result of
 * BeginEffect.
 */
#pragma once

#include <cstdint>
#include <string>

#include "album/document/page.h"
#include "persist/persist_values.h"

namespace persist {

// A target that receives an album element by element, in the order the pump calls it: the
// document, then per page its logical pages, settings and shapes, per shape its common values,
// its kind values, effects and pre-effects. Every setter writes into the element created last at
// its level. A target keeps only what it stores: an operation it has no use for stays empty.
class IPersistWriter {
 public:
  using TPageClass = album::TPage::TPageClass;
  using TShapeClass = album::TPage::TShapeClass;

  // Lets a target be deleted through a pointer to this interface, so that a derived class's own
  // files or buffers are released too.
  virtual ~IPersistWriter() = default;

  // --- document ---
  virtual void SetDefaultFont(const TDefaultFont&) {}
  // Because a default body exists, a derived method whose signature differs slightly still
  // compiles and the value is silently dropped. Mark overrides with override so the compiler
  // catches it.
  virtual void SetFixedBitmapShapes(bool) {}
  virtual void SetSemitranspMargins(bool) {}
  virtual void SetLowResolution(float) {}
  virtual void SetBadResolution(float) {}
  virtual void SetAlertMargins(bool) {}
  virtual void SetAlertMiddle(bool) {}
  virtual void SetFreeTypo(bool) {}
  virtual void SetPageNumberPosition(uint8_t) {}
  // The box arrives by reference and need not outlive the call, so a target that keeps it has to
  // copy it. The same goes for the string arguments below.
  virtual void SetPageBarcode(const TPageBarcode&) {}
  virtual void SetName(const std::string&) {}
  virtual void SetDescription(const std::string&) {}
  virtual void SetDate(const std::string&) {}
  virtual void SetTime(const std::string&) {}
  virtual void SetIsTemplate(const std::string&) {}
  virtual void SetMaxImages(const std::string&) {}
  virtual void SetDocumentExtraText(const std::string&) {}
  virtual void SetWidth(const std::string&) {}
  virtual void SetHeight(const std::string&) {}
  virtual void SetDpi(const std::string&) {}
  // IPersistReader has no getter for units, so the value given here has to come from the caller
  // rather than from the source.
  virtual void SetUnits(const std::string&) {}
  virtual void SetMarginLeft(const std::string&) {}
  virtual void SetMarginRight(const std::string&) {}
  virtual void SetMarginTop(const std::string&) {}
  virtual void SetMarginBottom(const std::string&) {}

  // --- page and logical page ---
  virtual void SetSourceName(const std::string&) {}
  virtual void SetPageReserved(const std::string&) {}
  virtual void SetPageExtraText(const std::string&) {}
  virtual void SetPageName(const std::string&) {}
  // Page measures are sent apart from the document's, so a target that stores one size for the
  // whole album loses pages that differ.
  virtual void SetPageWidth(const std::string&) {}
  virtual void SetPageHeight(const std::string&) {}
  virtual void SetPageDpi(const std::string&) {}
  virtual void SetAutomaticActive(bool) {}
  virtual void SetTemplateShiftActive(bool) {}
  virtual void SetDoubleBackground(bool) {}
  virtual void SetPageMarginBottom(const std::string&) {}
  virtual void SetPageMarginTop(const std::string&) {}
  virtual void SetPageMarginLeft(const std::string&) {}
  virtual void SetPageMarginRight(const std::string&) {}
  virtual void SetBackgroundFile(const std::string&) {}
  // The class name travels as text apart from the pointer given to BeginPage, so a target can
  // still keep the name when that pointer is null.
  virtual void SetPageClass(const std::string&) {}
  // Applies to the logical page begun last, so a target that handles it also needs BeginLogicPage
  // to know where to write.
  virtual void SetLogicPageEditable(bool) {}
  virtual void SetLogicPageVirtualCover(bool) {}
  virtual void SetShapePage(const std::string&) {}

  // --- shape, common ---
  virtual void SetShapeWidth(const std::string&) {}
  virtual void SetShapeHeight(const std::string&) {}
  virtual void SetShapeX(const std::string&) {}
  virtual void SetShapeY(const std::string&) {}
  virtual void SetShapeAngle(const std::string&) {}
  virtual void SetShapeAlpha(const std::string&) {}
  virtual void SetShapeClass(const std::string&) {}
  virtual void SetFixedParams(const std::string&) {}
  virtual void SetFixedContent(const std::string&) {}
  // This flag and the two after it are text, not bool, so a target must interpret the content
  // before branching on it.
  virtual void SetAlwaysPrint(const std::string&) {}
  virtual void SetFlipped(const std::string&) {}
  virtual void SetMirrored(const std::string&) {}
  virtual void SetRotateHistoric(const std::string&) {}

  // --- photo frame and background ---
  virtual void SetVarDocWidth(const std::string&) {}
  virtual void SetStretch(const std::string&) {}
  virtual void SetWidthProp(const std::string&) {}
  virtual void SetHeightProp(const std::string&) {}
  virtual void SetInitX(const std::string&) {}
  virtual void SetInitY(const std::string&) {}
  virtual void SetImageFile(const std::string&) {}
  virtual void SetMaskFile(const std::string&) {}
  virtual void SetFrameFile(const std::string&) {}
  virtual void SetZoom(const std::string&) {}
  virtual void SetImageReserved(const std::string&) {}
  virtual void SetWidthSrc(const std::string&) {}
  virtual void SetHeightSrc(const std::string&) {}
  virtual void SetStretchContent(const std::string&) {}
  virtual void SetPreserveAspect(const std::string&) {}
  virtual void SetRotate(const std::string&) {}
  virtual void SetIsResource(const std::string&) {}
  virtual void SetBackColor(const std::string&) {}
  virtual void SetEmpty(const std::string&) {}

  // --- calendar ---
  virtual void SetYear(int32_t) {}
  virtual void SetMonth(int32_t) {}
  virtual void SetShowWeeks(bool) {}
  virtual void SetShowYear(bool) {}
  virtual void SetShowMonth(bool) {}
  virtual void SetDaysNames(const std::string&) {}
  virtual void SetDaysMonth(const std::string&) {}
  virtual void SetEventDayList(const std::string&) {}
  virtual void SetDayPos(int32_t) {}
  virtual void SetShowFrame(bool) {}
  virtual void SetHeaderColor(int32_t) {}
  virtual void SetHeaderFontColor(int32_t) {}

  // --- clipart ---
  virtual void SetClipartFile(const std::string&) {}
  virtual void SetClipartReserved(int32_t) {}
  virtual void SetClipartWidthSrc(const std::string&) {}
  virtual void SetClipartHeightSrc(const std::string&) {}

  // --- vector shape ---
  virtual void SetFormaRotate(const std::string&) {}
  virtual void SetFormaFile(const std::string&) {}
  virtual void SetOverrideBrush(bool) {}
  virtual void SetOverridePen(bool) {}
  // An integer colour, whereas SetTextColor, SetMemoColor and SetBubbleColor get text that may be
  // a name such as "clBlack"; one parsing routine does not serve both.
  virtual void SetBrushColor(int32_t) {}
  virtual void SetPenColor(int32_t) {}
  virtual void SetPenWidth(int32_t) {}

  // --- text line ---
  virtual void SetTextFont(const std::string&) {}
  virtual void SetTextColor(const TVariantText&) {}
  virtual void SetTextBold(bool) {}
  virtual void SetTextItalic(bool) {}
  virtual void SetTextUnderline(bool) {}
  virtual void SetTextStrikeOut(bool) {}
  virtual void SetTextReserved(const std::string&) {}
  virtual void SetTextAutoSize(bool) {}
  // Has no getter of its own in IPersistReader, which offers just GetTextReserved for this group.
  virtual void SetTextReserved2(const std::string&) {}
  virtual void SetSourceContent(const std::string&) {}
  virtual void SetTextContent(const std::string&) {}
  virtual void SetTextStyle(int32_t) {}
  virtual void SetCurve(float) {}
  virtual void SetWaveX(float) {}
  virtual void SetWaveY(float) {}
  virtual void SetPoints(const std::string&) {}

  // --- memo ---
  virtual void SetMemoFont(const std::string&) {}
  virtual void SetMemoColor(const TVariantText&) {}
  virtual void SetMemoSize(float) {}
  virtual void SetJustify(int32_t) {}
  virtual void SetMemoBold(bool) {}
  virtual void SetMemoItalic(bool) {}
  virtual void SetMemoUnderline(bool) {}
  virtual void SetMemoStrikeOut(bool) {}
  virtual void SetOldStyle(bool) {}
  virtual void SetMemoReserved(const std::string&) {}
  virtual void SetAutoWrap(bool) {}
  // Narrower than the int32_t that GetVAlign returns, so a value above 255 loses its high bits on
  // the way: 257 arrives as 1.
  virtual void SetVAlign(uint8_t) {}
  virtual void SetMemoContent(const std::string&) {}
  virtual void SetColorBack(int32_t) {}
  virtual void SetTransparentBack(int32_t) {}
  virtual void SetMemoVarDocWidth(const std::string&) {}
  virtual void SetUseInAutomatic(bool) {}

  // --- speech bubble ---
  virtual void SetBubbleBackColor(int32_t) {}
  virtual void SetOutlineColor(int32_t) {}
  virtual void SetAnchorX(float) {}
  virtual void SetAnchorY(float) {}
  virtual void SetBubbleFont(const std::string&) {}
  virtual void SetBubbleColor(const TVariantText&) {}
  virtual void SetBubbleSize(float) {}
  virtual void SetBubbleBold(bool) {}
  virtual void SetBubbleItalic(bool) {}
  virtual void SetBubbleUnderline(bool) {}
  virtual void SetBubbleStrikeOut(bool) {}
  virtual void SetBubbleContent(const std::string&) {}
  virtual void SetBubbleReserved(const std::string&) {}
  virtual void SetBubbleSourceContent(const std::string&) {}

  // --- effect ---
  virtual void SetEffectReserved(int32_t) {}
  virtual void SetEffectName(const std::string&) {}
  virtual void SetEffectClass(const std::string&) {}
  // Name and value come together, so a target can store the pair at once and need not hold a name
  // until its value follows.
  virtual void AddEffectParam(const std::string& /*name*/, const TVariantText& /*value*/) {}
  // A different hook from EndEffectParam further down; overriding one leaves the other empty.
  virtual void EndEffectParamValue() {}
  virtual void SetShadowEnabled(const std::string&) {}

  // --- pre-effect ---
  virtual void SetPreEffectReserved(int32_t) {}
  virtual void SetPreEffectName(const std::string&) {}
  virtual void SetPreEffectClass(const std::string&) {}
  virtual void AddPreEffectParam(const std::string& /*name*/, const TVariantText& /*value*/) {}
  virtual void EndPreEffectParamValue() {}

  // --- structure ---
  virtual void BeginDocument() {}
  // A null class: no page class bears the stored name. Setting abort stops the page walk.
  virtual void BeginPage(const TPageClass* /*pageClass*/, bool& /*abort*/) {}
  // Opens the group, while BeginLogicPage opens a single one. Only the group has an End call, so
  // work that completes a logical page must wait for the next BeginLogicPage or for EndLogicPages.
  virtual void BeginLogicPages() {}
  virtual void BeginLogicPage() {}
  // Passed as a pointer, so null is possible by type, unlike the reference BeginEffect receives;
  // check it before use.
  virtual void BeginShape(const TShapeClass* /*shapeClass*/) {}
  virtual void AppendShapeConcrete() {}
  // False: the target does not take the effect, and no further effect of the shape travels.
  virtual bool BeginEffect(const TEffectClass& /*effectClass*/) { return true; }
  virtual void BeginEffectParam() {}
  // Unlike BeginEffect this returns nothing, so a target cannot refuse a pre-effect or cut the
  // walk short; it can only ignore the values that follow.
  virtual void BeginPreEffect(const TEffectClass* /*preEffectClass*/) {}
  virtual void BeginPreEffectParam() {}
  virtual void PostEffect() {}
  virtual void PostPreEffect() {}
  // Neither pages nor a single page has an End call. A target that gathers a page before writing
  // it has to finish it when the next BeginPage arrives, and the last one at EndDocument.
  virtual void BeginPages() {}
  virtual void BeginShapes() {}
  virtual void EndLogicPages() {}
  virtual void PostShape() {}
  virtual void EndEffectParam() {}
  virtual void EndPreEffectParam() {}
  virtual void EndShapeKind() {}
  // Text and calendar have closing hooks of their own; memo, bubble, clipart and vector shape do
  // not, so a target must complete those in a general hook such as EndShapeKind or PostShape.
  virtual void EndText() {}
  virtual void EndCalendar() {}
  virtual void NewDocument() {}
  // The place for work that needs the whole album, such as completing the last page. It returns
  // void, so a failure cannot be reported as a result.
  virtual void EndDocument() {}
};

}  // namespace persist
