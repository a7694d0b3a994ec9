/*
 * Puts an open album at either end of a transfer: one class implements both the reading and the
 * writing interface over the same document. Both directions share one set of private cursors for
 * the current page, logical page, shape, effect and pre-effect. Most getters and setters take no
 * argument naming their object, so what they touch depends on the navigation or Begin call made
 * before them. First and Next calls move the position while reading, and Begin calls move it while
 * writing. As there is only one set of cursors, an instance holds one position at a time.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/shapes/dtp_shape.h"
#include "persist/persist_error.h"
#include "persist/persists.h"

namespace album {
// Forward declarations are enough for the pointers and references below; code that looks inside
// these objects has to include their full definitions.
class TDocument;
class TPage;
class TLogicPage;
class TBitmapShape;
class TFXData;
class TPreEffect;
}  // namespace album

namespace engine {
class TdtpEffect;
}  // namespace engine

namespace persist {

// The in-memory album on either side of the pump. As a reader it hands out the document, its
// pages, logical pages, shapes, effects and pre-effects as the texts, flags and numbers of the
// definition, storing each page's thumbnail in ThumbsDir on the way; as a writer it appends the
// stored pages to the album (or fills the page given with SetTarget), fills the pages' own
// backgrounds and logical pages in order and fills effects a shape already has rather than
// doubling them.
//
//   TPersistDoc source(&document);
//   TPersistXML target("album.def");
//   source.Kind = TPersists::kSave;
//   source.Transfer(target, source);
class TPersistDoc : public TPersists, public IPersistReader, public IPersistWriter {
 public:
  // These labels become part of thumbnail file names, so changing one gives later files names that
  // no longer match those already stored. The accented letter in the page label is a narrow
  // literal, so its bytes depend on the character set the build uses.
  static constexpr const char* kCoverLabel = "TAPA";
  static constexpr const char* kPageLabel = "Página";
  static constexpr const char* kNotEditableLabel = "No editable";

  // The document comes in as a plain pointer, which carries no ownership, so it has to stay alive
  // as long as this object works on it. The explicit keyword keeps a document pointer from turning
  // into a persister unasked in a function call.
  explicit TPersistDoc(album::TDocument* document);
  // The body stays out of the header because FOwnDocument can only delete a complete type, and
  // TDocument is merely declared here.
  ~TPersistDoc() override;

  album::TDocument* Document() const { return FDocument; }
  // Replaces the document pointer alone. The cursors keep pointing into the previous document and
  // FOwnDocument keeps what it holds, so call this before a transfer and not in the middle of one.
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
  // From here to the margins the values travel as text, sizes and the template flag included. Each
  // has a setter taking the same string type, so the two sides must agree on how numbers and flags
  // are written.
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
  // The getters with Reserved in their names have no matching setter in this class, so what they
  // return is not stored back through the writing half.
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
  // A class name is read as text but has no setter. When writing, the kind of page, shape, effect
  // or pre-effect is given by the class argument of the Begin call, before its properties arrive.
  std::string GetPageClass() override;
  bool GetLogicPageEditable() override;
  bool GetLogicPageVirtualCover() override;
  // Returns nothing, unlike GetPageReserved, so a caller gets no value from it to pass on.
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
  // The two alpha mask names and the alpha frame name can be read but not set: the writing half
  // accepts only the image, mask and frame file names.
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
  // Text, memo and bubble colours use TVariantText, while the vector shape and calendar colours
  // are plain int32_t. Keep the variant form when passing them on.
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
  // Has no setter in the writing half. A text line accepts source content through
  // SetSourceContent, whereas a bubble accepts only its content.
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
  // The value is looked up by name, and the name comes from the parameter cursor. One step of the
  // loop is therefore GetEffectParamName, then this call with that name, then NextEffectParam. The
  // pre-effect calls follow the same pattern.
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
  // The navigation is nested: pages hold logical pages, those hold shapes, and shapes hold effects
  // with their parameters. After an outer cursor moves, start the inner level again with its First
  // call, or the inner position still belongs to the object just left.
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
  // Has no Next counterpart, so it is asked once per shape rather than in a loop as effects and
  // pre-effects are.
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
  // Storing and committing are two separate steps. The picture is first written under a temporary
  // name and takes its final name only at CommitPageThumbnails, so a save that stops halfway does
  // not replace the thumbnails of an earlier one.
  void StorePageThumbnail() override;
  void CommitPageThumbnails() override;
  void CloseSource() override;
  std::string GetSourceFolder() override;
  std::string GetSourceFile() override;
  void Open() override;

  // --- IPersistWriter (persist_doc_write.cpp) ---
  void SetDefaultFont(const TDefaultFont& font) override;
  void SetFixedBitmapShapes(bool value) override;
  void SetSemitranspMargins(bool value) override;
  void SetLowResolution(float value) override;
  void SetBadResolution(float value) override;
  void SetAlertMargins(bool value) override;
  void SetAlertMiddle(bool value) override;
  void SetFreeTypo(bool value) override;
  void SetPageNumberPosition(uint8_t value) override;
  void SetPageBarcode(const TPageBarcode& box) override;
  void SetName(const std::string& value) override;
  void SetDescription(const std::string& value) override;
  void SetDate(const std::string& value) override;
  void SetTime(const std::string& value) override;
  void SetIsTemplate(const std::string& value) override;
  void SetMaxImages(const std::string& value) override;
  void SetDocumentExtraText(const std::string& value) override;
  void SetWidth(const std::string& value) override;
  void SetHeight(const std::string& value) override;
  void SetDpi(const std::string& value) override;
  void SetMarginLeft(const std::string& value) override;
  void SetMarginRight(const std::string& value) override;
  void SetMarginTop(const std::string& value) override;
  void SetMarginBottom(const std::string& value) override;

  void SetPageExtraText(const std::string& value) override;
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
  void SetBackgroundFile(const std::string& name) override;
  void SetLogicPageEditable(bool value) override;
  void SetLogicPageVirtualCover(bool value) override;

  // The size setters matter beyond the shape's own box, since the stored width and height also
  // determine a text line's font.
  void SetShapeWidth(const std::string& value) override;
  void SetShapeHeight(const std::string& value) override;
  void SetShapeX(const std::string& value) override;
  void SetShapeY(const std::string& value) override;
  void SetShapeAngle(const std::string& value) override;
  void SetShapeAlpha(const std::string& value) override;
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
  void SetImageFile(const std::string& name) override;
  void SetMaskFile(const std::string& name) override;
  void SetFrameFile(const std::string& name) override;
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

  void SetClipartFile(const std::string& name) override;
  void SetClipartWidthSrc(const std::string& value) override;
  void SetClipartHeightSrc(const std::string& value) override;

  void SetFormaRotate(const std::string& value) override;
  void SetFormaFile(const std::string& name) override;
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
  // Only text lines have a closing call; memos and bubbles have none. Values arrive one setter at
  // a time, so whatever depends on several of them, as the font does on the stored size, can be
  // settled here once they are known.
  void EndText() override;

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
  // Narrower than the int32_t that GetVAlign returns. Values from 0 to 255 pass unchanged from one
  // to the other, while 256 would arrive as 0.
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

  // Name and value arrive together, so the parameter is complete in one call. It carries no effect
  // argument and therefore relies on BeginEffect having chosen the effect first.
  void AddEffectParam(const std::string& name, const TVariantText& value) override;
  void SetShadowEnabled(const std::string& value) override;
  void AddPreEffectParam(const std::string& name, const TVariantText& value) override;

  void BeginDocument() override;
  // The abort flag is passed by reference so that the writer can stop the transfer. Initialise it
  // to false before the call, since an implementation may set it only when it wants to stop.
  void BeginPage(const TPageClass* pageClass, bool& abort) override;
  void BeginLogicPages() override;
  void BeginLogicPage() override;
  void BeginShape(const TShapeClass* shapeClass) override;
  // Takes its class by reference, so there must be one, whereas BeginPage, BeginShape and
  // BeginPreEffect take pointers that can be null. It is also the only Begin call here that
  // returns a result, which the caller should check before sending parameters.
  bool BeginEffect(const TEffectClass& effectClass) override;
  void BeginEffectParam() override;
  void BeginPreEffect(const TEffectClass* preEffectClass) override;
  void BeginPreEffectParam() override;
  void BeginShapes() override;

  // The reader's shapes of its current page into the target page (a template applied).
  using TPersists::TransferShapes;

  // The next background BeginShape fills; the manager resets it before a template.
  void ResetBackgroundIndex() { FBackgroundIndex = 0; }

  // Set before a page template is applied: the width (side 0) or height (side 1) a shape
  // reaching past its logical page loses; side 2 fits nothing.
  float TemplateShiftAmount = 0;
  // With side 0 and an amount of 20, a shape 300 wide that reaches past its logical page becomes
  // 280 wide, and one that stays inside keeps 300. The default of 2 leaves sizes alone whatever
  // the amount is.
  uint8_t TemplateShiftSide = 2;
  // While set, photo frames are read as emptied (the placeholder picture, no frame effect)
  // while the album keeps its photos: a template written from an open album.
  bool EmptyPhotoFrames = false;
  // While set, every shape BeginShape makes is listed in CreatedShapes.
  bool CollectShapes = false;
  // These are plain pointers, so clearing or destroying the list deletes no shape. An entry is
  // usable only while the shape it points to still exists.
  std::vector<engine::TdtpShape*> CreatedShapes;

 private:
  // Removes the page thumbnails written and not committed.
  void DropPendingThumbnails();
  // Receives only the side; the amount is a public member and the shape is the current one, so
  // both must be in place before the call.
  void FitToTemplate(int side);
  // Changes a single style flag, which suits setters that deliver bold, italic, underline and
  // strike-out one by one and must not disturb the flags already set.
  void SetTextStyleBit(int bit, bool value);
  // Needs an actual class, while BeginShape receives a pointer, so a null class has to be dealt
  // with before this is called.
  engine::TdtpShape* NewShape(const TShapeClass& shapeClass);
  // A new shape's picture errors and missing pictures go to its page's handlers.
  void ConnectPictureEvents(engine::TdtpShape& shape);
  album::TBitmapShape& CurrentFrame() const;
  // The current shape as a shape of that family; another raises the invalid-cast error.
  template <typename TShape>
  TShape& CurrentAs() const {
    // The cast also accepts types derived from TShape. Applied to a null pointer it gives null, so
    // having no current shape raises the same error as having one of another family.
    auto* shape = dynamic_cast<TShape*>(FCurrentShape);
    // Raised before anything is changed, so a property meant for one family is never written into
    // a shape of another.
    if (!shape) throw EPersistError("Invalid class typecast");
    return *shape;
  }
  // Takes a position instead of relying on the cursor alone, so one routine can serve both the
  // start of a list and a step further along it.
  bool NextEffectAt(int index);
  bool ReadsAsEmptied() const;
  bool NextPreEffectAt(int index);
  // The data and the cursor are both passed in, the cursor by reference so that it can be moved.
  // The same routine can thus walk effect and pre-effect parameters, which keep separate indexes.
  bool NextParamAt(album::TFXData* data, int& cursor, int index);
  static std::string ParamName(const album::TFXData* data, int index);

  album::TDocument* FDocument = nullptr;
  // Deletes its document together with this object. FDocument may point to the same document or to
  // one belonging to the caller, so releasing this one while FDocument still refers to it would
  // leave that pointer dangling.
  std::unique_ptr<album::TDocument> FOwnDocument;
  // Counts backgrounds separately from the shape index. After two have been filled it stands at 2,
  // so a template applied without a reset would start at the third background instead of the
  // first.
  int FBackgroundIndex = 0;
  // An index of 0 does not mean that something is current: all indexes start at 0 while the
  // pointers start at null. Test the pointer to learn whether there is a page, shape or effect.
  int FPageIndex = 0;
  int FLogicPageIndex = 0;
  int FShapeIndex = 0;
  int FEffectIndex = 0;
  int FEffectParamIndex = 0;
  int FPreEffectIndex = 0;
  int FPreEffectParamIndex = 0;
  // SetTarget changes this pointer and not FPageIndex, so after it the index does not tell where
  // the page stands in the document.
  album::TPage* FCurrentPage = nullptr;
  // Page thumbnails written under temporary names, and the names they take at the commit.
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> FPendingThumbnails;
  album::TLogicPage* FCurrentLogicPage = nullptr;
  // Points to a shape without owning it and must not be used once that shape is gone. CurrentAs
  // checks its type on each use because the cursor can rest on any family.
  engine::TdtpShape* FCurrentShape = nullptr;
  // The current shape's size as stored; a text line's font follows from it.
  float FStoredWidth = 0;
  float FStoredHeight = 0;
  engine::TdtpEffect* FCurrentEffect = nullptr;
  // Has to move together with FCurrentEffect; otherwise parameters would be read from or added to
  // the data of the effect before. The pre-effect pair below follows the same rule.
  album::TFXData* FCurrentEffectData = nullptr;
  album::TPreEffect* FCurrentPreEffect = nullptr;
  album::TFXData* FCurrentPreEffectData = nullptr;
};

}  // namespace persist
