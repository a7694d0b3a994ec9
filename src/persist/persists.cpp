/*
 * Pumps an album from a reader into a writer, pulling each value with a getter and handing it to
 * the matching setter. Transfer walks document, pages and shapes; AppendShape then takes one shape
 * through common values, kind values, effects and pre-effects. The reader's cursors say what is
 * current, so the nesting of the First and Next loops has to stay as it is. Kind decides how file
 * names are mapped, which texts and effects travel and whether a missing photo is a failure.
 * Failures climb through Prefixed and Suffixed, which add the place, unless OnError forgives them.
 */
#include "persist/persists.h"

#include <algorithm>
#include <filesystem>

#include "album/calendar/calendar_shape.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "persist/definition_text.h"
#include "persist/effect_class_lookup.h"
#include "persist/page_class_facts.h"
#include "persist/persist_error.h"
#include "platform/name_case.h"

namespace persist {
namespace {

using namespace definition_text;

// Runs step; a failure comes back with prefix in front of its message.
template <typename Step>
void Prefixed(const std::string& prefix, Step step) {
  try {
    step();
  } catch (const std::exception& failure) {
    // Nested calls build the path from the inside out: the outer catch runs last and so puts its
    // prefix first. Only the message survives; whatever type was caught leaves as an
    // EPersistError.
    throw EPersistError(prefix + failure.what());
  }
}

// Runs step; a failure comes back with suffix after its message.
template <typename Step>
void Suffixed(const std::string& suffix, Step step) {
  try {
    step();
  } catch (const std::exception& failure) {
    throw EPersistError(failure.what() + suffix);
  }
}

}  // namespace

// --- the whole album and its pages ---

void TPersists::Transfer(IPersistWriter& writer, IPersistReader& reader) {
  // The target is made new before the source is opened, and the document is begun before Begin
  // tells whether there is anything to read. If Begin returns false the document is still ended,
  // without values or pages; an exception skips EndDocument and the thumbnail commit alike.
  writer.NewDocument();
  reader.Open();
  writer.BeginDocument();
  if (reader.Begin()) {
    TransferDocument(writer, reader);
    writer.BeginPages();
    TransferPages(writer, reader);
  }
  writer.EndDocument();
  reader.CommitPageThumbnails();
}

void TPersists::TransferDocument(IPersistWriter& writer, IPersistReader& reader) {
  writer.SetName(reader.GetName());
  writer.SetDefaultFont(reader.GetDefaultFont());
  writer.SetFixedBitmapShapes(reader.GetFixedBitmapShapes());
  writer.SetSemitranspMargins(reader.GetSemitranspMargins());
  writer.SetLowResolution(reader.GetLowResolution());
  writer.SetBadResolution(reader.GetBadResolution());
  writer.SetAlertMargins(reader.GetAlertMargins());
  writer.SetAlertMiddle(reader.GetAlertMiddle());
  writer.SetFreeTypo(reader.GetFreeTypo());
  writer.SetPageNumberPosition(reader.GetPageNumberPosition());
  writer.SetDescription(reader.GetDescription());
  writer.SetDate(reader.GetDate());
  writer.SetTime(reader.GetTime());
  writer.SetMaxImages(reader.GetMaxImages());
  writer.SetIsTemplate(reader.GetIsTemplate());
  writer.SetDocumentExtraText(reader.GetDocumentExtraText());
  writer.SetWidth(reader.GetWidth());
  writer.SetHeight(reader.GetHeight());
  writer.SetDpi(reader.GetDpi());
  writer.SetMarginLeft(reader.GetMarginLeft());
  writer.SetMarginRight(reader.GetMarginRight());
  writer.SetMarginBottom(reader.GetMarginBottom());
  writer.SetMarginTop(reader.GetMarginTop());
}

// The abort flag is tested between pages, so a page in progress is finished. The position grows by
// each page's PageKind rather than by one, because the total counts logic pages: pages of kind 1,
// 2 and 2 are reported at 0, 1 and 3, each before it is copied.
void TPersists::TransferPages(IPersistWriter& writer, IPersistReader& reader) {
  bool abort = false;
  int64_t position = 0;
  for (bool more = reader.FirstPage(); more && !abort; more = reader.NextPage()) {
    if (OnProgress) OnProgress(0, abort, position, reader.GetEditableLogicPageCount());
    TransferPage(writer, reader, abort, true);
    position += TPageClassFacts::PageKind(album::TPage::PageClassByName(reader.GetPageClass()));
  }
}

// With createPage false the values land in the page the writer already has current, and abort
// stays as it was. Properties go before shapes because a writer may need them there: the
// production writer takes the page's dpi for each photo it renders.
void TPersists::TransferPage(IPersistWriter& writer, IPersistReader& reader, bool& abort,
                             bool createPage) {
  if (createPage) writer.BeginPage(album::TPage::PageClassByName(reader.GetPageClass()), abort);
  TransferLogicPages(writer, reader);
  TransferPageProperties(writer, reader);
  reader.StorePageThumbnail();
  writer.BeginShapes();
  TransferShapes(writer, reader);
}

// Moves the reader's page cursor and leaves it on the match. The comparison is exact, and of
// several pages with that name only the first is copied. The abort flag is dropped, as there is no
// further page to stop.
void TPersists::TransferPageByName(const std::string& name, IPersistWriter& writer,
                                   IPersistReader& reader) {
  for (bool more = reader.FirstPage(); more; more = reader.NextPage()) {
    if (reader.GetPageName() != name) continue;
    bool abort = false;
    TransferPage(writer, reader, abort, true);
    return;
  }
}

void TPersists::TransferPageGeometry(IPersistWriter& writer, IPersistReader& reader) {
  reader.FirstPage();
  writer.SetPageWidth(reader.GetPageWidth());
  writer.SetPageHeight(reader.GetPageHeight());
  writer.SetPageMarginLeft(reader.GetPageMarginLeft());
  writer.SetPageMarginRight(reader.GetPageMarginRight());
  writer.SetPageMarginTop(reader.GetPageMarginTop());
  writer.SetPageMarginBottom(reader.GetPageMarginBottom());
}

void TPersists::TransferLogicPages(IPersistWriter& writer, IPersistReader& reader) {
  writer.BeginLogicPages();
  for (bool more = reader.FirstLogicPage(); more; more = reader.NextLogicPage()) {
    writer.BeginLogicPage();
    writer.SetLogicPageEditable(reader.GetLogicPageEditable());
    if (!IsVariant()) writer.SetLogicPageVirtualCover(reader.GetLogicPageVirtualCover());
  }
  writer.EndLogicPages();
}

void TPersists::TransferPageProperties(IPersistWriter& writer, IPersistReader& reader) {
  writer.SetSourceName(reader.GetSourceName());
  writer.SetPageReserved(reader.GetPageReserved());
  writer.SetPageName(reader.GetPageName());
  writer.SetPageExtraText(reader.GetPageExtraText());
  writer.SetPageWidth(reader.GetPageWidth());
  writer.SetPageHeight(reader.GetPageHeight());
  writer.SetPageDpi(reader.GetPageDpi());
  writer.SetAutomaticActive(reader.GetAutomaticActive());
  writer.SetTemplateShiftActive(reader.GetTemplateShiftActive());
  writer.SetPageMarginBottom(reader.GetPageMarginBottom());
  writer.SetPageMarginTop(reader.GetPageMarginTop());
  writer.SetPageMarginLeft(reader.GetPageMarginLeft());
  writer.SetPageMarginRight(reader.GetPageMarginRight());
  writer.SetDoubleBackground(reader.GetDoubleBackground());
  // The writer gets the mapped name, the used-file list the stored one. While reading with
  // ImaSrcDir set, a background missing there maps to an empty name, which is written without an
  // error and not listed.
  const std::string background = reader.GetBackgroundFile();
  const std::string mapped = MapResourceFile(background);
  writer.SetBackgroundFile(mapped);
  if (!mapped.empty()) AddUsedFile(background);
  writer.SetPageClass(reader.GetPageClass());
}

// --- shapes ---

void TPersists::TransferShapes(IPersistWriter& writer, IPersistReader& reader) {
  // Shapes that AppendShape leaves out are counted too, so the number in an error text is the
  // shape's place in the reader's list, starting at 1.
  int number = 1;
  for (bool more = reader.FirstShape(); more; more = reader.NextShape()) {
    if (OnProgress) {
      bool ignored = false;
      OnProgress(1, ignored, number, reader.GetShapeCount());
    }
    Prefixed("AssignShape error " + std::to_string(number) + ":\r\n",
             [&] { AppendShape(writer, reader, true); });
    ++number;
  }
}

// The order matters: the shape is begun, gets its common values, is posted and appended, and only
// then receives kind values and effects. With createShape false the begin and append steps are
// left out, and the values go into the shape the writer already holds.
void TPersists::AppendShape(IPersistWriter& writer, IPersistReader& reader, bool createShape) {
  const std::string className = reader.GetShapeClass();
  if (className == album::TMemoNumPagShape::kClassName ||
      className == album::TBarcodeShape::kClassName)
    return;
  if (!reader.FirstShapeKind())
    throw EPersistError("Documento XML mal formado (falta el tag \"" + className + "\")");
  if (createShape) {
    try {
      writer.BeginShape(album::TPage::ShapeClassByName(className));
    } catch (const std::exception& failure) {
      // A forgiven failure drops the whole shape before any of its values is written; the shape
      // loop goes on with the next one.
      if (Forgiven()) return;
      throw EPersistError(std::string("AppendShape error:") + failure.what());
    }
  }
  TransferCommonProperties(writer, reader, className);
  Prefixed("Postshape error:", [&] { writer.PostShape(); });
  if (createShape) Prefixed("AppendShapeConcrete error:", [&] { writer.AppendShapeConcrete(); });
  AssignKind(writer, reader, className);
  Prefixed("Assigneffects error:", [&] { TransferEffects(writer, reader); });
  Prefixed("AssignPreeffects error:", [&] { TransferPreEffects(writer, reader); });
}

void TPersists::TransferCommonProperties(IPersistWriter& writer, IPersistReader& reader,
                                         const std::string& className) {
  Prefixed("SetShapeClass error:", [&] { writer.SetShapeClass(reader.GetShapeClass()); });
  Prefixed("SetShapepagina error:", [&] { writer.SetShapePage(reader.GetShapePage()); });
  // The only common value changed on the way: it is parsed, shifted and turned back into text, so
  // an x of 10 with an XShift of 25 arrives as 35. A shift of 0 still rewrites the text.
  Prefixed("SetShapeX error:",
           [&] { writer.SetShapeX(SingleText(ParseSingle(reader.GetShapeX()) + XShift)); });
  Prefixed("SetShapeY error:", [&] { writer.SetShapeY(reader.GetShapeY()); });
  Prefixed("SetShapeWidth error:", [&] { writer.SetShapeWidth(reader.GetShapeWidth()); });
  Prefixed("SetShapeheight error:", [&] { writer.SetShapeHeight(reader.GetShapeHeight()); });
  Prefixed("SetShapeAlpha error:", [&] { writer.SetShapeAlpha(reader.GetShapeAlpha()); });
  Prefixed("SetShapeFixedParams error:", [&] { writer.SetFixedParams(reader.GetFixedParams()); });
  Prefixed("SetShapeFixedContent error:",
           [&] { writer.SetFixedContent(reader.GetFixedContent()); });
  Prefixed("SetShapealwaysprint error:", [&] { writer.SetAlwaysPrint(reader.GetAlwaysPrint()); });
  Prefixed("SetShapeFlipped error:", [&] { writer.SetFlipped(reader.GetFlipped()); });
  Prefixed("SetShapeMirrored error:", [&] { writer.SetMirrored(reader.GetMirrored()); });
  Prefixed("SetShapeAngle error:", [&] { writer.SetShapeAngle(reader.GetShapeAngle()); });
  // Copied for these two kinds only, and before AssignKind sets the photo, since the production
  // writer renders from the history at that moment.
  if (className == album::TBitmapShape::kClassName || className == album::TBackGround::kClassName)
    writer.SetRotateHistoric(reader.GetRotateHistoric());
}

// Picks the step by exact class name; at most one runs, and a class missing from the table gets no
// kind values and no error. The two empty prefixes add no text but still turn a failure into an
// EPersistError.
void TPersists::AssignKind(IPersistWriter& writer, IPersistReader& reader,
                           const std::string& className) {
  using Assign = void (TPersists::*)(IPersistWriter&, IPersistReader&);
  struct TKindStep {
    const char* ClassName;
    const char* Prefix;
    Assign Step;
  };
  static constexpr TKindStep kSteps[] = {
      {album::TBitmapShape::kClassName, "AssignBitmapShape error:", &TPersists::AssignBitmapShape},
      {album::TFormaShape::kClassName, "AssignFormaShape error:", &TPersists::AssignFormaShape},
      {album::TBackGround::kClassName, "AssignBackShape error:", &TPersists::AssignBackShape},
      {album::TTextShape::kClassName, "AssigntextShape error:", &TPersists::AssignTextShape},
      {album::TMemoShape::kClassName, "AssignMemoShape error:", &TPersists::AssignMemoShape},
      {album::TBubbleShape::kClassName, "AssignBubbleShape error:", &TPersists::AssignBubbleShape},
      {album::TClipartShape::kClassName, "", &TPersists::AssignClipartShape},
      {album::TCalendarShape::kClassName, "", &TPersists::AssignCalendarShape},
  };
  for (const TKindStep& step : kSteps)
    if (className == step.ClassName)
      return Prefixed(step.Prefix, [&] { (this->*step.Step)(writer, reader); });
}

bool TPersists::Forgiven() const {
  // The flag is cleared before the handler is asked, so a handler that returns without touching it
  // forgives; it has to set the flag to end the transfer.
  bool fail = true;
  if (OnError) {
    fail = false;
    OnError(fail);
  }
  return !fail;
}

// --- kinds ---

void TPersists::AssignBitmapShape(IPersistWriter& writer, IPersistReader& reader) {
  // Crop, zoom and rotation must reach the writer before AssignPhoto. The production writer
  // renders inside SetImageFile from what it has received by then, so a value set later would miss
  // the picture.
  writer.SetWidthProp(reader.GetWidthProp());
  writer.SetHeightProp(reader.GetHeightProp());
  writer.SetPreserveAspect(reader.GetPreserveAspect());
  writer.SetStretch(reader.GetStretch());
  writer.SetVarDocWidth(reader.GetVarDocWidth());
  // With the option on, a set stretchContent becomes "0" when preserveAspect is off; when
  // preserveAspect is on, or the option is off, the stored text passes unchanged.
  const bool clearStretch = ClearStretchContent && !FlagOr(reader.GetPreserveAspect(), false) &&
                            FlagOr(reader.GetStretchContent(), false);
  writer.SetStretchContent(clearStretch ? "0" : reader.GetStretchContent());
  writer.SetIsResource(reader.GetIsResource());
  writer.SetZoom(reader.GetZoom());
  writer.SetRotate(reader.GetRotate());
  writer.SetInitX(reader.GetInitX());
  writer.SetInitY(reader.GetInitY());
  writer.SetWidthSrc(reader.GetWidthSrc());
  writer.SetHeightSrc(reader.GetHeightSrc());

  const std::string photo = reader.GetImageFile();
  AssignPhoto(writer, photo);
  // The number tells what failed and the name which photo it belongs to: #1 is the photo itself in
  // AssignPhoto, #2 its mask, #3 its frame, #4 the reserved value.
  Suffixed(": #2" + photo, [&] { writer.SetMaskFile(MapResourceFile(reader.GetMaskFile())); });
  Suffixed(": #3" + photo, [&] { writer.SetFrameFile(MapResourceFile(reader.GetFrameFile())); });
  Suffixed(": #4" + photo, [&] { writer.SetImageReserved(reader.GetImageReserved()); });
  // The three alpha files are not handed to the writer here, but they go on the used-file list
  // like the mask and the frame.
  for (const std::string& resource :
       {reader.GetMaskFile(), reader.GetFrameFile(), reader.GetAlphaFrameFile(),
        reader.GetAlphaMaskFile(), reader.GetAlphaDoubleMaskFile()})
    AddUsedResource(resource);
  writer.EndShapeKind();
}

// A photo that cannot be found is an error only while reading into a document; otherwise its name
// is written without a look at the disk. The exception thrown here is caught just below, so a
// missing file and a photo the writer refuses take the same path through OnError.
void TPersists::AssignPhoto(IPersistWriter& writer, const std::string& name) {
  try {
    const std::string mapped = MapImageFile(name);
    if (ReadsIntoDocument() && !name.empty() && mapped.empty())
      throw EPersistError("upersist:Archivo " + name + " no encontrado");
    writer.SetImageFile(mapped);
    if (!mapped.empty()) AddUsedFile(name);
  } catch (const std::exception& failure) {
    if (!Forgiven()) throw EPersistError(failure.what() + (": #1" + name));
    // The mapping of the empty name takes the photo's place: the void image's path while reading
    // into a document, an empty name otherwise. A failure of this second call is not caught here.
    writer.SetImageFile(MapImageFile(""));
  }
}

void TPersists::AssignBackShape(IPersistWriter& writer, IPersistReader& reader) {
  // A template background without a picture stops here, so no bitmap value, empty flag or colour
  // of it reaches the writer.
  if (Kind == kApplyTemplate && reader.GetImageFile().empty()) return;
  AssignBitmapShape(writer, reader);
  writer.SetEmpty(reader.GetEmpty());
  writer.SetBackColor(reader.GetBackColor());
}

void TPersists::AssignFormaShape(IPersistWriter& writer, IPersistReader& reader) {
  writer.SetOverrideBrush(reader.GetOverrideBrush());
  writer.SetOverridePen(reader.GetOverridePen());
  writer.SetBrushColor(reader.GetBrushColor());
  writer.SetPenColor(reader.GetPenColor());
  writer.SetPenWidth(reader.GetPenWidth());
  writer.SetFormaRotate(reader.GetFormaRotate());
  // The shape finds its metafile itself (the metafiles folder, then the project store), so the
  // name travels as stored.
  const std::string name = reader.GetFormaFile();
  // A metafile that cannot be used shows only when the setter throws. After a forgiven failure the
  // name is written empty, yet the stored one may still be listed as used.
  try {
    writer.SetFormaFile(name);
  } catch (const std::exception& failure) {
    if (!Forgiven()) throw EPersistError(failure.what() + (": #1" + name));
    writer.SetFormaFile("");
  }
  AddUsedResource(name);
  writer.EndShapeKind();
}

void TPersists::AssignClipartShape(IPersistWriter& writer, IPersistReader& reader) {
  AddUsedResource(reader.GetClipartFile());
  writer.SetClipartReserved(reader.GetClipartReserved());
  writer.SetClipartFile(MapResourceFile(reader.GetClipartFile()));
  writer.SetClipartWidthSrc(reader.GetClipartWidthSrc());
  writer.SetClipartHeightSrc(reader.GetClipartHeightSrc());
  writer.EndShapeKind();
}

void TPersists::AssignCalendarShape(IPersistWriter& writer, IPersistReader& reader) {
  writer.SetYear(reader.GetYear());
  writer.SetMonth(reader.GetMonth());
  writer.SetShowWeeks(reader.GetShowWeeks());
  writer.SetShowYear(reader.GetShowYear());
  writer.SetShowMonth(reader.GetShowMonth());
  writer.SetDaysNames(reader.GetDaysNames());
  writer.SetDaysMonth(reader.GetDaysMonth());
  writer.SetEventDayList(reader.GetEventDayList());
  writer.SetHeaderColor(reader.GetHeaderColor());
  writer.SetHeaderFontColor(reader.GetHeaderFontColor());
  writer.SetDayPos(reader.GetDayPos());
  writer.SetShowFrame(reader.GetShowFrame());
  writer.EndCalendar();
}

// Production may leave the content out, but font, colour and the other values are written all the
// same. The reserved text is set on both sides of EndShapeKind, the source content only after it.
void TPersists::AssignTextShape(IPersistWriter& writer, IPersistReader& reader) {
  if (MustWriteTextContent(reader)) writer.SetTextContent(reader.GetTextContent());
  writer.SetTextFont(reader.GetTextFont());
  writer.SetTextColor(reader.GetTextColor());
  writer.SetTextBold(reader.GetTextBold());
  writer.SetTextItalic(reader.GetTextItalic());
  writer.SetTextUnderline(reader.GetTextUnderline());
  writer.SetTextStrikeOut(reader.GetTextStrikeOut());
  writer.SetTextStyle(reader.GetTextStyle());
  writer.SetCurve(reader.GetCurve());
  writer.SetWaveX(reader.GetWaveX());
  writer.SetWaveY(reader.GetWaveY());
  writer.SetPoints(reader.GetPoints());
  writer.SetTextReserved(reader.GetTextReserved());
  writer.EndShapeKind();
  writer.SetSourceContent(reader.GetSourceContent());
  writer.SetTextReserved(reader.GetTextReserved());
  writer.EndText();
}

// As in AssignTextShape, EndShapeKind splits the values into two groups and EndText ends the
// second, so a new setter has to go on the right side of it.
void TPersists::AssignMemoShape(IPersistWriter& writer, IPersistReader& reader) {
  if (MustWriteTextContent(reader)) writer.SetMemoContent(reader.GetMemoContent());
  writer.SetMemoFont(reader.GetMemoFont());
  writer.SetMemoColor(reader.GetMemoColor());
  writer.SetMemoBold(reader.GetMemoBold());
  writer.SetMemoItalic(reader.GetMemoItalic());
  writer.SetMemoUnderline(reader.GetMemoUnderline());
  writer.SetMemoStrikeOut(reader.GetMemoStrikeOut());
  writer.SetMemoSize(reader.GetMemoSize());
  writer.SetJustify(reader.GetJustify());
  writer.SetImageReserved(reader.GetImageReserved());
  writer.EndShapeKind();
  writer.SetSourceContent(reader.GetSourceContent());
  writer.SetMemoVarDocWidth(reader.GetMemoVarDocWidth());
  writer.SetUseInAutomatic(reader.GetUseInAutomatic());
  writer.SetVAlign(static_cast<uint8_t>(reader.GetVAlign()));
  writer.SetAutoWrap(reader.GetAutoWrap());
  writer.SetColorBack(reader.GetColorBack());
  writer.SetTransparentBack(reader.GetTransparentBack());
  writer.SetOldStyle(reader.GetOldStyle());
  writer.SetMemoReserved(reader.GetMemoReserved());
  writer.EndText();
}

// Unlike text and memo shapes, a bubble writes its content in every kind of transfer, and neither
// EndShapeKind nor EndText follows.
void TPersists::AssignBubbleShape(IPersistWriter& writer, IPersistReader& reader) {
  writer.SetBubbleContent(reader.GetBubbleContent());
  writer.SetBubbleFont(reader.GetBubbleFont());
  writer.SetBubbleColor(reader.GetBubbleColor());
  writer.SetBubbleSize(reader.GetBubbleSize());
  writer.SetBubbleBold(reader.GetBubbleBold());
  writer.SetBubbleItalic(reader.GetBubbleItalic());
  writer.SetBubbleUnderline(reader.GetBubbleUnderline());
  writer.SetBubbleStrikeOut(reader.GetBubbleStrikeOut());
  writer.SetAnchorX(reader.GetAnchorX());
  writer.SetAnchorY(reader.GetAnchorY());
  writer.SetBubbleBackColor(reader.GetBubbleBackColor());
  writer.SetOutlineColor(reader.GetOutlineColor());
  writer.SetBubbleSourceContent(reader.GetBubbleSourceContent());
  writer.SetBubbleReserved(reader.GetBubbleReserved());
}

// In production a text still equal to its source content is left out: source "Title" with current
// "Title" is not written, with current "Anna" it is. Two empty texts are equal as well. A set
// fixedContent or alwaysPrint keeps the text even when it is equal.
bool TPersists::MustWriteTextContent(IPersistReader& reader) const {
  if (Kind != kProduction) return true;
  const std::string kindName = reader.GetShapeKindName();
  std::string current;
  if (kindName == album::TMemoShape::kClassName)
    current = reader.GetMemoContent();
  else if (kindName == album::TTextShape::kClassName)
    current = reader.GetTextContent();
  else
    return true;
  if (reader.GetSourceContent() != current) return true;
  return FlagOr(reader.GetFixedContent(), false) || FlagOr(reader.GetAlwaysPrint(), false);
}

// --- effects ---

void TPersists::TransferEffects(IPersistWriter& writer, IPersistReader& reader) {
  const bool onBackground = reader.GetShapeClass() == album::TBackGround::kClassName;
  for (bool more = reader.FirstEffect(); more; more = reader.NextEffect()) {
    const std::string name = reader.GetEffectClass();
    // The lookup stands outside the try, so an exception from it fails the shape, while one from
    // BeginEffect only ends the effect list. The two skips below go on to the next effect instead.
    const TEffectClass& effectClass = TEffectClassLookup::EffectClassByName(name);
    if ((name == TEffectClassLookup::kVirtualImageClass && IsVariant()) ||
        (name == TEffectClassLookup::kMaskShapeClass && onBackground))
      continue;
    bool taken = false;
    try {
      taken = writer.BeginEffect(effectClass);
    } catch (const std::exception&) {
      // A target that cannot take the effect refuses the rest of the list with it.
    }
    if (!taken) return;
    writer.SetEffectReserved(reader.GetEffectReserved());
    writer.SetEffectName(reader.GetEffectName());
    writer.SetEffectClass(reader.GetEffectClass());
    writer.PostEffect();
    TransferEffectParams(writer, reader);
    if (reader.IsShadowEffect()) writer.SetShadowEnabled(reader.GetShadowEnabled());
  }
}

void TPersists::TransferEffectParams(IPersistWriter& writer, IPersistReader& reader) {
  for (bool more = reader.FirstEffectParam(); more; more = reader.NextEffectParam()) {
    writer.BeginEffectParam();
    const std::string name = reader.GetEffectParamName();
    writer.AddEffectParam(name, reader.GetEffectParamValue(name));
    writer.EndEffectParamValue();
    writer.EndEffectParam();
  }
}

// Here the class lookup is inside the try, so an exception from it ends the list quietly, just as
// a refusal by the writer does. Pre-effects already posted stay.
void TPersists::TransferPreEffects(IPersistWriter& writer, IPersistReader& reader) {
  for (bool more = reader.FirstPreEffect(); more; more = reader.NextPreEffect()) {
    try {
      writer.BeginPreEffect(TEffectClassLookup::PreEffectClassByName(reader.GetPreEffectClass()));
    } catch (const std::exception&) {
      return;  // the target takes no further pre-effect of this shape
    }
    writer.SetPreEffectReserved(reader.GetPreEffectReserved());
    writer.SetPreEffectName(reader.GetPreEffectName());
    writer.SetPreEffectClass(reader.GetPreEffectClass());
    writer.PostPreEffect();
    TransferPreEffectParams(writer, reader);
  }
}

void TPersists::TransferPreEffectParams(IPersistWriter& writer, IPersistReader& reader) {
  for (bool more = reader.FirstPreEffectParam(); more; more = reader.NextPreEffectParam()) {
    writer.BeginPreEffectParam();
    const std::string name = reader.GetPreEffectParamName();
    writer.AddPreEffectParam(name, reader.GetPreEffectParamValue(name));
    writer.EndPreEffectParamValue();
    writer.EndPreEffectParam();
  }
}

// --- file names ---

// Names from a definition are only ever looked up as bare names inside the album's folders.
std::string TPersists::MapImageFile(const std::string& name) const {
  // While reading, an empty name gives the void image, and FirstImageDir is searched before
  // ImaSrcDir. A file in neither gives an empty result, which AssignPhoto turns into an error.
  // With both folders unset the bare name goes back unchecked.
  if (ReadsIntoDocument()) {
    if (name.empty()) return TEffectClassLookup::GetDefVoidImaPath();
    const std::string bare = BareFileName(name);
    if (FirstImageDir.empty() && ImaSrcDir.empty()) return bare;
    for (const std::string* folder : {&FirstImageDir, &ImaSrcDir}) {
      const std::string found = folder->empty() ? "" : FindExistingFile(*folder, bare);
      if (!found.empty()) return found;
    }
    return {};
  }
  // Outside reading, the placeholder picture becomes an empty name in whatever case it is written,
  // so it is not stored as a photo. Other names lose only their folder: photos/Sea.jpg becomes
  // Sea.jpg.
  const std::string bare = BareFileName(name);
  return platform::SameNameNoCase(bare, TEffectClassLookup::kPlaceholderImageName) ? "" : bare;
}

// The disk is consulted only while reading with ImaSrcDir set; there an empty result means the
// file was not found. Otherwise a name that is not empty counts as present.
std::string TPersists::MapResourceFile(const std::string& name) const {
  const std::string bare = BareFileName(name);
  return ReadsIntoDocument() && !ImaSrcDir.empty() ? FindExistingFile(ImaSrcDir, bare) : bare;
}

std::string TPersists::FindExistingFile(const std::string& folder, const std::string& bareName) {
  if (bareName.empty()) return {};
  const std::optional<std::filesystem::path> found = platform::FindFileNoCase(folder, bareName);
  std::error_code error;
  // A folder of that name does not count. The error_code overload does not throw, so a file system
  // error reads as not found.
  return found && std::filesystem::is_regular_file(*found, error) ? found->string() : std::string();
}

// Titles keep the order of first use. Sea.jpg and Sea.png share the title Sea and make one entry,
// but the comparison minds case, so sea.jpg would add another.
void TPersists::AddUsedFile(const std::string& name) const {
  if (!UsedFiles) return;
  const std::string title = FileTitle(name);
  if (title.empty()) return;
  if (std::find(UsedFiles->begin(), UsedFiles->end(), title) == UsedFiles->end())
    UsedFiles->push_back(title);
}

// The mapping serves as a test only; what is listed is the title of the stored name, not of the
// file found.
void TPersists::AddUsedResource(const std::string& name) const {
  if (!MapResourceFile(name).empty()) AddUsedFile(name);
}

}  // namespace persist
