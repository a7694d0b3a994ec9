#pragma once

#include <cstdint>
#include <string>

#include "persist/persists.h"

namespace album {
class TDocument;
class TPage;
class TLogicPage;
class TBitmapShape;
class TFXData;
class TPreEffect;
}  // namespace album

namespace engine {
class TdtpShape;
class TdtpEffect;
}  // namespace engine

namespace persist {

// The in-memory album as a source of the pump: it hands out the document, its pages, logical
// pages, shapes, effects and pre-effects as the texts, flags and numbers of the definition, and
// stores each page's thumbnail in ThumbsDir on the way.
//
//   TPersistDoc source(&document);
//   TPersistXML target("album.def");
//   source.Kind = TPersists::kSave;
//   source.Transfer(target, source);
class TPersistDoc : public TPersists, public IPersistReader, public IPersistWriter {
 public:
  static constexpr const char* kCoverLabel = "TAPA";
  static constexpr const char* kPageLabel = "Página";
  static constexpr const char* kNotEditableLabel = "No editable";

  explicit TPersistDoc(album::TDocument* document);

  album::TDocument* Document() const { return FDocument; }
  void SetDocument(album::TDocument* document) { FDocument = document; }
  // The page a single-page transfer or a template works on.
  void SetTarget(album::TPage* page) { FCurrentPage = page; }
  void SetTargetShape(engine::TdtpShape* shape);

  // Where page thumbnails go while the album is read; empty stores none.
  std::string ThumbsDir;

  // The label of the page's thumbnail file: "TAPA.jpg", "Página 3.jpg", "Página 2-3.jpg" or
  // "No editable.jpg".
  static std::string ThumbnailLabel(const album::TDocument& document, int pageIndex);

