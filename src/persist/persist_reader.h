/*
 * Defines the pull side of an album transfer: navigation calls move to an element, and
 * parameterless getters then hand out its values. Since nearly no getter says which element it
 * means, a result depends on the navigation calls made before it. Many numbers and flags are
 * handed out as text, in the same form the matching IPersistWriter setters take, so they can cross
 * without being parsed. Apart from the destructor everything is pure virtual, so a concrete source
 * has to implement the full set, including values its format does not hold.
 */
#pragma once

#include <cstdint>
#include <string>

#include "persist/persist_values.h"

namespace persist {

// A source that hands out an album element by element. It keeps a cursor per family (page,
// logical page, shape, shape kind, effect and its parameter, pre-effect and its parameter);
// each getter reads the current element of its family. Open and Begin come first, then the
// First/Next walks; a Next that finds no further element returns false and never wraps.
class IPersistReader {
 public:
  // Lets a source be deleted through a pointer to this interface; without a virtual destructor
  // that would be undefined behaviour.
  virtual ~IPersistReader() = default;

  // --- document ---
  virtual TDefaultFont GetDefaultFont() = 0;
  virtual bool GetFixedBitmapShapes() = 0;
  virtual bool GetSemitranspMargins() = 0;
  virtual float GetLowResolution() = 0;
  virtual float GetBadResolution() = 0;
  virtual bool GetAlertMargins() = 0;
  virtual bool GetAlertMiddle() = 0;
  virtual bool GetFreeTypo() = 0;
  virtual uint8_t GetPageNumberPosition() = 0;
  virtual TPageBarcode GetPageBarcode() = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetDescription() = 0;
  virtual std::string GetDate() = 0;
  virtual std::string GetTime() = 0;
  // Text, unlike the bool flags above: the content has to be interpreted, since a non-empty string
  // is not in itself a yes.
  virtual std::string GetIsTemplate() = 0;
  virtual std::string GetMaxImages() = 0;
  virtual std::string GetDocumentExtraText() = 0;
  virtual std::string GetWidth() = 0;
  virtual std::string GetHeight() = 0;
  virtual std::string GetDpi() = 0;
  virtual std::string GetMarginLeft() = 0;
  virtual std::string GetMarginRight() = 0;
  virtual std::string GetMarginTop() = 0;
  virtual std::string GetMarginBottom() = 0;

  // --- page and logical page ---
  virtual std::string GetSourceName() = 0;
  virtual std::string GetPageReserved() = 0;
  virtual std::string GetPageExtraText() = 0;
  virtual std::string GetPageName() = 0;
  // A page has its own size and resolution beside those of the document, so code working on a page
  // should not take GetWidth or GetHeight for them.
  virtual std::string GetPageWidth() = 0;
  virtual std::string GetPageHeight() = 0;
  virtual std::string GetPageDpi() = 0;
  virtual bool GetAutomaticActive() = 0;
  virtual bool GetTemplateShiftActive() = 0;
  virtual bool GetDoubleBackground() = 0;
  virtual std::string GetPageMarginBottom() = 0;
  virtual std::string GetPageMarginTop() = 0;
  virtual std::string GetPageMarginLeft() = 0;
  virtual std::string GetPageMarginRight() = 0;
  virtual std::string GetBackgroundFile() = 0;
  virtual std::string GetPageClass() = 0;
  // Reads the logical page cursor, not the page cursor, so a successful FirstLogicPage or
  // NextLogicPage has to come first.
  virtual bool GetLogicPageEditable() = 0;
  virtual bool GetLogicPageVirtualCover() = 0;
  // Returns nothing, unlike GetPageReserved, so a call can matter only through what it does to the
  // reader. No writer setter corresponds to it.
  virtual void GetPageReserved2() = 0;
  virtual std::string GetShapePage() = 0;

  // --- shape, common ---
  virtual std::string GetShapeWidth() = 0;
  virtual std::string GetShapeHeight() = 0;
  virtual std::string GetShapeX() = 0;
  virtual std::string GetShapeY() = 0;
  virtual std::string GetShapeAngle() = 0;
  virtual std::string GetShapeAlpha() = 0;
  // Needed early: BeginShape on the writer takes an already resolved class, so this name must be
  // read and looked up before the shape is begun there.
  virtual std::string GetShapeClass() = 0;
  virtual std::string GetFixedParams() = 0;
  virtual std::string GetFixedContent() = 0;
  virtual std::string GetAlwaysPrint() = 0;
  virtual std::string GetFlipped() = 0;
  virtual std::string GetMirrored() = 0;
  virtual std::string GetRotateHistoric() = 0;

