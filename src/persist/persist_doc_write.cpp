/*
 * Fills an album document from stored definition values, converting each value and passing it to
 * the object it belongs to. The Begin methods select the current page, logical page, shape, effect
 * or pre-effect, and the setters then act on whatever is current. Order therefore matters:
 * document first, then page, then shape, then that shape's values, with its size set before its
 * effects and before EndText. Unknown classes, pictures that fail to load and effects without
 * parameters end in EPersistError, while some absent optional items are skipped silently.
 */
#include <filesystem>

#include "album/calendar/calendar_shape.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/effects/effects_data.h"
#include "album/effects/effects_manager.h"
#include "album/effects/fx_data.h"
#include "album/effects/pre_effect.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "foundation/util/util.h"
#include "persist/definition_text.h"
#include "persist/persist_doc.h"
#include "persist/persist_error.h"
#include "persist/text_line_box.h"
#include "platform/color.h"
#include "platform/number_text.h"

namespace persist {
namespace {

using namespace definition_text;

constexpr const char* kOpenImageError =
    "Error al intentar abrir la imágen \"%s\". Es posible que la imágen esté corrupta o haya "
    "desaparecido";

// Puts name in place of the two characters "%s". The text must keep that marker: without it find
// returns npos and replace throws std::out_of_range. The name is inserted as it stands, so percent
// signs inside it have no effect.
std::string OpenImageError(const std::string& name) {
  std::string text = kOpenImageError;
  text.replace(text.find("%s"), 2, name);
  return text;
}

// False for an empty name, a missing file and a directory. The error_code overload reports a
// failed lookup as false instead of throwing, so callers can use this as a plain test.
bool FileExists(const std::string& name) {
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(name, error);
}

// Runs step; any failure becomes the picture error of name.
template <typename Step>
void AsPictureError(const std::string& name, Step step) {
  // Only exceptions derived from std::exception are converted, and their own text is dropped in
  // favour of the picture message. SetImageFile does not use this helper because it keeps the
  // cause.
  try {
    step();
  } catch (const std::exception&) {
    throw EPersistError(OpenImageError(name));
  }
}

// Turns colour text into a number first, then sends it through ColorOfValue, so text colours and
// numeric colours end in the same conversion.
platform::TColor ColorOfText(const TVariantText& value) {
  return ColorOfValue(static_cast<int32_t>(platform::StringToColor(value)));
}

// Sets or clears one style bit and keeps the others. With bit 2 the mask is 4: style 1 becomes 5
// when value is true, and style 5 goes back to 1 when it is false.
engine::TFontStyles WithBit(engine::TFontStyles style, int bit, bool value) {
  const engine::TFontStyles mask = static_cast<engine::TFontStyles>(1u << bit);
  return value ? (style | mask) : (style & ~mask);
}

}  // namespace

// A save that failed before its commit leaves the old thumbnails and no temporary files.
TPersistDoc::~TPersistDoc() { DropPendingThumbnails(); }

// --- document ---

void TPersistDoc::SetDefaultFont(const TDefaultFont& font) {
  // Starts from the document's present default style, so whatever the stored font does not carry
  // keeps its value when the whole style is set again.
  album::TDefaultTextStyle style = FDocument->DefaultTextStyle();
  style.FontName = font.Name;
  style.FontSize = font.Size;
  style.Style = static_cast<uint32_t>(font.Style);
  style.Color = static_cast<uint32_t>(font.Color);
  style.Alignment = font.Alignment;
  style.WordWrap = font.AutoWordWrap;
  FDocument->SetDefaultTextStyle(style);
}
void TPersistDoc::SetFixedBitmapShapes(bool value) { FDocument->SetFixedBitmapShapes(value); }
void TPersistDoc::SetSemitranspMargins(bool value) { FDocument->SetSemiTranspMargins(value); }
void TPersistDoc::SetLowResolution(float value) { FDocument->SetLowResolutionRatio(value); }
void TPersistDoc::SetBadResolution(float value) { FDocument->SetBadResolutionRatio(value); }
void TPersistDoc::SetAlertMargins(bool value) { FDocument->Alerts().Margins = value; }
void TPersistDoc::SetAlertMiddle(bool value) { FDocument->Alerts().Middle = value; }
void TPersistDoc::SetFreeTypo(bool value) { FDocument->SetFreeTypo(value); }
void TPersistDoc::SetPageNumberPosition(uint8_t value) { FDocument->SetShowPageNumbers(value); }
void TPersistDoc::SetPageBarcode(const TPageBarcode& box) {
  // The record is read, changed and set back as a whole, which preserves any part of it that the
  // stored box does not supply.
  album::TBarcodeRecord record = FDocument->PageBarcode();
  record.Visible = box.Visible;
  record.Left = box.Left;
  record.Top = box.Top;
  record.Width = box.Width;
  record.Height = box.Height;
  FDocument->SetPageBarcode(record);
}
void TPersistDoc::SetName(const std::string& value) { FDocument->SetDefName(value); }
void TPersistDoc::SetDescription(const std::string& value) { FDocument->SetDescription(value); }
void TPersistDoc::SetDate(const std::string& value) { FDocument->SetDateText(value); }
void TPersistDoc::SetTime(const std::string& value) { FDocument->SetTimeText(value); }
// The flag arrives as text; false is the fallback handed to FlagOr, as in the other FlagOr setters
// here.
void TPersistDoc::SetIsTemplate(const std::string& value) {
  FDocument->SetIsTemplate(FlagOr(value, false));
}
void TPersistDoc::SetMaxImages(const std::string& value) {
  FDocument->SetPhotoFrameCount(platform::ParseInt(value));
}
void TPersistDoc::SetDocumentExtraText(const std::string& value) { FDocument->SetExtraText(value); }
// Goes to the document's default. The width of the current page itself is set by SetPageWidth, and
// the height and margins are split between document and page in the same way.
void TPersistDoc::SetWidth(const std::string& value) {
  FDocument->SetDefaultPageWidth(ParseSingle(value));
}
void TPersistDoc::SetHeight(const std::string& value) {
  FDocument->SetDefaultPageHeight(ParseSingle(value));
}
void TPersistDoc::SetDpi(const std::string& value) {
  FDocument->Resolution().SetValue(ParseSingle(value));
}
void TPersistDoc::SetMarginLeft(const std::string& value) {
  FDocument->SetDefaultMarginLeft(ParseSingle(value));
}
void TPersistDoc::SetMarginRight(const std::string& value) {
  FDocument->SetDefaultMarginRight(ParseSingle(value));
}
void TPersistDoc::SetMarginTop(const std::string& value) {
  FDocument->SetDefaultMarginTop(ParseSingle(value));
}
void TPersistDoc::SetMarginBottom(const std::string& value) {
  FDocument->SetDefaultMarginBottom(ParseSingle(value));
}

// --- page and logical page ---

void TPersistDoc::SetPageExtraText(const std::string& value) { FCurrentPage->SetExtraText(value); }
void TPersistDoc::SetPageName(const std::string& value) { FCurrentPage->SetName(value); }
void TPersistDoc::SetPageWidth(const std::string& value) {
  FCurrentPage->SetPageWidth(ParseSingle(value));
}
void TPersistDoc::SetPageHeight(const std::string& value) {
  FCurrentPage->SetPageHeight(ParseSingle(value));
}
// Changes the resolution object of the current page; SetDpi does the same for the document's.
void TPersistDoc::SetPageDpi(const std::string& value) {
  FCurrentPage->GetResolution().SetValue(ParseSingle(value));
}
void TPersistDoc::SetAutomaticActive(bool value) { FCurrentPage->SetAutomaticActive(value); }
void TPersistDoc::SetTemplateShiftActive(bool value) {
  FCurrentPage->SetTemplateShiftActive(value);
}
void TPersistDoc::SetDoubleBackground(bool value) {
  // The split background applies only to a double page that is not a cover. On another page class
  // the cast gives null and the stored value is ignored without an error.
  auto* spread = dynamic_cast<album::TDoublePage*>(FCurrentPage);
  if (spread && !spread->IsCover()) spread->SetSplitBackground(value);
}
void TPersistDoc::SetPageMarginBottom(const std::string& value) {
  FCurrentPage->SetMarginBottom(ParseSingle(value));
}
void TPersistDoc::SetPageMarginTop(const std::string& value) {
  FCurrentPage->SetMarginTop(ParseSingle(value));
}
void TPersistDoc::SetPageMarginLeft(const std::string& value) {
  FCurrentPage->SetMarginLeft(ParseSingle(value));
}
void TPersistDoc::SetPageMarginRight(const std::string& value) {
  FCurrentPage->SetMarginRight(ParseSingle(value));
}
// An empty or missing file name leaves the page background as it was and raises no error, so a
// definition without a background picture still loads.
void TPersistDoc::SetBackgroundFile(const std::string& name) {
  if (FileExists(name)) FCurrentPage->Background().LoadFromFile(name);
}
// A stored logical page past those of the page has nothing to fill and is left out.
void TPersistDoc::SetLogicPageEditable(bool value) {
  if (FCurrentLogicPage) FCurrentLogicPage->SetEditable(value);
}
void TPersistDoc::SetLogicPageVirtualCover(bool value) {
  if (FCurrentLogicPage) FCurrentLogicPage->SetVirtualCover(value);
}

// --- shape, common ---

void TPersistDoc::SetShapeX(const std::string& value) {
  FCurrentShape->SetDocLeft(ParseSingle(value));
}
void TPersistDoc::SetShapeY(const std::string& value) {
  FCurrentShape->SetBoundsTop(ParseSingle(value));
}
// Keeps the width as stored in FStoredWidth before FitToTemplate may shrink the shape, because
// EndText needs the unshrunk value. The shape's left position should already be set, since the fit
// compares its right edge with the logical page.
void TPersistDoc::SetShapeWidth(const std::string& value) {
  FStoredWidth = ParseSingle(value);
  FCurrentShape->SetDocWidth(FStoredWidth);
  FitToTemplate(0);
}
// Same as the width, for side 1: the stored height is kept for EndText, and the top position has
// to be in place before the bottom edge is compared.
void TPersistDoc::SetShapeHeight(const std::string& value) {
  FStoredHeight = ParseSingle(value);
  FCurrentShape->SetDocHeight(FStoredHeight);
  FitToTemplate(1);
}

// While a template is applied, a shape reaching past its logical page on the shifted side
// loses the shift once.
void TPersistDoc::FitToTemplate(int side) {
  // Side 0 is the width and side 1 the height. Only the side that the template shifts is handled,
  // so at most one of the two size setters makes a correction.
  if (Kind != kApplyTemplate || TemplateShiftSide != side) return;
  const int index = FCurrentPage->LogicPageOfShape(*FCurrentShape, 1);
  // A shape that lies on no logical page has no edge to be compared with and keeps its stored
  // size.
  if (index < 0 || index >= FCurrentPage->GetLogicPagesCnt()) return;
  const album::TLogicPage& logicPage = FCurrentPage->GetLogicPage(index);
  // Example: a logical page with left 0 and width 200, a shape with left 150 and width 60, and a
  // shift of 10. The right edge 210 passes 200, so the width becomes 50 and the edge lands on 200.
  // A shape ending exactly at 200 is not changed.
  if (side == 0 && FCurrentShape->GetDocRight() > logicPage.Left() + logicPage.Width())
    FCurrentShape->SetDocWidth(FCurrentShape->DocWidth() - TemplateShiftAmount);
  if (side == 1 && FCurrentShape->GetDocBottom() > logicPage.Top() + logicPage.Height())
    FCurrentShape->SetDocHeight(FCurrentShape->DocHeight() - TemplateShiftAmount);
}

void TPersistDoc::SetShapeAngle(const std::string& value) {
  FCurrentShape->SetDocAngle(ParseSingle(value));
}
void TPersistDoc::SetShapeAlpha(const std::string& value) {
  FCurrentShape->SetMasterAlpha(platform::ParseInt(value));
}
// Reached through TISharedUtility instead of a cast to one shape class, so the setter is not tied
// to photo frames or text. The content, print and shadow flags take the same route.
void TPersistDoc::SetFixedParams(const std::string& value) {
  album::TISharedUtility::GetShared(*FCurrentShape).SetFixedParams(FlagOr(value, false));
}
void TPersistDoc::SetFixedContent(const std::string& value) {
  album::TISharedUtility::GetShared(*FCurrentShape).SetFixedContent(FlagOr(value, false));
}
void TPersistDoc::SetAlwaysPrint(const std::string& value) {
  album::TISharedUtility::GetShared(*FCurrentShape).SetAlwaysPrint(FlagOr(value, false));
}
void TPersistDoc::SetFlipped(const std::string& value) {
  FCurrentShape->SetFlipped(FlagOr(value, false));
}
void TPersistDoc::SetMirrored(const std::string& value) {
  FCurrentShape->SetMirrored(FlagOr(value, false));
}
void TPersistDoc::SetRotateHistoric(const std::string& value) {
  // Replays the stored rotations one at a time in their stored order, each acting on the result of
  // the one before. An empty list of steps leaves the frame as it is.
  album::TBitmapShape& frame = CurrentFrame();
  for (const std::string& step : album::TBitmapShape::SplitHistoric(value))
    frame.RotateStep(platform::ParseInt(step));
}

// --- photo frame and background ---

void TPersistDoc::SetVarDocWidth(const std::string& value) {
  CurrentFrame().SetVarDocWidth(FlagOr(value, false));
}
void TPersistDoc::SetStretch(const std::string& value) {
  CurrentFrame().SetStretchShape(FlagOr(value, false));
}
void TPersistDoc::SetWidthProp(const std::string& value) {
  CurrentFrame().SetAmpProp(platform::ParseInt(value));
}
void TPersistDoc::SetHeightProp(const std::string& value) {
  CurrentFrame().SetAlcProp(platform::ParseInt(value));
}
void TPersistDoc::SetInitX(const std::string& value) {
  CurrentFrame().SetInitX(ParseSingle(value));
}
void TPersistDoc::SetInitY(const std::string& value) {
  CurrentFrame().SetInitY(ParseSingle(value));
}
// The stored number is handed on as a percentage, without scaling.
void TPersistDoc::SetZoom(const std::string& value) {
  CurrentFrame().SetZoomPercent(ParseSingle(value));
}
// Source width and height arrive separately but are set as a pair, so each setter passes back the
// other side as the frame reports it. From 0 by 0, a width of 1200 gives 1200 by 0, and a height
// of 800 then gives 1200 by 800. Either order works.
void TPersistDoc::SetWidthSrc(const std::string& value) {
  album::TBitmapShape& frame = CurrentFrame();
  frame.SetSrcDimensions(ParseSingle(value), frame.SrcHeight());
}
void TPersistDoc::SetHeightSrc(const std::string& value) {
  album::TBitmapShape& frame = CurrentFrame();
  frame.SetSrcDimensions(frame.SrcWidth(), ParseSingle(value));
}
// Uses ParseFlag, which is given no fallback here, unlike the FlagOr setters around it.
void TPersistDoc::SetStretchContent(const std::string& value) {
  CurrentFrame().SetStretchContent(ParseFlag(value));
}
void TPersistDoc::SetPreserveAspect(const std::string& value) {
  CurrentFrame().SetPreserveAspect(FlagOr(value, false));
}
void TPersistDoc::SetRotate(const std::string& value) {
  CurrentFrame().RotateByType(foundation::TUtil::StrToRateAngle(value));
}
void TPersistDoc::SetIsResource(const std::string& value) {
  CurrentFrame().SetIsResource(FlagOr(value, false));
}
void TPersistDoc::SetEmpty(const std::string& value) {
  CurrentAs<album::TBackGround>().SetEmpty(ParseFlag(value));
}
void TPersistDoc::SetBackColor(const std::string& value) {
  album::TBackGround& background = CurrentAs<album::TBackGround>();
  // A colour counts only for a background that is neither marked empty nor showing a picture.
  // SetEmpty and the file name must therefore be applied before this setter, or the test sees the
  // wrong state.
  if (background.GetEmpty() || !background.GetFileName().empty()) return;
  background.SetBackColor(platform::ColorToColor32(ColorOfText(value)));
}

void TPersistDoc::SetImageFile(const std::string& name) {
  album::TBitmapShape& frame = CurrentFrame();
  try {
    frame.SetFileName(name);
  } catch (const std::exception& failure) {
    // Keeps the cause in front of the picture message, joined by " / ". The inner parentheses
    // matter: they build a std::string first, since what() and the literal are both plain
    // character pointers and cannot be added.
    throw EPersistError(failure.what() + (" / " + OpenImageError(name)));
  }
  // When the frame ends up with a file name other than the one requested, the document is asked
  // for the source name of the requested file and the frame keeps that as well.
  if (frame.FileName() != name) frame.SetFileNameSrc(FDocument->SourceNameOf(name));
}
void TPersistDoc::SetMaskFile(const std::string& name) {
  // There are three outcomes: an existing file is added as the mask, with a failure turned into
  // the picture error; a name without a file is refused with an error; an empty name means no mask
  // and does nothing.
  if (FileExists(name)) return AsPictureError(name, [&] { CurrentFrame().AddMskForma(name); });
  if (!name.empty()) throw EPersistError("Mascara:No existe " + name);
}
// Unlike a mask, a frame file that is missing is skipped without an error.
void TPersistDoc::SetFrameFile(const std::string& name) {
  if (FileExists(name)) AsPictureError(name, [&] { CurrentFrame().AddMskMarc(name); });
}

// --- calendar ---

void TPersistDoc::SetYear(int32_t value) { CurrentAs<album::TCalendarShape>().SetYear(value); }
void TPersistDoc::SetMonth(int32_t value) { CurrentAs<album::TCalendarShape>().SetMonth(value); }
void TPersistDoc::SetShowWeeks(bool value) {
  CurrentAs<album::TCalendarShape>().SetShowWeeks(value);
}
void TPersistDoc::SetShowYear(bool value) {
  CurrentAs<album::TCalendarShape>().SetShowYearInLabel(value);
}
void TPersistDoc::SetShowMonth(bool value) {
  CurrentAs<album::TCalendarShape>().SetShowMonthInLabel(value);
}
void TPersistDoc::SetDaysNames(const std::string& value) {
  CurrentAs<album::TCalendarShape>().SetDayNames(value);
}
void TPersistDoc::SetDaysMonth(const std::string& value) {
  CurrentAs<album::TCalendarShape>().SetMonthNames(value);
}
void TPersistDoc::SetEventDayList(const std::string& value) {
  CurrentAs<album::TCalendarShape>().SetEventsText(value);
}
// The stored number is taken as a TNumPos as it stands, so the numbering of that type is part of
// the stored format and must not be reordered.
void TPersistDoc::SetDayPos(int32_t value) {
  CurrentAs<album::TCalendarShape>().SetPosNum(static_cast<album::TNumPos>(value));
}
void TPersistDoc::SetShowFrame(bool value) {
  CurrentAs<album::TCalendarShape>().SetShowCaselles(value);
}
// Calendar colours arrive as numbers and so go straight to ColorOfValue, without the text step of
// ColorOfText.
void TPersistDoc::SetHeaderColor(int32_t value) {
  CurrentAs<album::TCalendarShape>().SetCaptionColor(ColorOfValue(value));
}
void TPersistDoc::SetHeaderFontColor(int32_t value) {
  CurrentAs<album::TCalendarShape>().SetCaptionTextColor(ColorOfValue(value));
}

// --- clipart and vector shape ---

void TPersistDoc::SetClipartFile(const std::string& name) {
  CurrentAs<album::TClipartShape>().SetFileName(name);
}
// A clipart shape is handled as a TBitmapShape here too, so its source size can go through the
// photo frame setters, including their way of keeping the other side.
void TPersistDoc::SetClipartWidthSrc(const std::string& value) { SetWidthSrc(value); }
void TPersistDoc::SetClipartHeightSrc(const std::string& value) { SetHeightSrc(value); }

// Reads the same angle text as SetRotate, but stores the result as a single byte on the shape
// instead of rotating a frame.
void TPersistDoc::SetFormaRotate(const std::string& value) {
  CurrentAs<album::TFormaShape>().SetRotate(
      static_cast<uint8_t>(foundation::TUtil::StrToRateAngle(value)));
}
void TPersistDoc::SetFormaFile(const std::string& name) {
  CurrentAs<album::TFormaShape>().SetFileName(name);
}
void TPersistDoc::SetOverrideBrush(bool value) {
  CurrentAs<album::TFormaShape>().SetOverrideBrush(value);
}
void TPersistDoc::SetOverridePen(bool value) {
  CurrentAs<album::TFormaShape>().SetOverridePen(value);
}
void TPersistDoc::SetBrushColor(int32_t value) {
  CurrentAs<album::TFormaShape>().SetBrushColor(ColorOfValue(value));
}
void TPersistDoc::SetPenColor(int32_t value) {
  CurrentAs<album::TFormaShape>().SetPenColor(ColorOfValue(value));
}
void TPersistDoc::SetPenWidth(int32_t value) { CurrentAs<album::TFormaShape>().SetPenWidth(value); }

// --- text line and memo ---

void TPersistDoc::SetTextStyleBit(int bit, bool value) {
  // Works on the text base class so that text lines and memos can share it. The style is read,
  // changed in one bit and written back, which keeps bold, italic and the other bits.
  auto& text = CurrentAs<engine::TdtpTextBaseShape>();
  text.SetFontStyle(WithBit(text.GetFontStyle(), bit, value));
}

void TPersistDoc::SetTextFont(const std::string& value) {
  CurrentAs<album::TTextShape>().SetFontName(value);
}
void TPersistDoc::SetTextColor(const TVariantText& value) {
  CurrentAs<album::TTextShape>().SetFontColor(ColorOfText(value));
}
void TPersistDoc::SetTextBold(bool value) { CurrentAs<album::TTextShape>().SetBold(value); }
void TPersistDoc::SetTextItalic(bool value) { CurrentAs<album::TTextShape>().SetItalic(value); }
void TPersistDoc::SetTextUnderline(bool value) {
  // The result is dropped on purpose: the call is there for the type it demands. SetTextStyleBit
  // accepts any text base shape, so this line is what ties the setter to a text line. Bit 2 is
  // underline and bit 3 strike-out.
  CurrentAs<album::TTextShape>();
  SetTextStyleBit(2, value);
}
void TPersistDoc::SetTextStrikeOut(bool value) {
  CurrentAs<album::TTextShape>();
  SetTextStyleBit(3, value);
}
void TPersistDoc::SetTextAutoSize(bool value) { CurrentAs<album::TTextShape>().SetAutoSize(value); }
// Serves two shape classes, so it tests the type itself instead of using CurrentAs. A memo takes
// the value as its default text, a text line as its source content, and a shape of another class
// ignores it.
void TPersistDoc::SetSourceContent(const std::string& value) {
  if (auto* memo = dynamic_cast<album::TMemoShape*>(FCurrentShape))
    memo->SetDefaultText(value);
  else if (auto* line = dynamic_cast<album::TTextShape*>(FCurrentShape))
    line->SetSrcContent(value);
}
void TPersistDoc::SetTextContent(const std::string& value) {
  CurrentAs<album::TTextShape>().SetText(value);
}
void TPersistDoc::SetTextStyle(int32_t value) {
  CurrentAs<album::TTextShape>().SetTextMode(static_cast<uint8_t>(value));
}
void TPersistDoc::SetCurve(float value) { CurrentAs<album::TTextShape>().SetCurveAngle(value); }
// Only the amplitude of the horizontal wave object changes; SetWaveY does the same on the other
// one.
void TPersistDoc::SetWaveX(float value) {
  CurrentAs<album::TTextShape>().Wavex().SetAmplitude(value);
}
void TPersistDoc::SetWaveY(float value) {
  CurrentAs<album::TTextShape>().Wavey().SetAmplitude(value);
}
void TPersistDoc::SetPoints(const std::string& value) {
  album::TTextShape& line = CurrentAs<album::TTextShape>();
  // Sixteen numbers separated by '@': the first eight are the x and y of the four corners, the
  // last eight those of the saved corners. Corner 1 is numbers 2 and 3, and saved corner 1 is
  // numbers 10 and 11, counting from 0.
  float numbers[16];
  size_t start = 0;
  for (float& number : numbers) {
    const size_t end = value.find('@', start);
    number =
        ParseSingle(end == std::string::npos ? std::string_view(value).substr(start)
                                             : std::string_view(value).substr(start, end - start));
    // When the text runs out, start moves to its end, where substr is still valid and gives an
    // empty piece, so the remaining numbers are parsed from empty text. Anything after the
    // sixteenth number is not read.
    start = end == std::string::npos ? value.size() : end + 1;
  }
  for (int corner = 0; corner < 4; ++corner)
    line.SetCornerPoint(corner, {numbers[corner * 2], numbers[corner * 2 + 1]});
  // The saved corners are gathered and set as one block, while the live corners above are set
  // point by point.
  album::TTextShape::TCorners saved{};
  for (int corner = 0; corner < 4; ++corner)
    saved[corner] = {numbers[8 + corner * 2], numbers[8 + corner * 2 + 1]};
  line.SetSavedCorners(saved);
}

// The text, its style and its waves are in place: the font follows from the stored box.
void TPersistDoc::EndText() {
  // Uses the stored sizes, not the shape's own, because FitToTemplate may have shrunk the shape.
  // BeginShape does not reset them, so both size setters must have run for this shape first.
  // Shapes other than text lines pass through untouched.
  if (auto* line = dynamic_cast<album::TTextShape*>(FCurrentShape))
    RestoreTextLineBox(*line, FStoredWidth, FStoredHeight);
}

void TPersistDoc::SetMemoFont(const std::string& value) {
  CurrentAs<album::TMemoShape>().SetFontName(value);
}
void TPersistDoc::SetMemoColor(const TVariantText& value) {
  CurrentAs<album::TMemoShape>().SetFontColor(ColorOfText(value));
}
// A memo stores its font size directly, whereas a text line gets its font from the stored box in
// EndText.
void TPersistDoc::SetMemoSize(float value) { CurrentAs<album::TMemoShape>().SetFontSizePt(value); }
void TPersistDoc::SetJustify(int32_t value) {
  CurrentAs<album::TMemoShape>().SetAlignment(static_cast<uint8_t>(value));
}
void TPersistDoc::SetMemoBold(bool value) { CurrentAs<album::TMemoShape>().SetBold(value); }
void TPersistDoc::SetMemoItalic(bool value) { CurrentAs<album::TMemoShape>().SetItalic(value); }
void TPersistDoc::SetMemoUnderline(bool value) {
  // Called only for the type it demands, as in SetTextUnderline: without it the shared bit setter
  // would also accept a text line.
  CurrentAs<album::TMemoShape>();
  SetTextStyleBit(2, value);
}
void TPersistDoc::SetMemoStrikeOut(bool value) {
  CurrentAs<album::TMemoShape>();
  SetTextStyleBit(3, value);
}
void TPersistDoc::SetOldStyle(bool value) { CurrentAs<album::TMemoShape>().SetOldStyle(value); }
void TPersistDoc::SetAutoWrap(bool value) { CurrentAs<album::TMemoShape>().SetWordWrap(value); }
void TPersistDoc::SetVAlign(uint8_t value) { CurrentAs<album::TMemoShape>().SetVertAlign(value); }
void TPersistDoc::SetMemoContent(const std::string& value) {
  CurrentAs<album::TMemoShape>().SetText(value);
}
void TPersistDoc::SetColorBack(int32_t value) {
  CurrentAs<album::TMemoShape>().SetColorFons(ColorOfValue(value));
}
void TPersistDoc::SetTransparentBack(int32_t value) {
  CurrentAs<album::TMemoShape>().SetFonsTransparent(value);
}
// The memo's counterpart of SetVarDocWidth, which reaches photo frames only.
void TPersistDoc::SetMemoVarDocWidth(const std::string& value) {
  CurrentAs<album::TMemoShape>().SetVarDocwidth(FlagOr(value, false));
}
void TPersistDoc::SetUseInAutomatic(bool value) {
  CurrentAs<album::TMemoShape>().SetUseInAutoMatic(value);
}

// --- speech bubble ---

void TPersistDoc::SetBubbleBackColor(int32_t value) {
  CurrentAs<album::TBubbleShape>().SetFillColor(ColorOfValue(value));
}
void TPersistDoc::SetOutlineColor(int32_t value) {
  CurrentAs<album::TBubbleShape>().SetOutlineColor(ColorOfValue(value));
}
void TPersistDoc::SetAnchorX(float value) { CurrentAs<album::TBubbleShape>().SetAnchorX(value); }
void TPersistDoc::SetAnchorY(float value) { CurrentAs<album::TBubbleShape>().SetAnchorY(value); }
void TPersistDoc::SetBubbleFont(const std::string& value) {
  CurrentAs<album::TBubbleShape>().SetFontName(value);
}
// The font colour comes as text and needs ColorOfText, while the bubble's fill and outline colours
// come as numbers.
void TPersistDoc::SetBubbleColor(const TVariantText& value) {
  CurrentAs<album::TBubbleShape>().SetFontColor(ColorOfText(value));
}
void TPersistDoc::SetBubbleSize(float value) {
  CurrentAs<album::TBubbleShape>().SetFontSize(value);
}
void TPersistDoc::SetBubbleBold(bool value) { CurrentAs<album::TBubbleShape>().SetBold(value); }
void TPersistDoc::SetBubbleItalic(bool value) { CurrentAs<album::TBubbleShape>().SetItalic(value); }
void TPersistDoc::SetBubbleUnderline(bool value) {
  // Does the same read, change and write back as SetTextStyleBit, but through the bubble's own
  // style methods, so the bubble's other style bits survive.
  album::TBubbleShape& bubble = CurrentAs<album::TBubbleShape>();
  bubble.SetFontStyle(WithBit(bubble.GetFontStyle(), 2, value));
}
void TPersistDoc::SetBubbleStrikeOut(bool value) {
  album::TBubbleShape& bubble = CurrentAs<album::TBubbleShape>();
  bubble.SetFontStyle(WithBit(bubble.GetFontStyle(), 3, value));
}
void TPersistDoc::SetBubbleContent(const std::string& value) {
  CurrentAs<album::TBubbleShape>().SetText(value);
}

// --- effects and pre-effects ---

// Only the parameter object's declared properties can be set; any other name is refused.
void TPersistDoc::AddEffectParam(const std::string& name, const TVariantText& value) {
  // Needs BeginEffectParam to have run for the current effect, since that is where the parameter
  // object is fetched and checked for null.
  FCurrentEffectData->SetProperty(name, value);
}
// The pre-effect counterpart, which depends on BeginPreEffectParam in the same way. The two
// parameter objects are held separately, so one does not disturb the other.
void TPersistDoc::AddPreEffectParam(const std::string& name, const TVariantText& value) {
  FCurrentPreEffectData->SetProperty(name, value);
}
// Acts on the current shape and not on the current effect, so it does not need BeginEffect.
void TPersistDoc::SetShadowEnabled(const std::string& value) {
  album::TISharedUtility::GetShared(*FCurrentShape).SetShadowEnabled(FlagOr(value, false));
}

bool TPersistDoc::BeginEffect(const TEffectClass& effectClass) {
  auto& shape = CurrentAs<engine::TdtpEffectShape>();
  FCurrentEffect = nullptr;
  // Looks for an effect of the same class already on the shape and stops at the first match.
  // Stored parameters then change that effect, and a second one of the same class is not stacked
  // on top.
  for (int index = 0; index < shape.GetEffectCount() && !FCurrentEffect; ++index)
    if (shape.GetEffects(index)->ClassName() == effectClass.ClassName)
      FCurrentEffect = shape.GetEffects(index);
  if (!FCurrentEffect) {
    // The new effect is handed to the shape and then fetched back by the index returned, so
    // FCurrentEffect points at the one the shape holds.
    const int index = album::TEffectsManager::AddEffectToShape(shape, effectClass.Create());
    FCurrentEffect = shape.GetEffects(index);
  }
  // Tells the caller whether the shape has an area. The effect has been found or added by then
  // even when the answer is false, and the answer is meaningful only once width and height are
  // set.
  return shape.DocWidth() != 0 && shape.DocHeight() != 0;
}
void TPersistDoc::BeginEffectParam() {
  // BeginEffect must have chosen the effect before this. An effect without a parameter object is
  // an error here, so AddEffectParam can use the pointer without testing it.
  FCurrentEffectData = album::getIeffectsData(FCurrentEffect).GetData();
  if (!FCurrentEffectData)
    throw EPersistError(std::string("No parameters: ") + FCurrentEffect->ClassName());
}

void TPersistDoc::BeginPreEffect(const TEffectClass* preEffectClass) {
  album::TBitmapShape& frame = CurrentFrame();
  // A frame without width or height is refused with an exception, while BeginEffect only reports
  // it through its result. The frame's size must therefore be set before its pre-effects.
  if (frame.DocWidth() == 0 || frame.DocHeight() == 0) throw EPersistError("zero dim");
  // The stored class serves only as a name to find the album's own pre-effect class. A null
  // argument and a name the album does not know both give null and end in the same error.
  const album::TPreEffectClass* made =
      preEffectClass ? album::PreEffectClassByName(preEffectClass->ClassName) : nullptr;
  if (!made) throw EPersistError("AppendPreEffects:clase=nil");
  // A pre-effect already on the frame is reused, and a new one is added only when none is found,
  // as with effects.
  FCurrentPreEffect = frame.FindPreEffect(made->Name);
  if (!FCurrentPreEffect)
    FCurrentPreEffect = frame.GetPreEffect(frame.AddPreEffect(made->Create()));
}
void TPersistDoc::BeginPreEffectParam() {
  FCurrentPreEffectData = FCurrentPreEffect->GetData();
  if (!FCurrentPreEffectData)
    throw EPersistError(std::string("No parameters: ") + FCurrentPreEffect->ClassName());
}

// --- structure ---

void TPersistDoc::BeginDocument() {
  // A document that is already set is filled as it is. Otherwise one is created here: FOwnDocument
  // owns it and FDocument is only a view of it, valid for as long as that owner keeps the object.
  if (FDocument) return;
  FOwnDocument = std::make_unique<album::TDocument>();
  FDocument = FOwnDocument.get();
}

void TPersistDoc::BeginPage(const TPageClass* pageClass, bool& abort) {
  // This implementation does not ask to abort: the flag is cleared at once, and an unknown page
  // class is reported by throwing.
  abort = false;
  if (!pageClass) throw EPersistError("Clase de página desconocida");
  const int index = FDocument->AddPage(pageClass->Create());
  FCurrentPage = FDocument->GetPage(index);
}

// Starts at -1 because BeginLogicPage increments before use, so the first stored logical page gets
// index 0. It must run again for each page, or counting would go on from the previous one.
void TPersistDoc::BeginLogicPages() { FLogicPageIndex = -1; }

void TPersistDoc::BeginLogicPage() {
  // On a page with two logical pages, successive calls select 0 and 1, and a third gives null,
  // which the logical page setters test for.
  ++FLogicPageIndex;
  FCurrentLogicPage = FLogicPageIndex < FCurrentPage->GetLogicPagesCnt()
                          ? &FCurrentPage->GetLogicPage(FLogicPageIndex)
                          : nullptr;
}

// Restarts the backgrounds for this page, so that its first stored background fills background 0.
void TPersistDoc::BeginShapes() { FBackgroundIndex = 0; }

void TPersistDoc::BeginShape(const TShapeClass* shapeClass) {
  if (!shapeClass) throw EPersistError("Clase de forma desconocida");
  int index = 0;
  // Backgrounds are not created: the page already has them, and the stored ones fill them in turn.
  if (std::string(shapeClass->Name) == album::TBackGround::kClassName) {
    const int count = FCurrentPage->GetBackgroundCount();
    index = FBackgroundIndex;
    // Wraps round after the last one: with two backgrounds, three stored entries go to 0, 1 and 0,
    // so the third overwrites the first. The page must have at least one background, as count is
    // the divisor.
    FBackgroundIndex = (FBackgroundIndex + 1) % count;
  } else {
    // The position is asked of the page after the shape is added, so nothing here relies on new
    // shapes going to the end.
    index = FCurrentPage->IndexOfShape(NewShape(*shapeClass));
  }
  FCurrentShape = FCurrentPage->GetShapes(index);
  // Collects plain pointers for the caller, while the shapes stay with the page. Backgrounds are
  // included although they were not created here, and one that is filled twice appears twice.
  if (CollectShapes) CreatedShapes.push_back(FCurrentShape);
}

engine::TdtpShape* TPersistDoc::NewShape(const TShapeClass& shapeClass) {
  std::unique_ptr<engine::TdtpShape> made = shapeClass.Create();
  // The plain pointer is taken before the move below, which leaves made empty.
  engine::TdtpShape* shape = made.get();
  // Connected before the shape is added, so that a picture message raised while adding it can
  // already reach the page.
  ConnectPictureEvents(*shape);
  try {
    FCurrentPage->AddShape(std::move(made));
  } catch (const std::exception& failure) {
    try {
      if (shape->Parent() == FCurrentPage) FCurrentPage->ExtractShape(shape);
    } catch (const std::exception&) {
    }
    throw EPersistError(std::string("appendshape:FPage.shapeadd(s):") + failure.what());
  }
  return shape;
}

void TPersistDoc::ConnectPictureEvents(engine::TdtpShape& shape) {
  // The exact class name is compared, so a class derived from these two is not connected. The test
  // also justifies the static_cast below, which does no check of its own.
  const std::string className = shape.ClassName();
  if (className != album::TBitmapShape::kClassName && className != album::TClipartShape::kClassName)
    return;
  auto& frame = static_cast<album::TBitmapShape&>(shape);
  // The handlers capture this page and not the persist object, because FCurrentPage moves on when
  // the next page begins while the shape still belongs to this one. The page must outlive its
  // shapes' handlers.
  album::TPage* page = FCurrentPage;
  frame.OnPictureError = [page](album::TBitmapShape*, const std::string& message) {
    // The page's own handler is looked up when the message arrives, so it may be assigned after
    // loading. Without one the message is dropped.
    if (page->OnPageMessage) page->OnPageMessage(page, message);
  };
  frame.OnMissingImage = [page](album::TBitmapShape* sender, const std::string& file,
                                bool& placeholder) {
    // The placeholder flag is passed by reference, so the page's handler can change the frame's
    // answer. With no handler it keeps the value the frame gave it.
    if (page->OnMissingImage) page->OnMissingImage(sender, file, placeholder);
  };
}

}  // namespace persist