  // --- document ---
  TDefaultFont GetDefaultFont() override;
  bool GetFixedBitmapShapes() override;
  bool GetSemitranspMargins() override;
  float GetLowResolution() override;
  float GetBadResolution() override;
  bool GetAlertMargins() override;
  bool GetAlertMiddle() override;
  bool GetFreeTypo() override;
  uint8_t GetPageNumberPosition() override;
  TPageBarcode GetPageBarcode() override;
  std::string GetName() override;
  std::string GetDescription() override;
  std::string GetDate() override;
  std::string GetTime() override;
  std::string GetIsTemplate() override;
  std::string GetMaxImages() override;
  std::string GetDocumentExtraText() override;
  std::string GetWidth() override;
  std::string GetHeight() override;
  std::string GetDpi() override;
  std::string GetMarginLeft() override;
  std::string GetMarginRight() override;
  std::string GetMarginTop() override;
  std::string GetMarginBottom() override;
  // --- page and logical page ---
  std::string GetSourceName() override;
  std::string GetPageReserved() override;
  std::string GetPageExtraText() override;
  std::string GetPageName() override;
  std::string GetPageWidth() override;
  std::string GetPageHeight() override;
  std::string GetPageDpi() override;
  bool GetAutomaticActive() override;
  bool GetTemplateShiftActive() override;
  bool GetDoubleBackground() override;
  std::string GetPageMarginBottom() override;
  std::string GetPageMarginTop() override;
  std::string GetPageMarginLeft() override;
  std::string GetPageMarginRight() override;
  std::string GetBackgroundFile() override;
  std::string GetPageClass() override;
  bool GetLogicPageEditable() override;
  bool GetLogicPageVirtualCover() override;
  void GetPageReserved2() override;
  std::string GetShapePage() override;
  // --- shape, common ---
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
  // --- photo frame and background ---
  std::string GetVarDocWidth() override;
  std::string GetStretch() override;
  std::string GetWidthProp() override;
  std::string GetHeightProp() override;
  std::string GetInitX() override;
  std::string GetInitY() override;
  std::string GetImageFile() override;
  std::string GetMaskFile() override;
  std::string GetAlphaMaskFile() override;
  std::string GetAlphaDoubleMaskFile() override;
  std::string GetFrameFile() override;
  std::string GetAlphaFrameFile() override;
  std::string GetWidthSrc() override;
  std::string GetHeightSrc() override;
  std::string GetStretchContent() override;
  std::string GetPreserveAspect() override;
  std::string GetRotate() override;
  std::string GetZoom() override;
  std::string GetImageReserved() override;
  std::string GetIsResource() override;
  std::string GetBackColor() override;
  std::string GetEmpty() override;
  // --- clipart ---
  int32_t GetClipartReserved() override;
  std::string GetClipartFile() override;
  std::string GetClipartWidthSrc() override;
  std::string GetClipartHeightSrc() override;
  // --- vector shape ---
  std::string GetFormaFile() override;
  std::string GetFormaRotate() override;
  bool GetOverrideBrush() override;
  bool GetOverridePen() override;
  int32_t GetBrushColor() override;
  int32_t GetPenColor() override;
  int32_t GetPenWidth() override;
  // --- text line ---
  std::string GetTextFont() override;
  TVariantText GetTextColor() override;
  bool GetTextBold() override;
  bool GetTextItalic() override;
  bool GetTextUnderline() override;
  bool GetTextStrikeOut() override;
  bool GetTextAutoSize() override;
  std::string GetShapeKindName() override;
  std::string GetSourceContent() override;
  std::string GetTextReserved() override;
  std::string GetTextContent() override;
  int32_t GetTextStyle() override;
  float GetCurve() override;
  float GetWaveX() override;
  float GetWaveY() override;
  std::string GetPoints() override;
  // --- memo ---
  std::string GetMemoFont() override;
  TVariantText GetMemoColor() override;
  float GetMemoSize() override;
  int32_t GetJustify() override;
  bool GetMemoBold() override;
  bool GetMemoItalic() override;
  bool GetMemoUnderline() override;
  bool GetMemoStrikeOut() override;
  bool GetOldStyle() override;
  std::string GetMemoContent() override;
  int32_t GetVAlign() override;
  bool GetAutoWrap() override;
  std::string GetMemoReserved() override;
  int32_t GetColorBack() override;
  int32_t GetTransparentBack() override;
  std::string GetMemoVarDocWidth() override;
  bool GetUseInAutomatic() override;
  // --- speech bubble ---
  int32_t GetBubbleBackColor() override;
  int32_t GetOutlineColor() override;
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
  std::string GetBubbleReserved() override;
  std::string GetBubbleSourceContent() override;
  // --- calendar ---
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
  // --- effect ---
  int32_t GetEffectReserved() override;
  std::string GetEffectName() override;
  std::string GetEffectClass() override;
  std::string GetEffectParamName() override;
  TVariantText GetEffectParamValue(const std::string& name) override;
  bool IsShadowEffect() override;
  std::string GetShadowEnabled() override;
  // --- pre-effect ---
  int32_t GetPreEffectReserved() override;
  std::string GetPreEffectName() override;
  std::string GetPreEffectClass() override;
  std::string GetPreEffectParamName() override;
  TVariantText GetPreEffectParamValue(const std::string& name) override;
  // --- navigation and queries ---
  bool Begin() override;
  bool FirstPage() override;
  bool NextPage() override;
  bool FirstLogicPage() override;
  bool NextLogicPage() override;
  bool FirstShape() override;
  bool NextShape() override;
  bool FirstEffect() override;
  bool NextEffect() override;
  bool FirstEffectParam() override;
  bool NextEffectParam() override;
  bool FirstShapeKind() override;
  bool FirstPreEffect() override;
  bool NextPreEffect() override;
  bool FirstPreEffectParam() override;
  bool NextPreEffectParam() override;
  int32_t GetCoverPageCount() override;
  int32_t GetEditableLogicPageCount() override;
  int32_t GetEditablePageCount() override;
  int32_t GetVirtualCoverPageCount() override;
  int32_t GetShapeCount() override;
  void StorePageThumbnail() override;
  void CloseSource() override;
  std::string GetSourceFolder() override;
  std::string GetSourceFile() override;
  void Open() override;

 private:
  album::TBitmapShape& CurrentFrame() const;
  template <typename TShape>
  TShape& CurrentAs() const;
  bool NextEffectAt(int index);
  bool NextPreEffectAt(int index);
  bool NextParamAt(album::TFXData* data, int& cursor, int index);
  static std::string ParamName(const album::TFXData* data, int index);

  album::TDocument* FDocument = nullptr;
  int FPageIndex = 0;
  int FLogicPageIndex = 0;
  int FShapeIndex = 0;
  int FEffectIndex = 0;
  int FEffectParamIndex = 0;
  int FPreEffectIndex = 0;
  int FPreEffectParamIndex = 0;
  album::TPage* FCurrentPage = nullptr;
  album::TLogicPage* FCurrentLogicPage = nullptr;
  engine::TdtpShape* FCurrentShape = nullptr;
  engine::TdtpEffect* FCurrentEffect = nullptr;
  album::TFXData* FCurrentEffectData = nullptr;
  album::TPreEffect* FCurrentPreEffect = nullptr;
  album::TFXData* FCurrentPreEffectData = nullptr;
};

}  // namespace persist