  // --- photo frame and background ---
  virtual std::string GetVarDocWidth() = 0;
  virtual std::string GetStretch() = 0;
  virtual std::string GetWidthProp() = 0;
  virtual std::string GetHeightProp() = 0;
  virtual std::string GetInitX() = 0;
  virtual std::string GetInitY() = 0;
  virtual std::string GetImageFile() = 0;
  virtual std::string GetMaskFile() = 0;
  // The three getters for alpha files have no setter of their own in IPersistWriter; their values
  // do not reach a target through that interface.
  virtual std::string GetAlphaMaskFile() = 0;
  virtual std::string GetAlphaDoubleMaskFile() = 0;
  virtual std::string GetFrameFile() = 0;
  virtual std::string GetAlphaFrameFile() = 0;
  virtual std::string GetWidthSrc() = 0;
  virtual std::string GetHeightSrc() = 0;
  virtual std::string GetStretchContent() = 0;
  virtual std::string GetPreserveAspect() = 0;
  virtual std::string GetRotate() = 0;
  virtual std::string GetZoom() = 0;
  virtual std::string GetImageReserved() = 0;
  virtual std::string GetIsResource() = 0;
  virtual std::string GetBackColor() = 0;
  virtual std::string GetEmpty() = 0;

  // --- clipart ---
  virtual int32_t GetClipartReserved() = 0;
  virtual std::string GetClipartFile() = 0;
  virtual std::string GetClipartWidthSrc() = 0;
  virtual std::string GetClipartHeightSrc() = 0;

  // --- vector shape ---
  virtual std::string GetFormaFile() = 0;
  virtual std::string GetFormaRotate() = 0;
  virtual bool GetOverrideBrush() = 0;
  virtual bool GetOverridePen() = 0;
  // Shape colours are plain integers here, while text colours are TVariantText; passing one where
  // the other is expected needs a conversion.
  virtual int32_t GetBrushColor() = 0;
  virtual int32_t GetPenColor() = 0;
  virtual int32_t GetPenWidth() = 0;

  // --- text line ---
  virtual std::string GetTextFont() = 0;
  // May hold a colour name or a number as text, for instance "clBlack" or "16711680", so a
  // consumer has to cope with both forms.
  virtual TVariantText GetTextColor() = 0;
  virtual bool GetTextBold() = 0;
  virtual bool GetTextItalic() = 0;
  virtual bool GetTextUnderline() = 0;
  virtual bool GetTextStrikeOut() = 0;
  virtual bool GetTextAutoSize() = 0;
  // The name of the current shape-kind element.
  virtual std::string GetShapeKindName() = 0;
  virtual std::string GetSourceContent() = 0;
  virtual std::string GetTextReserved() = 0;
  virtual std::string GetTextContent() = 0;
  virtual int32_t GetTextStyle() = 0;
  virtual float GetCurve() = 0;
  virtual float GetWaveX() = 0;
  virtual float GetWaveY() = 0;
  virtual std::string GetPoints() = 0;

  // --- memo ---
  virtual std::string GetMemoFont() = 0;
  virtual TVariantText GetMemoColor() = 0;
  // Memos and bubbles report a font size; the text line group above has no such getter.
  virtual float GetMemoSize() = 0;
  virtual int32_t GetJustify() = 0;
  virtual bool GetMemoBold() = 0;
  virtual bool GetMemoItalic() = 0;
  virtual bool GetMemoUnderline() = 0;
  virtual bool GetMemoStrikeOut() = 0;
  virtual bool GetOldStyle() = 0;
  virtual std::string GetMemoContent() = 0;
  // Wider than the uint8_t that SetVAlign accepts. Values from 0 to 255 survive the crossing; 256
  // would arrive as 0 and -1 as 255.
  virtual int32_t GetVAlign() = 0;
  virtual bool GetAutoWrap() = 0;
  virtual std::string GetMemoReserved() = 0;
  virtual int32_t GetColorBack() = 0;
  virtual int32_t GetTransparentBack() = 0;
  virtual std::string GetMemoVarDocWidth() = 0;
  virtual bool GetUseInAutomatic() = 0;

