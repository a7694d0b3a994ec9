/*
 * Reads a live album document for the persistence: the First and Next methods move cursors over
 * pages, logical pages, shapes, effects, pre-effects and their parameters, and the Get methods
 * give the values of the object under the cursor in the definition's forms. A getter needs its
 * cursor placed first, by a First or Next call that returned true. Moving an outer cursor does not
 * reset the inner ones, so each inner level starts again with its First method. Page thumbnails go
 * to temporary files while the pages pass and get their final names in CommitPageThumbnails.
 */
#include "persist/persist_doc.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <typeinfo>
#include <vector>

#include "album/calendar/calendar_shape.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/effects/effects_data.h"
#include "album/effects/fx_data.h"
#include "album/effects/marc.h"
#include "album/effects/pre_effect.h"
#include "album/effects/shadow.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/raster/jpeg_helpers.h"
#include "foundation/util/util.h"
#include "persist/definition_text.h"
#include "persist/persist_error.h"
#include "platform/color.h"
#include "platform/file_ops.h"
#include "platform/memory_stream.h"
#include "platform/scratch_file.h"

namespace persist {
namespace {

using namespace definition_text;

// Message for calls this source does not serve and for a parameter cursor outside its list.
constexpr const char* kAssertion = "Assertion failure";
// Written in place of an empty source text, see GetSourceContent.
constexpr const char* kEmptySourceContent = "--";

// Today's date or the time now as the platform's short forms give them.
std::string NowText(const char* format) {
  // localtime_r fills the caller's own structure, so calls on several threads do not share a
  // buffer as they would with localtime.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Ample for the two formats used here: "%d/%m/%Y" gives 10 characters and "%H:%M:%S" gives 8. A
  // longer format has to fit as well, since the result of strftime is not checked.
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// A date or time the document already carries is kept as it is; the clock is read only when there
// is none.
std::string OrNow(const std::string& stored, const char* format) {
  return stored.empty() ? NowText(format) : stored;
}

std::string IntegerText(int value) { return std::to_string(value); }

// "0" to "3"; empty for another code.
std::string QuarterTurnText(int code) {
  std::string text;
  foundation::TUtil::RateAngleToStr(code, text);
  return text;
}

// Bits 0 to 3 are bold, italic, underline and strike-out, as the getters below use them. Style 5
// has bits 0 and 2 set, so it is bold and underlined.
bool StyleBit(engine::TFontStyles style, int bit) { return (style >> bit) & 1; }

// Each corner's x and y, each followed by "@".
void AppendPoints(std::string& text, platform::TFloatPoint point) {
  // The separator also follows the last value: the point (1, 2) adds "1@2@", so points can be
  // appended one after another with nothing between them.
  text += SingleText(point.X) + "@" + SingleText(point.Y) + "@";
}

}  // namespace

// A null document is accepted here; Begin then returns false, and no other method that reads the
// document may be called.
TPersistDoc::TPersistDoc(album::TDocument* document)
    : TPersists(document ? document->DefName() : std::string()), FDocument(document) {}

// Places the shape cursor directly, without a walk over the pages. The index is the shape's place
// in its parent, or 0 without a shape or a parent. The page cursor is not moved, so page getters
// still refer to the page set before, if there was one.
void TPersistDoc::SetTargetShape(engine::TdtpShape* shape) {
  FCurrentShape = shape;
  FShapeIndex = shape && shape->Parent() ? shape->Parent()->IndexOfShape(shape) : 0;
}

album::TBitmapShape& TPersistDoc::CurrentFrame() const { return CurrentAs<album::TBitmapShape>(); }

// --- document ---

TDefaultFont TPersistDoc::GetDefaultFont() {
  const album::TDefaultTextStyle& style = FDocument->DefaultTextStyle();
  // The values are matched to the fields of TDefaultFont by position, so their order here must
  // follow its declaration. The font name is cut to 255 bytes, not characters.
  return {style.FontName.substr(0, 255),     style.FontSize,  static_cast<int32_t>(style.Style),
          static_cast<int32_t>(style.Color), style.Alignment, style.WordWrap};
}
bool TPersistDoc::GetFixedBitmapShapes() { return FDocument->FixedBitmapShapes(); }
bool TPersistDoc::GetSemitranspMargins() { return FDocument->SemiTranspMargins(); }
float TPersistDoc::GetLowResolution() { return FDocument->LowResolutionRatio(); }
float TPersistDoc::GetBadResolution() { return FDocument->BadResolutionRatio(); }
bool TPersistDoc::GetAlertMargins() { return FDocument->Alerts().Margins; }
bool TPersistDoc::GetAlertMiddle() { return FDocument->Alerts().Middle; }
bool TPersistDoc::GetFreeTypo() { return FDocument->FreeTypo(); }
uint8_t TPersistDoc::GetPageNumberPosition() { return FDocument->PageNumberPosition(); }
TPageBarcode TPersistDoc::GetPageBarcode() {
  const album::TBarcodeRecord& box = FDocument->PageBarcode();
  // Matched by position as well: visibility first, then left, top, width and height.
  return {box.Visible, box.Left, box.Top, box.Width, box.Height};
}
std::string TPersistDoc::GetName() { return GetFileName(); }
std::string TPersistDoc::GetDescription() { return FDocument->Description(); }
std::string TPersistDoc::GetDate() { return OrNow(FDocument->DateText(), "%d/%m/%Y"); }
std::string TPersistDoc::GetTime() { return OrNow(FDocument->TimeText(), "%H:%M:%S"); }
// Written as a word, unlike the flags that go through FlagText; TryParseFlag accepts both forms.
std::string TPersistDoc::GetIsTemplate() { return FDocument->IsTemplate() ? "True" : "False"; }
// Counted from the photo frames the document has now, not read from a stored limit.
std::string TPersistDoc::GetMaxImages() { return IntegerText(FDocument->CountPhotoFrames()); }
std::string TPersistDoc::GetDocumentExtraText() { return FDocument->ExtraText(); }
std::string TPersistDoc::GetWidth() { return SingleText(FDocument->DefaultPageWidth()); }
std::string TPersistDoc::GetHeight() { return SingleText(FDocument->DefaultPageHeight()); }
std::string TPersistDoc::GetDpi() { return SingleText(FDocument->Resolution().GetDotsPerInch()); }
std::string TPersistDoc::GetMarginLeft() { return SingleText(FDocument->DefaultMarginLeft()); }
std::string TPersistDoc::GetMarginRight() { return SingleText(FDocument->DefaultMarginRight()); }
std::string TPersistDoc::GetMarginTop() { return SingleText(FDocument->DefaultMarginTop()); }
std::string TPersistDoc::GetMarginBottom() { return SingleText(FDocument->DefaultMarginBottom()); }

// --- page and logical page ---

std::string TPersistDoc::GetSourceName() { return GetFileName(); }
// The reserved slots of the definition have no counterpart in the document, so this getter and the
// similar ones below give an empty text or 0.
std::string TPersistDoc::GetPageReserved() { return {}; }
std::string TPersistDoc::GetPageExtraText() { return FCurrentPage->ExtraText(); }
std::string TPersistDoc::GetPageName() {
  std::string name;
  FCurrentPage->GetDefaultName(name);
  return name;
}
std::string TPersistDoc::GetPageWidth() { return SingleText(FCurrentPage->DocWidth()); }
std::string TPersistDoc::GetPageHeight() { return SingleText(FCurrentPage->DocHeight()); }
std::string TPersistDoc::GetPageDpi() { return SingleText(FCurrentPage->GetResolution().Value()); }
bool TPersistDoc::GetAutomaticActive() { return FCurrentPage->AutomaticActive(); }
bool TPersistDoc::GetTemplateShiftActive() { return FCurrentPage->TemplateShiftActive(); }
bool TPersistDoc::GetDoubleBackground() {
  // Only a double page can have a split background; for other page classes the cast gives null and
  // the answer is false.
  const auto* spread = dynamic_cast<const album::TDoublePage*>(FCurrentPage);
  return spread && spread->SplitBackground();
}
std::string TPersistDoc::GetPageMarginBottom() {
  return SingleText(FCurrentPage->GetMarginBottom());
}
std::string TPersistDoc::GetPageMarginTop() { return SingleText(FCurrentPage->GetMarginTop()); }
std::string TPersistDoc::GetPageMarginLeft() { return SingleText(FCurrentPage->GetMarginLeft()); }
std::string TPersistDoc::GetPageMarginRight() { return SingleText(FCurrentPage->GetMarginRight()); }
std::string TPersistDoc::GetBackgroundFile() { return FCurrentPage->Background().FileName(); }
std::string TPersistDoc::GetPageClass() { return FCurrentPage->ClassName(); }
bool TPersistDoc::GetLogicPageEditable() { return FCurrentLogicPage->Editable(); }
bool TPersistDoc::GetLogicPageVirtualCover() { return FCurrentLogicPage->GetVirtualCover(); }
void TPersistDoc::GetPageReserved2() {}
std::string TPersistDoc::GetShapePage() { return {}; }

// --- shape, common ---

std::string TPersistDoc::GetShapeWidth() { return SingleText(FCurrentShape->DocWidth()); }
std::string TPersistDoc::GetShapeHeight() { return SingleText(FCurrentShape->DocHeight()); }
std::string TPersistDoc::GetShapeX() { return SingleText(FCurrentShape->DocLeft()); }
std::string TPersistDoc::GetShapeY() { return SingleText(FCurrentShape->DocTop()); }
std::string TPersistDoc::GetShapeAngle() { return SingleText(FCurrentShape->DocAngle()); }
std::string TPersistDoc::GetShapeAlpha() { return IntegerText(FCurrentShape->MasterAlpha()); }
std::string TPersistDoc::GetShapeClass() { return FCurrentShape->ClassName(); }
// This flag and the next two are read through the interface that GetShared finds for the current
// shape, so no cast to a particular shape class is needed here.
std::string TPersistDoc::GetFixedParams() {
  return FlagText(album::TISharedUtility::GetShared(*FCurrentShape).GetFixedParams());
}
std::string TPersistDoc::GetFixedContent() {
  return FlagText(album::TISharedUtility::GetShared(*FCurrentShape).GetFixedContent());
}
std::string TPersistDoc::GetAlwaysPrint() {
  return FlagText(album::TISharedUtility::GetShared(*FCurrentShape).GetAlwaysPrint());
}
std::string TPersistDoc::GetFlipped() { return FlagText(FCurrentShape->Flipped()); }
std::string TPersistDoc::GetMirrored() { return FlagText(FCurrentShape->Mirrored()); }
std::string TPersistDoc::GetRotateHistoric() { return CurrentFrame().RotateHistoricText(); }

// --- photo frame and background ---

std::string TPersistDoc::GetVarDocWidth() { return FlagText(CurrentFrame().VarDocWidth()); }
std::string TPersistDoc::GetStretch() { return FlagText(CurrentFrame().GetStretchShape()); }
std::string TPersistDoc::GetWidthProp() { return IntegerText(CurrentFrame().AmpProp()); }
std::string TPersistDoc::GetHeightProp() { return IntegerText(CurrentFrame().AlcProp()); }
std::string TPersistDoc::GetInitX() { return SingleText(CurrentFrame().InitX()); }
std::string TPersistDoc::GetInitY() { return SingleText(CurrentFrame().InitY()); }
std::string TPersistDoc::GetImageFile() {
  // An emptied frame reports the placeholder picture in place of its photo. Only the value read
  // changes; the frame keeps its own file name.
  return ReadsAsEmptied() ? album::TBitmapShape::PlaceholderPath() : CurrentFrame().GetFileName();
}
std::string TPersistDoc::GetMaskFile() { return CurrentFrame().GetMskFormaName(); }
std::string TPersistDoc::GetAlphaMaskFile() { return CurrentFrame().GetAlphaMaskName(); }
std::string TPersistDoc::GetAlphaDoubleMaskFile() {
  return CurrentFrame().GetAlphaDoubleMaskName();
}
std::string TPersistDoc::GetFrameFile() { return CurrentFrame().GetMskMarcName(); }
std::string TPersistDoc::GetAlphaFrameFile() { return CurrentFrame().GetAlphaFrameName(); }
std::string TPersistDoc::GetWidthSrc() { return SingleText(CurrentFrame().SrcWidth()); }
std::string TPersistDoc::GetHeightSrc() { return SingleText(CurrentFrame().SrcHeight()); }
std::string TPersistDoc::GetStretchContent() { return FlagText(CurrentFrame().StretchContent()); }
std::string TPersistDoc::GetPreserveAspect() { return FlagText(CurrentFrame().PreserveAspect()); }
// Goes through QuarterTurnText, so a code outside the four quarter turns gives an empty text, not
// a number.
std::string TPersistDoc::GetRotate() { return QuarterTurnText(CurrentFrame().RotateAngle()); }
std::string TPersistDoc::GetZoom() { return SingleText(CurrentFrame().Zoom()); }
std::string TPersistDoc::GetImageReserved() { return {}; }
std::string TPersistDoc::GetIsResource() { return FlagText(CurrentFrame().GetIsResource()); }
std::string TPersistDoc::GetBackColor() {
  // This colour is written in the text form of ColorToString, whereas the colours of the other
  // shapes are written as the number from ColorValue.
  return platform::ColorToString(platform::WinColor(CurrentAs<album::TBackGround>().BackColor()));
}
std::string TPersistDoc::GetEmpty() { return FlagText(CurrentAs<album::TBackGround>().GetEmpty()); }

// --- clipart ---

int32_t TPersistDoc::GetClipartReserved() { return 0; }
std::string TPersistDoc::GetClipartFile() {
  return CurrentAs<album::TClipartShape>().GetFileName();
}
std::string TPersistDoc::GetClipartWidthSrc() {
  return SingleText(CurrentAs<album::TClipartShape>().SrcWidth());
}
std::string TPersistDoc::GetClipartHeightSrc() {
  return SingleText(CurrentAs<album::TClipartShape>().SrcHeight());
}

// --- vector shape ---

std::string TPersistDoc::GetFormaFile() { return CurrentAs<album::TFormaShape>().GetFileName(); }
std::string TPersistDoc::GetFormaRotate() {
  return QuarterTurnText(CurrentAs<album::TFormaShape>().RotateCode());
}
bool TPersistDoc::GetOverrideBrush() { return CurrentAs<album::TFormaShape>().OverrideBrush(); }
bool TPersistDoc::GetOverridePen() { return CurrentAs<album::TFormaShape>().OverridePen(); }
int32_t TPersistDoc::GetBrushColor() {
  // ColorValue makes a system colour negative and leaves an ordinary one as it is; the same holds
  // for the other colour getters that use it.
  return ColorValue(CurrentAs<album::TFormaShape>().BrushColor());
}
int32_t TPersistDoc::GetPenColor() {
  return ColorValue(CurrentAs<album::TFormaShape>().PenColor());
}
int32_t TPersistDoc::GetPenWidth() { return CurrentAs<album::TFormaShape>().PenWidth(); }

// --- text line ---

std::string TPersistDoc::GetTextFont() { return CurrentAs<album::TTextShape>().GetFontName(); }
TVariantText TPersistDoc::GetTextColor() {
  // Written as a signed number: system colour 8 gives "-16777208". GetBubbleColor writes the same
  // colour unsigned.
  return IntegerText(ColorValue(CurrentAs<album::TTextShape>().GetFontColor()));
}
bool TPersistDoc::GetTextBold() {
  return StyleBit(CurrentAs<album::TTextShape>().GetFontStyle(), 0);
}
bool TPersistDoc::GetTextItalic() {
  return StyleBit(CurrentAs<album::TTextShape>().GetFontStyle(), 1);
}
bool TPersistDoc::GetTextUnderline() {
  return StyleBit(CurrentAs<album::TTextShape>().GetFontStyle(), 2);
}
bool TPersistDoc::GetTextStrikeOut() {
  return StyleBit(CurrentAs<album::TTextShape>().GetFontStyle(), 3);
}
bool TPersistDoc::GetTextAutoSize() { return CurrentAs<album::TTextShape>().AutoSize(); }
// There is no separate kind object: FirstShapeKind moves no cursor, and the name is the class of
// the current shape.
std::string TPersistDoc::GetShapeKindName() { return FCurrentShape->ClassName(); }
std::string TPersistDoc::GetSourceContent() {
  std::string source;
  // Only memos and text lines have a source text. For any other shape the string stays empty and
  // the marker "--" is returned, just as for a memo or line whose source is empty.
  if (const auto* memo = dynamic_cast<const album::TMemoShape*>(FCurrentShape))
    source = memo->SrcContent();
  else if (const auto* line = dynamic_cast<const album::TTextShape*>(FCurrentShape))
    source = line->SrcContent();
  return source.empty() ? kEmptySourceContent : source;
}
std::string TPersistDoc::GetTextReserved() { return {}; }
std::string TPersistDoc::GetTextContent() { return CurrentAs<album::TTextShape>().Text(); }
int32_t TPersistDoc::GetTextStyle() { return CurrentAs<album::TTextShape>().Style(); }
float TPersistDoc::GetCurve() { return CurrentAs<album::TTextShape>().CurveAngle(); }
float TPersistDoc::GetWaveX() { return CurrentAs<album::TTextShape>().Wavex().Amplitude(); }
float TPersistDoc::GetWaveY() { return CurrentAs<album::TTextShape>().Wavey().Amplitude(); }
// The four current corners come first, as eight numbers, then two numbers for each saved corner. A
// reader can therefore tell by the count whether saved corners follow: without them there are
// exactly eight.
std::string TPersistDoc::GetPoints() {
  const album::TTextShape& line = CurrentAs<album::TTextShape>();
  std::string text;
  for (int corner = 0; corner < 4; ++corner) AppendPoints(text, line.GetCornerPoint(corner));
  for (const platform::TFloatPoint& point : line.SavedCorners()) AppendPoints(text, point);
  return text;
}

// --- memo ---

std::string TPersistDoc::GetMemoFont() { return CurrentAs<album::TMemoShape>().GetFontName(); }
TVariantText TPersistDoc::GetMemoColor() {
  return IntegerText(ColorValue(CurrentAs<album::TMemoShape>().GetFontColor()));
}
float TPersistDoc::GetMemoSize() { return CurrentAs<album::TMemoShape>().GetFontSizePt(); }
int32_t TPersistDoc::GetJustify() { return CurrentAs<album::TMemoShape>().Alignment(); }
bool TPersistDoc::GetMemoBold() {
  return StyleBit(CurrentAs<album::TMemoShape>().GetFontStyle(), 0);
}
bool TPersistDoc::GetMemoItalic() {
  return StyleBit(CurrentAs<album::TMemoShape>().GetFontStyle(), 1);
}
bool TPersistDoc::GetMemoUnderline() {
  return StyleBit(CurrentAs<album::TMemoShape>().GetFontStyle(), 2);
}
bool TPersistDoc::GetMemoStrikeOut() {
  return StyleBit(CurrentAs<album::TMemoShape>().GetFontStyle(), 3);
}
bool TPersistDoc::GetOldStyle() { return CurrentAs<album::TMemoShape>().OldStyle(); }
std::string TPersistDoc::GetMemoContent() { return CurrentAs<album::TMemoShape>().Text(); }
// Gives the value as it is in memory; the swap of 1 and 2 belongs to VAlignText and is not made
// here.
int32_t TPersistDoc::GetVAlign() { return CurrentAs<album::TMemoShape>().VertAlign(); }
bool TPersistDoc::GetAutoWrap() { return CurrentAs<album::TMemoShape>().WordWrap(); }
std::string TPersistDoc::GetMemoReserved() { return {}; }
int32_t TPersistDoc::GetColorBack() {
  return ColorValue(CurrentAs<album::TMemoShape>().ColorFons());
}
int32_t TPersistDoc::GetTransparentBack() {
  return CurrentAs<album::TMemoShape>().FonsTransparent();
}
std::string TPersistDoc::GetMemoVarDocWidth() {
  return FlagText(CurrentAs<album::TMemoShape>().VarDocwidth());
}
bool TPersistDoc::GetUseInAutomatic() { return CurrentAs<album::TMemoShape>().UseInAutoMatic(); }

// --- speech bubble ---

int32_t TPersistDoc::GetBubbleBackColor() {
  return ColorValue(CurrentAs<album::TBubbleShape>().FillColor());
}
int32_t TPersistDoc::GetOutlineColor() {
  return ColorValue(CurrentAs<album::TBubbleShape>().OutlineColor());
}
float TPersistDoc::GetAnchorX() {
  return static_cast<float>(CurrentAs<album::TBubbleShape>().AnchorX());
}
float TPersistDoc::GetAnchorY() {
  return static_cast<float>(CurrentAs<album::TBubbleShape>().AnchorY());
}
std::string TPersistDoc::GetBubbleFont() { return CurrentAs<album::TBubbleShape>().GetFontName(); }
TVariantText TPersistDoc::GetBubbleColor() {
  // The cast to unsigned keeps the text free of a minus sign: system colour 8 is "4278190088"
  // here, where GetTextColor and GetMemoColor would write "-16777208". Both texts stand for the
  // same 32 bits.
  return std::to_string(
      static_cast<uint32_t>(ColorValue(CurrentAs<album::TBubbleShape>().GetFontColor())));
}
float TPersistDoc::GetBubbleSize() { return CurrentAs<album::TBubbleShape>().GetFontSize(); }
bool TPersistDoc::GetBubbleBold() { return CurrentAs<album::TBubbleShape>().GetBold(); }
bool TPersistDoc::GetBubbleItalic() { return CurrentAs<album::TBubbleShape>().GetItalic(); }
bool TPersistDoc::GetBubbleUnderline() {
  return StyleBit(CurrentAs<album::TBubbleShape>().GetFontStyle(), 2);
}
bool TPersistDoc::GetBubbleStrikeOut() {
  return StyleBit(CurrentAs<album::TBubbleShape>().GetFontStyle(), 3);
}
std::string TPersistDoc::GetBubbleContent() { return CurrentAs<album::TBubbleShape>().GetText(); }
std::string TPersistDoc::GetBubbleReserved() { return {}; }
// Always empty, without the "--" that GetSourceContent gives for a missing source.
std::string TPersistDoc::GetBubbleSourceContent() { return {}; }

// --- calendar ---

int32_t TPersistDoc::GetYear() { return CurrentAs<album::TCalendarShape>().GetYear(); }
int32_t TPersistDoc::GetMonth() { return CurrentAs<album::TCalendarShape>().GetMonth(); }
bool TPersistDoc::GetShowWeeks() { return CurrentAs<album::TCalendarShape>().GetShowWeeks(); }
bool TPersistDoc::GetShowYear() { return CurrentAs<album::TCalendarShape>().GetShowYearInLabel(); }
bool TPersistDoc::GetShowMonth() {
  return CurrentAs<album::TCalendarShape>().GetShowMonthInLabel();
}
std::string TPersistDoc::GetDaysNames() { return CurrentAs<album::TCalendarShape>().GetDayNames(); }
std::string TPersistDoc::GetDaysMonth() {
  return CurrentAs<album::TCalendarShape>().GetMonthNames();
}
std::string TPersistDoc::GetEventDayList() {
  return CurrentAs<album::TCalendarShape>().GetEventsText();
}
int32_t TPersistDoc::GetDayPos() {
  return static_cast<int32_t>(CurrentAs<album::TCalendarShape>().GetPosNum());
}
bool TPersistDoc::GetShowFrame() { return CurrentAs<album::TCalendarShape>().GetShowCaselles(); }
int32_t TPersistDoc::GetHeaderColor() {
  return ColorValue(CurrentAs<album::TCalendarShape>().GetCaptionColor());
}
int32_t TPersistDoc::GetHeaderFontColor() {
  return ColorValue(CurrentAs<album::TCalendarShape>().GetCaptionTextColor());
}

// --- effect ---

int32_t TPersistDoc::GetEffectReserved() { return 0; }
std::string TPersistDoc::GetEffectName() { return FCurrentEffect->EffectName(); }
std::string TPersistDoc::GetEffectClass() { return FCurrentEffect->ClassName(); }
std::string TPersistDoc::GetEffectParamName() {
  // Uses the data and index set by FirstEffectParam and NextEffectParam, so one of them must have
  // returned true before.
  return ParamName(FCurrentEffectData, FEffectParamIndex);
}
TVariantText TPersistDoc::GetEffectParamValue(const std::string& name) {
  // Looks the value up by name, not by the cursor; the name is normally the one GetEffectParamName
  // has just given. FirstEffectParam must have set the data.
  return FCurrentEffectData->GetProperty(name);
}
bool TPersistDoc::IsShadowEffect() {
  // The conversion to std::string makes this a comparison of characters, not of two pointers.
  return std::string(FCurrentEffect->ClassName()) == album::TShadow::kClassName;
}
std::string TPersistDoc::GetShadowEnabled() {
  // Stands outside the try block on purpose of scope: an error from GetShared still reaches the
  // caller, and only a failure to read the shadow flag is turned into a value.
  album::IShared& shared = album::TISharedUtility::GetShared(*FCurrentShape);
  try {
    return FlagText(shared.GetShadowEnabled());
  } catch (const std::exception&) {
    // Reads back as false like the "0" of FlagText, because TryParseFlag accepts the word in any
    // case.
    return "false";
  }
}

// --- pre-effect ---

int32_t TPersistDoc::GetPreEffectReserved() { return 0; }
std::string TPersistDoc::GetPreEffectName() { return FCurrentPreEffect->GetName(); }
std::string TPersistDoc::GetPreEffectClass() { return FCurrentPreEffect->ClassName(); }
std::string TPersistDoc::GetPreEffectParamName() {
  return ParamName(FCurrentPreEffectData, FPreEffectParamIndex);
}
TVariantText TPersistDoc::GetPreEffectParamValue(const std::string& name) {
  return FCurrentPreEffectData->GetProperty(name);
}

// Serves effects and pre-effects alike. The cursor may stand one past the last name after a Next
// call that returned false, so the index is checked here and such a call raises an error instead
// of reading beyond the list.
std::string TPersistDoc::ParamName(const album::TFXData* data, int index) {
  if (!data || index < 0 || index >= static_cast<int>(data->Names().size()))
    throw EPersistError(kAssertion);
  return data->Names()[index];
}

// --- navigation ---

bool TPersistDoc::Begin() { return FDocument != nullptr; }

// Starting at -1 lets NextPage do all the work: its increment gives index 0, and a document
// without pages returns false at once.
bool TPersistDoc::FirstPage() {
  FPageIndex = -1;
  return NextPage();
}
// At the end only the index has moved on; FCurrentPage still points to the last page. The return
// value is therefore the only sign that the walk is over.
bool TPersistDoc::NextPage() {
  if (++FPageIndex >= FDocument->GetPageCount()) return false;
  FCurrentPage = FDocument->GetPage(FPageIndex);
  return true;
}

// Walks the logical pages of FCurrentPage, so it has to be called again for each page.
bool TPersistDoc::FirstLogicPage() {
  FLogicPageIndex = -1;
  return NextLogicPage();
}
bool TPersistDoc::NextLogicPage() {
  if (++FLogicPageIndex >= FCurrentPage->GetLogicPagesCnt()) return false;
  // Points into the current page, which owns the logical page; the pointer is good only as long as
  // that page keeps it.
  FCurrentLogicPage = &FCurrentPage->GetLogicPage(FLogicPageIndex);
  return true;
}

// Covers the shapes of the current page. The effect and pre-effect cursors are not touched and
// must be restarted for each shape.
bool TPersistDoc::FirstShape() {
  FShapeIndex = -1;
  return NextShape();
}
bool TPersistDoc::NextShape() {
  if (++FShapeIndex >= FCurrentPage->GetShapeCount()) return false;
  FCurrentShape = FCurrentPage->GetShapes(FShapeIndex);
  return true;
}

bool TPersistDoc::FirstEffect() { return NextEffectAt(0); }
bool TPersistDoc::NextEffect() { return NextEffectAt(FEffectIndex + 1); }
// Finds the first effect to report at or after index and leaves FEffectIndex on it, so NextEffect
// goes on behind any that were skipped. For an emptied frame with a TMarc at 0 and a shadow at 1,
// FirstEffect stops at 1 and NextEffect then looks from 2.
bool TPersistDoc::NextEffectAt(int index) {
  const auto* shape = dynamic_cast<const engine::TdtpEffectShape*>(FCurrentShape);
  // A shape that cannot carry effects counts as one without any.
  if (!shape) return false;
  // An emptied frame loses its picture frame, as ClearContent takes it.
  for (FEffectIndex = index; FEffectIndex < shape->GetEffectCount(); ++FEffectIndex) {
    FCurrentEffect = shape->GetEffects(FEffectIndex);
    if (!ReadsAsEmptied() || !dynamic_cast<const album::TMarc*>(FCurrentEffect)) return true;
  }
  return false;
}

// The exact type is compared, so a class derived from TBitmapShape keeps its contents, which a
// dynamic_cast would not ensure. The null test comes first because typeid of a dereferenced null
// pointer throws.
bool TPersistDoc::ReadsAsEmptied() const {
  return EmptyPhotoFrames && FCurrentShape && typeid(*FCurrentShape) == typeid(album::TBitmapShape);
}

bool TPersistDoc::FirstEffectParam() {
  // The data is fetched once for each effect and kept for the Next and Get calls that follow;
  // after a move to another effect this method must run again, or the old effect's parameters
  // would be read.
  FCurrentEffectData = album::getIeffectsData(FCurrentEffect).GetData();
  return NextParamAt(FCurrentEffectData, FEffectParamIndex, 0);
}
bool TPersistDoc::NextEffectParam() {
  return NextParamAt(FCurrentEffectData, FEffectParamIndex, FEffectParamIndex + 1);
}

// A shape has exactly one kind, so there is nothing to search and no cursor to set.
bool TPersistDoc::FirstShapeKind() { return true; }

bool TPersistDoc::FirstPreEffect() { return NextPreEffectAt(0); }
bool TPersistDoc::NextPreEffect() { return NextPreEffectAt(FPreEffectIndex + 1); }
// Only photo frames have pre-effects. Unlike NextEffectAt this skips none, so an emptied frame
// still reports all of its pre-effects.
bool TPersistDoc::NextPreEffectAt(int index) {
  const auto* frame = dynamic_cast<const album::TBitmapShape*>(FCurrentShape);
  if (!frame) return false;
  FPreEffectIndex = index;
  if (FPreEffectIndex >= frame->PreEffectCount()) return false;
  FCurrentPreEffect = frame->GetPreEffect(FPreEffectIndex);
  return true;
}

bool TPersistDoc::FirstPreEffectParam() {
  // As with effects, null data is allowed and simply means that there are no parameters.
  FCurrentPreEffectData = FCurrentPreEffect->GetData();
  return NextParamAt(FCurrentPreEffectData, FPreEffectParamIndex, 0);
}
bool TPersistDoc::NextPreEffectParam() {
  return NextParamAt(FCurrentPreEffectData, FPreEffectParamIndex, FPreEffectParamIndex + 1);
}

// Shared by both parameter walks; cursor is the index member of the walk that calls. Without data
// it stays untouched. Otherwise it is set even when it passes the end: with three names, index 3
// is stored and false is returned.
bool TPersistDoc::NextParamAt(album::TFXData* data, int& cursor, int index) {
  if (!data) return false;
  cursor = index;
  return cursor < static_cast<int>(data->Names().size());
}

// --- queries ---

int32_t TPersistDoc::GetCoverPageCount() {
  int count = 0;
  // IsCover counts as 1 or 0 in the sum. The page cursor is not used, so this can be called in the
  // middle of a walk.
  for (int index = 0; index < FDocument->GetPageCount(); ++index)
    count += FDocument->GetPage(index)->IsCover();
  return count;
}
// Takes its number from the document's GetEditablePageCount, although this class's own method of
// that name raises an error.
int32_t TPersistDoc::GetEditableLogicPageCount() { return FDocument->GetEditablePageCount(); }
// This query, the next one and CloseSource are not available for a live document; a call is
// treated as a programming error and raises EPersistError.
int32_t TPersistDoc::GetEditablePageCount() { throw EPersistError(kAssertion); }
int32_t TPersistDoc::GetVirtualCoverPageCount() { throw EPersistError(kAssertion); }
int32_t TPersistDoc::GetShapeCount() { return FDocument->GetShapeCount(); }
void TPersistDoc::CloseSource() { throw EPersistError(kAssertion); }
// A document in memory has no folder or file to name as its source, so both texts are empty.
std::string TPersistDoc::GetSourceFolder() { return {}; }
std::string TPersistDoc::GetSourceFile() { return {}; }
// A transfer begins without what a failed one before it left.
void TPersistDoc::Open() { DropPendingThumbnails(); }

// --- page thumbnails ---

namespace {

// Every save makes the thumbnails of its pages again: each is written whole under a temporary
// name and renamed into place once the definition is, so that a failed save leaves the old ones
// and none is ever seen half-written, but none is synced, which would make a save of 100 pages
// wait on 200 syncs of files that the next save rebuilds.
std::filesystem::path WriteThumbnail(const platform::TBitmap32& thumbnail,
                                     const std::filesystem::path& file) {
  // The picture is encoded completely in memory first, so an encoder error is raised before any
  // file is created.
  platform::TMemoryStream encoded;
  engine::SaveBitmap32ToJpegStream(thumbnail, encoded, 90);
  const std::vector<uint8_t>& bytes = encoded.Bytes();
  // Returns the path of the temporary file. The caller must remember it, since the file has to be
  // renamed or removed later.
  return platform::WriteScratchTemp(file,
                                    {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace

// Builds the file name shown for a page, with its extension. The first page, if it is a cover,
// gets the cover label alone; a cover further on gets the page label and its plain index. Other
// pages are numbered by the editable pages before them, and a spread with two of these gets both
// numbers.
std::string TPersistDoc::ThumbnailLabel(const album::TDocument& document, int pageIndex) {
  const album::TPage& page = *document.GetPage(pageIndex);
  if (page.IsCover())
    return pageIndex == 0 ? std::string(kCoverLabel) + ".jpg"
                          : std::string(kPageLabel) + " " + IntegerText(pageIndex) + ".jpg";
  // Number of the first page shown on this one. After a cover and a spread with two editable
  // halves it is 1 + 0 + 2 = 3, so a single page that follows is number 3, and a full spread in
  // its place is "3-4".
  int first = 1;
  for (int index = 0; index < pageIndex; ++index) {
    const album::TPage& before = *document.GetPage(index);
    // Covers take no number, so the page after a front cover is still number 1.
    if (before.IsCover()) continue;
    // A spread adds only its editable halves, which may be 0, 1 or 2, while a page that is no
    // spread adds 1 whether or not it is editable.
    first +=
        dynamic_cast<const album::TDoublePage*>(&before) ? before.GetEditableLogicPageCount() : 1;
  }
  const std::string number = std::string(kPageLabel) + " " + IntegerText(first);
  if (!dynamic_cast<const album::TDoublePage*>(&page)) return number + ".jpg";
  // Only spreads get here. With no editable half there is no number to show, and with one the
  // spread is labelled like a single page.
  switch (page.GetEditableLogicPageCount()) {
    case 0:
      return std::string(kNotEditableLabel) + ".jpg";
    case 1:
      return number + ".jpg";
    default:
      return number + "-" + IntegerText(first + 1) + ".jpg";
  }
}

// Writes the thumbnail of the page under the cursor to a temporary file and queues it for
// CommitPageThumbnails. An empty ThumbsDir switches thumbnails off.
void TPersistDoc::StorePageThumbnail() {
  if (ThumbsDir.empty()) return;
  std::error_code error;
  // create_directory makes only the last folder of the path, so its parent must exist already. An
  // existing folder is used as it is.
  if (!std::filesystem::is_directory(ThumbsDir, error) &&
      !std::filesystem::create_directory(ThumbsDir, error))
    throw EPersistError("Imposible crear la carpeta " + ThumbsDir + ": " + error.message());
  const std::string label = ThumbnailLabel(*FDocument, FPageIndex);
  // Has to come before GetThumbnail below, so that the picture shows the page as it is now.
  FCurrentPage->UpdateThumbnail();
  char prefix[16];
  // Page index 7 gives "#007@". The leading "#" makes TPageThumbOrder compare these names as text,
  // and the zeros keep index 10 behind index 9. The buffer has room for any int with the two signs
  // around it.
  std::snprintf(prefix, sizeof prefix, "#%.3d@", FPageIndex);
  const std::filesystem::path file = std::filesystem::path(ThumbsDir) / (prefix + label);
  platform::TBitmap32* thumbnail = FCurrentPage->GetThumbnail();
  if (thumbnail && !thumbnail->Empty()) {
    // Stored as the pair of temporary and final path, the order that CommitPageThumbnails and
    // DropPendingThumbnails expect.
    FPendingThumbnails.emplace_back(WriteThumbnail(*thumbnail, file), file);
  } else {
    // A page without a picture still gets a file, a small white one, so the folder holds one
    // thumbnail for each page stored.
    platform::TBitmap32 blank;
    blank.SetSize(10, 10);
    blank.Clear(0xFFFFFFFF);
    FPendingThumbnails.emplace_back(WriteThumbnail(blank, file), file);
  }
  // Registers the final name, not the temporary one, although the file only gets that name at the
  // commit.
  AddUsedFile(file.string());
}

// Call this only after the definition itself is in place. The queue is worked off from the back,
// and an entry leaves it only after its rename has succeeded.
void TPersistDoc::CommitPageThumbnails() {
  try {
    for (; !FPendingThumbnails.empty(); FPendingThumbnails.pop_back())
      platform::FileOps().Rename(FPendingThumbnails.back().first, FPendingThumbnails.back().second);
  } catch (...) {
    // The entry that failed is still in the queue, so its temporary file is removed with those not
    // yet tried. Thumbnails renamed before the failure stay in place.
    DropPendingThumbnails();
    throw;
  }
}

// Removes the temporary files and forgets them. It also runs while an error is being handled, so
// failures to remove are ignored: they must neither hide that error nor stop the removal of the
// remaining files.
void TPersistDoc::DropPendingThumbnails() {
  for (const auto& [temp, target] : FPendingThumbnails) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
  }
  FPendingThumbnails.clear();
}

}  // namespace persist