  // --- speech bubble ---
  virtual int32_t GetBubbleBackColor() = 0;
  virtual int32_t GetOutlineColor() = 0;
  virtual float GetAnchorX() = 0;
  virtual float GetAnchorY() = 0;
  virtual std::string GetBubbleFont() = 0;
  virtual TVariantText GetBubbleColor() = 0;
  virtual float GetBubbleSize() = 0;
  virtual bool GetBubbleBold() = 0;
  virtual bool GetBubbleItalic() = 0;
  virtual bool GetBubbleUnderline() = 0;
  virtual bool GetBubbleStrikeOut() = 0;
  virtual std::string GetBubbleContent() = 0;
  virtual std::string GetBubbleReserved() = 0;
  virtual std::string GetBubbleSourceContent() = 0;

  // --- calendar ---
  virtual int32_t GetYear() = 0;
  virtual int32_t GetMonth() = 0;
  virtual bool GetShowWeeks() = 0;
  virtual bool GetShowYear() = 0;
  virtual bool GetShowMonth() = 0;
  virtual std::string GetDaysNames() = 0;
  virtual std::string GetDaysMonth() = 0;
  virtual std::string GetEventDayList() = 0;
  virtual int32_t GetDayPos() = 0;
  virtual bool GetShowFrame() = 0;
  virtual int32_t GetHeaderColor() = 0;
  virtual int32_t GetHeaderFontColor() = 0;

  // --- effect ---
  virtual int32_t GetEffectReserved() = 0;
  virtual std::string GetEffectName() = 0;
  virtual std::string GetEffectClass() = 0;
  virtual std::string GetEffectParamName() = 0;
  // Takes the parameter's name rather than relying on the cursor alone, so a walk reads
  // GetEffectParamName first and passes the result in.
  virtual TVariantText GetEffectParamValue(const std::string& name) = 0;
  virtual bool IsShadowEffect() = 0;
  // Text, although IsShadowEffect beside it answers with a bool; the two results cannot be tested
  // the same way.
  virtual std::string GetShadowEnabled() = 0;

  // --- pre-effect ---
  virtual int32_t GetPreEffectReserved() = 0;
  // Pre-effects mirror the effect getters but have cursors of their own, so walking them leaves
  // the current effect and its parameter where they were.
  virtual std::string GetPreEffectName() = 0;
  virtual std::string GetPreEffectClass() = 0;
  virtual std::string GetPreEffectParamName() = 0;
  virtual TVariantText GetPreEffectParamValue(const std::string& name) = 0;

  // --- navigation and queries ---
  virtual bool Begin() = 0;
  // A First call also returns a bool, so test it before using a getter. With three pages,
  // FirstPage and two NextPage calls return true and the third NextPage returns false.
  virtual bool FirstPage() = 0;
  virtual bool NextPage() = 0;
  // Logical pages belong to the current page, so this walk starts afresh after each move to
  // another page. Shapes, effects and parameters nest in the same manner.
  virtual bool FirstLogicPage() = 0;
  virtual bool NextLogicPage() = 0;
  virtual bool FirstShape() = 0;
  virtual bool NextShape() = 0;
  virtual bool FirstEffect() = 0;
  virtual bool NextEffect() = 0;
  virtual bool FirstEffectParam() = 0;
  virtual bool NextEffectParam() = 0;
  // There is no Next for shape kinds: a shape offers one kind element at most, and the kind
  // getters read that one.
  virtual bool FirstShapeKind() = 0;
  virtual bool FirstPreEffect() = 0;
  virtual bool NextPreEffect() = 0;
  virtual bool FirstPreEffectParam() = 0;
  virtual bool NextPreEffectParam() = 0;
  virtual int32_t GetCoverPageCount() = 0;
  virtual int32_t GetEditableLogicPageCount() = 0;
  virtual int32_t GetEditablePageCount() = 0;
  virtual int32_t GetVirtualCoverPageCount() = 0;
  virtual int32_t GetShapeCount() = 0;
  // First of two steps: what is stored here takes its final place only with CommitPageThumbnails,
  // so a transfer that stops in between has not placed it.
  virtual void StorePageThumbnail() = 0;
  // After the definition is in place: the stored page thumbnails take their places.
  virtual void CommitPageThumbnails() = 0;
  virtual void CloseSource() = 0;
  virtual std::string GetSourceFolder() = 0;
  virtual std::string GetSourceFile() = 0;
  // Declared last but called first. It returns void, so a failure to open cannot show in a return
  // value, unlike Begin, whose bool should be checked.
  virtual void Open() = 0;
};

}  // namespace persist
