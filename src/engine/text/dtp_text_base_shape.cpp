/*
 * Holds a text with its font properties and lays it out as spans, one for each line. Most setters
 * store the old value for undo and call Relayout, which leads to UpdateTextLayout: BuildSpans cuts
 * and measures the lines, FitBoxToText adjusts the box under auto-size, and PlaceSpans positions
 * the lines in it. Derived kinds change the measuring through the virtual hooks and leave this
 * sequence alone. Positions in spans are one-based and count UTF-16 units, while FWideText and the
 * caret arrays are indexed from zero. Loading fills the fields directly and lays out at the end.
 */
#include "engine/text/dtp_text_base_shape.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

#include "engine/fonts/utf16_text.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_screen_cursors.h"
#include "engine/storage/xml_values.h"
#include "engine/text/dtp_line_edit.h"
#include "engine/text/text_line_cutter.h"
#include "platform/name_case.h"
#include "platform/number_text.h"
#include "platform/timer.h"

namespace engine {

using platform::TFloatPoint;

namespace {

// Font heights are kept in millimetres: 12 points are 12 / 2.835, about 4.23 mm.
constexpr float kPointsPerMm = 72 / 25.4f;

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
// The characters dropped where a wrapped line ends; they belong to no span.
bool IsBreakAfterPiece(char16_t c) { return c == u'\t' || IsLineBreak(c) || c == u' '; }

}  // namespace

TdtpTextBaseShape::TdtpTextBaseShape() { SetCursor(crDtpCrossText); }

TdtpTextBaseShape::~TdtpTextBaseShape() = default;

// --- measuring hooks ---

TdtpTextSpan* TdtpTextBaseShape::AddSpan() {
  // The list owns the span. The returned pointer survives further additions, but not the next
  // FSpans.clear().
  FSpans.push_back(std::make_unique<TdtpTextSpan>(this));
  return FSpans.back().get();
}

float TdtpTextBaseShape::GetLineHeight() const { return GetFontHeight() * 1; }

void TdtpTextBaseShape::Relayout() {
  // The repaint is requested before the layout, while the shape still has its old box.
  Repaint();
  UpdateTextLayout();
  RefreshAll();
  Changed();
}

// --- properties ---

std::string TdtpTextBaseShape::SubText(int32_t charPos, int32_t charCount) const {
  return FromUtf16(SubUnits(charPos, charCount));
}

std::u16string_view TdtpTextBaseShape::SubUnits(int32_t charPos, int32_t charCount) const {
  // Both values are clamped, so any request is valid: in "hello", position 4 with count 10 gives
  // "lo". The returned view points into FWideText and ends with the next StoreText.
  const int32_t first = std::clamp(charPos - 1, 0, TextLength());
  const int32_t count = std::clamp(charCount, 0, TextLength() - first);
  return std::u16string_view(FWideText).substr(static_cast<size_t>(first),
                                               static_cast<size_t>(count));
}

void TdtpTextBaseShape::SetFontName(const std::string& value) {
  if (value == FFontName) return;
  StoreUndo(ckProperty, "FontName", FFontName);
  FFontName = value;
  Relayout();
}

void TdtpTextBaseShape::SetFontHeight(float value) {
  if (value == FFontHeight) return;
  StoreUndoFloat(ckProperty, "FontHeight", FFontHeight);
  FFontHeight = value;
  Relayout();
}

void TdtpTextBaseShape::SetFontStyle(TFontStyles value) {
  if (value == FFontStyle) return;
  StoreUndoFontStyle(ckProperty, "FontStyle", FFontStyle);
  FFontStyle = value;
  Relayout();
}

void TdtpTextBaseShape::SetFontColor(platform::TColor value) {
  if (value == FFontColor) return;
  StoreUndoInteger(ckProperty, "FontColor", static_cast<int>(FFontColor));
  FFontColor = value;
  // A colour does not change any measure, so the layout is left alone.
  Refresh();
  Changed();
}

void TdtpTextBaseShape::SetText(const std::string& value) {
  if (value == FText) return;
  // Undo values are UTF-8 text, so the old text comes back as it was, accents included.
  StoreUndo(ckProperty, "Text", FText);
  // The text must be stored before the next two calls, since both the place holder and the layout
  // work from the stored value.
  StoreText(value);
  SetPlaceHolderVisible(FText.empty());
  Relayout();
}

void TdtpTextBaseShape::StoreText(const std::string& value) {
  FWideText = ToUtf16(value);
  // FText is made back from the units, so both forms hold the same text even when value was not
  // well-formed UTF-8.
  FText = FromUtf16(FWideText);
  // Lets widths kept between layouts notice that the text has changed.
  ++FTextRevision;
}

void TdtpTextBaseShape::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  Repaint();
  StoreUndoBoolean(ckProperty, "AutoSize", FAutoSize);
  FAutoSize = value;
  // Turning auto-size off leaves the box at its present size; only turning it on needs a layout.
  if (FAutoSize) Relayout();
}

void TdtpTextBaseShape::SetAlignment(uint8_t value) {
  if (value == FAlignment) return;
  StoreUndoInteger(ckProperty, "Alignment", FAlignment);
  FAlignment = value;
  // Alignment affects neither the line breaks nor the box, so the measured spans are only placed
  // again.
  PlaceSpans();
  RefreshAll();
}

void TdtpTextBaseShape::SetVertAlign(uint8_t value) {
  if (value == FVertAlign) return;
  StoreUndoInteger(ckProperty, "VertAlign", FVertAlign);
  FVertAlign = value;
  PlaceSpans();
  RefreshAll();
  Changed();
}

void TdtpTextBaseShape::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  StoreUndoBoolean(ckProperty, "WordWrap", FWordWrap);
  FWordWrap = value;
  Relayout();
}

void TdtpTextBaseShape::SetCharacterSpacing(float value) {
  if (value == FCharacterSpacing) return;
  StoreUndoFloat(ckProperty, "CharacterSpacing", FCharacterSpacing);
  FCharacterSpacing = value;
  Relayout();
}

void TdtpTextBaseShape::SetWordSpacing(float value) {
  if (value == FWordSpacing) return;
  StoreUndoFloat(ckProperty, "WordSpacing", FWordSpacing);
  FWordSpacing = value;
  Relayout();
}

void TdtpTextBaseShape::SetUseKerning(bool value) {
  if (value == FUseKerning) return;
  StoreUndoBoolean(ckProperty, "UseKerning", FUseKerning);
  FUseKerning = value;
  Relayout();
}

void TdtpTextBaseShape::SetBold(bool value) {
  // Only the one style bit changes, and SetFontStyle does the undo record and the layout.
  SetFontStyle(value ? GetFontStyle() | fsBold : GetFontStyle() & ~fsBold);
}

void TdtpTextBaseShape::SetItalic(bool value) {
  SetFontStyle(value ? GetFontStyle() | fsItalic : GetFontStyle() & ~fsItalic);
}

float TdtpTextBaseShape::GetFontSizePt() const { return GetFontHeight() * kPointsPerMm; }

void TdtpTextBaseShape::SetFontSizePt(float points) { SetFontHeight(points / kPointsPerMm); }

void TdtpTextBaseShape::SetPropertyByName(const std::string& name, const std::string& value) {
  // The base sees each name as well. The tests below ignore case and go through the setters, so a
  // change by name has the same undo and layout effects as a direct call.
  TdtpEffectShape::SetPropertyByName(name, value);
  using platform::SameNameNoCase;
  auto asFloat = [&] { return static_cast<float>(TextToFloat(value)); };
  auto asInt = [&] { return platform::ParseInt(value); };
  if (SameNameNoCase(name, "AutoSize")) SetAutoSize(TextToBool(value));
  if (SameNameNoCase(name, "Text")) SetText(value);
  if (SameNameNoCase(name, "FontName")) SetFontName(value);
  if (SameNameNoCase(name, "FontStyle")) SetFontStyle(TextToFontStyle(value));
  if (SameNameNoCase(name, "FontHeight")) SetFontHeight(asFloat());
  if (SameNameNoCase(name, "FontColor")) SetFontColor(static_cast<platform::TColor>(asInt()));
  if (SameNameNoCase(name, "Alignment")) SetAlignment(static_cast<uint8_t>(asInt()));
  if (SameNameNoCase(name, "VertAlign")) SetVertAlign(static_cast<uint8_t>(asInt()));
  if (SameNameNoCase(name, "WordWrap")) SetWordWrap(TextToBool(value));
  if (SameNameNoCase(name, "WordSpacing")) SetWordSpacing(asFloat());
  if (SameNameNoCase(name, "UseKerning")) SetUseKerning(TextToBool(value));
  if (SameNameNoCase(name, "CharacterSpacing")) SetCharacterSpacing(asFloat());
}

// --- layout ---

TdtpTextSpan* TdtpTextBaseShape::GetSpan(int index) const {
  return index >= 0 && index < GetSpanCount() ? FSpans[static_cast<size_t>(index)].get() : nullptr;
}

void TdtpTextBaseShape::BuildSpans() {
  // Runs before any measuring, because TdtpPolygonText builds its outline here and GetTextExtent
  // then only reports the result.
  UpdateLayout();
  FSpans.clear();
  const int32_t n = TextLength();
  if (!FMultiLine) {
    // A single-line text has one span even when empty; an empty multi-line text has none.
    TdtpTextSpan* span = AddSpan();
    span->CharPos = 1;
    span->CharCount = n;
  } else {
    int32_t p = 0;
    while (p < n) {
      int32_t end = p;
      while (end < n && !IsLineBreak(FWideText[end])) ++end;
      // An empty line still gets a span, so it takes up height: "a\n\nb" gives position and count
      // (1, 1), (3, 0) and (4, 1).
      BuildLineSpans(p, end);
      p = end;
      // CR LF is skipped as one break; a lone CR or LF is skipped by one of these two tests.
      if (p < n && FWideText[p] == u'\r') ++p;
      if (p < n && FWideText[p] == u'\n') ++p;
    }
  }
  MeasureSpans();
}

void TdtpTextBaseShape::BuildLineSpans(int32_t lineStart, int32_t lineEnd) {
  if (FWordWrap) {
    WrapLine(lineStart, lineEnd);
    return;
  }
  TdtpTextSpan* span = AddSpan();
  span->CharPos = lineStart + 1;
  span->CharCount = lineEnd - lineStart;
}

void TdtpTextBaseShape::MeasurePieces(TTextLineCutter& cutter, int32_t lineStart, int32_t lineEnd) {
  std::vector<float> prefix;
  // Prefix widths are used only when complete, with one entry more than there are characters: 6
  // for a line of 5. Otherwise each piece is measured by itself.
  const bool additive = GetPrefixExtents(lineStart + 1, lineEnd - lineStart, prefix) &&
                        prefix.size() == static_cast<size_t>(lineEnd - lineStart) + 1;
  if (additive)
    cutter.SetPrefixWidths(std::move(prefix));
  else
    cutter.Measure = [this](int32_t a, int32_t count) {
      float w = 0, h = 0;
      // The cutter counts from zero and GetTextExtent from one.
      GetTextExtent(a + 1, count, w, h);
      return w;
    };
}

void TdtpTextBaseShape::WrapLine(int32_t lineStart, int32_t lineEnd) {
  TTextLineCutter cutter(FWideText, lineStart, lineEnd, DocWidth());
  MeasurePieces(cutter, lineStart, lineEnd);
  int32_t a = lineStart;
  // The body runs at least once, so an empty line also gets its span.
  do {
    const int32_t count = cutter.Cut(a);
    TdtpTextSpan* span = AddSpan();
    span->CharPos = a + 1;
    span->CharCount = count;
    const int32_t before = a;
    // In "hello big world", a cut of 9 gives the span (1, 9). The space at index 9 is then
    // skipped, and the next span starts at position 11.
    a += count;
    while (a < lineEnd && IsBreakAfterPiece(FWideText[a])) ++a;
    if (a == before) break;  // nothing consumed: a guard, the cuts always make progress
  } while (a < lineEnd);
}

void TdtpTextBaseShape::MeasureSpans() {
  for (const auto& span : FSpans)
    GetTextExtent(span->CharPos, span->CharCount, span->Width, span->Height);
}

TFloatPoint TdtpTextBaseShape::GetTextBounds() const {
  if (FMultiLine) {
    float w = 0;
    for (const auto& span : FSpans) w = std::max(w, span->Width);
    // Lines are stacked by the font's line height, not by their measured heights: 3 lines of 5
    // give 15.
    return {w, static_cast<float>(FSpans.size()) * GetLineHeight()};
  }
  if (FSpans.empty()) return {0, 0};
  return {FSpans.front()->Width, FSpans.front()->Height};
}

void TdtpTextBaseShape::UpdateTextLayout() {
  // The order matters: the box is fitted to measured spans, and the spans are aligned within the
  // fitted box.
  BuildSpans();
  if (FAutoSize) FitBoxToText();
  PlaceSpans();
}

void TdtpTextBaseShape::FitBoxToText() {
  TFloatPoint size = GetTextBounds();
  // An empty text measures nothing, so the extent of zero characters gives the box its size.
  if (size.X == 0 && size.Y == 0) GetTextExtent(1, 0, size.X, size.Y);
  // The width is the wrap limit here; fitting it to the longest line would change where the lines
  // break.
  if (FMultiLine && FWordWrap) size.X = DocWidth();
  float left = DocLeft();
  // The edge or centre the text is aligned to stays in place: when a box 40 wide shrinks to 30,
  // left moves by 10 for right alignment and by 5 for centred.
  if (FAlignment == taRight) left += DocWidth() - size.X;
  if (FAlignment == taCenter) left += (DocWidth() - size.X) / 2;
  float top = DocTop();
  if (FVertAlign == vaCenter) top += (DocHeight() - size.Y) / 2;
  if (FVertAlign == vaBottom) top += DocHeight() - size.Y;
  // The new box follows from the text, so it gets no undo record of its own.
  DisableUndo();
  // Makes SetDocSize take the plain size. Otherwise it would scale the font or lay out again, and
  // so come back here.
  FAutoSizing = true;
  try {
    SetDocBounds(left, top, size.X, size.Y);
  } catch (...) {
    // Both states are put back before the exception goes on, or undo would stay disabled for this
    // shape.
    FAutoSizing = false;
    EnableUndo();
    throw;
  }
  FAutoSizing = false;
  EnableUndo();
}

void TdtpTextBaseShape::PlaceSpans() {
  const float textHeight = GetTextBounds().Y;
  float top = 0;
  // In a box 30 high, three lines of 5 start at 7.5, 12.5 and 17.5. A text taller than the box
  // gets a negative top and sticks out equally at both ends.
  if (FVertAlign == vaCenter) top = (DocHeight() - textHeight) / 2;
  if (FVertAlign == vaBottom) top = DocHeight() - textHeight;
  const float lineHeight = GetLineHeight();
  for (const auto& span : FSpans) {
    span->Left = 0;
    if (FAlignment == taRight) span->Left = DocWidth() - span->Width;
    if (FAlignment == taCenter) span->Left = (DocWidth() - span->Width) / 2;
    span->Top = top;
    top += lineHeight;
  }
  // Caret positions include Left and Top, so they are rebuilt after each placing, but only while
  // the text is being edited.
  if (IsEditedByDocument()) BuildCharPositions();
}

void TdtpTextBaseShape::SetDocSize(float width, float height) {
  if (width == DocWidth() && height == DocHeight()) return;
  // The height test also protects the division by DocHeight() below.
  if (FAutoSizing || DocHeight() == 0) {
    TdtpEffectShape::SetDocSize(width, height);
  } else if (FScaleFontOnResize && FAutoSize && !FMultiLine) {
    // The height drives the font: going from 10 to 15 turns a font height of 4 into 6. The size is
    // not set here; the relayout this starts fits the box to the larger text.
    SetFontHeight(GetFontHeight() * height / DocHeight());
  } else if (FMultiLine) {
    TdtpEffectShape::SetDocSize(width, height);
    // A new width can move the line breaks, so placing alone is not enough.
    UpdateTextLayout();
  } else {
    TdtpEffectShape::SetDocSize(width, height);
    PlaceSpans();
  }
}

void TdtpTextBaseShape::GetDefaultSize(TFloatPoint& size) const { size = {0, GetLineHeight()}; }

// --- caret positions ---

std::span<TFloatPoint> TdtpTextBaseShape::SpanCharPositions(const TdtpTextSpan& span) {
  // Covers one slot past the last character, for the caret behind it. BuildCharPositions must have
  // sized the array for the current text first.
  return std::span<TFloatPoint>(FCharPositions)
      .subspan(static_cast<size_t>(span.CharPos - 1), static_cast<size_t>(span.CharCount) + 1);
}

void TdtpTextBaseShape::BuildCharPositions() {
  ++FCharPositionBuilds;
  const int32_t n = TextLength();
  FCharPositions.assign(static_cast<size_t>(n) + 1, TFloatPoint{0, 0});
  FCharSpans.assign(static_cast<size_t>(n) + 1, -1);
  // The arrays already have their full size here, so without a document the positions read 0 and
  // the span indexes -1.
  if (n == 0 || !Document()) return;
  const float r = RenderResolution();
  PrepareCharMeasure(r);
  for (int32_t j = 0; j < GetSpanCount(); ++j) {
    TdtpTextSpan& span = *FSpans[static_cast<size_t>(j)];
    UpdateCharPositions(span, r);
    // The end is included for the slot behind the last character. If a line is cut inside a word,
    // that slot is also the first of the next span, and the later span takes it. Characters
    // skipped between spans can keep -1.
    for (int32_t i = span.CharPos - 1; i <= span.CharPos - 1 + span.CharCount; ++i) {
      FCharPositions[static_cast<size_t>(i)].X += span.Left;
      FCharPositions[static_cast<size_t>(i)].Y = span.Top;
      FCharSpans[static_cast<size_t>(i)] = j;
    }
  }
}

// --- XML ---

void TdtpTextBaseShape::SaveToXml(pugi::xml_node node) {
  TdtpEffectShape::SaveToXml(node);
  WriteString(node, "Text", FText);
  WriteFloat(node, "FontHeight", FFontHeight, 0);
  WriteBool(node, "AutoSize", FAutoSize, false);
  WriteInteger(node, "Alignment", FAlignment, 0);
  WriteBool(node, "WordWrap", FWordWrap, false);
  WriteInteger(node, "VertAlign", FVertAlign, 0);
  SaveFont(AddNode(node, "Font"));
  WriteFloat(node, "CharacterSpacing", FCharacterSpacing, 0);
  WriteFloat(node, "WordSpacing", FWordSpacing, 0);
  WriteBool(node, "UseKerning", FUseKerning, false);
  // The spans are saved too, so that LoadFromXml can take over the line breaks without measuring.
  for (const auto& span : FSpans) span->SaveToXml(AddNode(node, "Span"));
}

void TdtpTextBaseShape::SaveFont(pugi::xml_node node) const {
  WriteString(node, "Name", FFontName);
  WriteColor(node, "Color", FFontColor, 0);
  WriteBool(node, "Bold", (FFontStyle & fsBold) != 0, false);
  WriteBool(node, "Italic", (FFontStyle & fsItalic) != 0, false);
  WriteBool(node, "Underline", (FFontStyle & fsUnderline) != 0, false);
  WriteBool(node, "Strikeout", (FFontStyle & fsStrikeOut) != 0, false);
}

void TdtpTextBaseShape::LoadFromXml(pugi::xml_node node) {
  TdtpEffectShape::LoadFromXml(node);
  // The fields are written without their setters, which would store undo and lay out for each one.
  // The text has to be in place before the spans, whose limits depend on its length.
  StoreText(ReadString(node, "Text", ""));
  FFontHeight = static_cast<float>(ReadFiniteFloat(node, "FontHeight", 0));
  FAutoSize = ReadBool(node, "AutoSize", false);
  FAlignment = static_cast<uint8_t>(ReadInteger(node, "Alignment", 0));
  FWordWrap = ReadBool(node, "WordWrap", false);
  FVertAlign = static_cast<uint8_t>(ReadInteger(node, "VertAlign", 0));
  LoadFont(FindNode(node, "Font"));
  FCharacterSpacing = static_cast<float>(ReadFiniteFloat(node, "CharacterSpacing", 0));
  FWordSpacing = static_cast<float>(ReadFiniteFloat(node, "WordSpacing", 0));
  FUseKerning = ReadBool(node, "UseKerning", false);
  FSpans.clear();
  for (pugi::xml_node child : node.children()) {
    if (!platform::SameNameNoCase(child.name(), "Span")) continue;
    TdtpTextSpan* span = AddSpan();
    span->LoadFromXml(child);
    // A span from a file never reaches outside the text.
    span->CharPos = std::clamp(span->CharPos, 1, TextLength() + 1);
    // The limit uses the start already clamped: in a text of 5, a position of 9 becomes 6 and
    // leaves a count of 0.
    span->CharCount = std::clamp(span->CharCount, 0, TextLength() + 1 - span->CharPos);
  }
  // Spans from the file keep their breaks and are only placed; a full layout runs when there are
  // none.
  if (FSpans.empty())
    UpdateTextLayout();
  else
    PlaceSpans();
}

void TdtpTextBaseShape::LoadFont(pugi::xml_node node) {
  // A missing node gives plain black Arial, while a node without a name leaves the font name
  // empty.
  if (!node) {
    FFontName = "Arial";
    FFontColor = 0;
    FFontStyle = 0;
    return;
  }
  FFontName = ReadString(node, "Name", "");
  FFontColor = ReadColor(node, "Color", 0);
  FFontStyle = 0;
  if (ReadBool(node, "Bold", false)) FFontStyle |= fsBold;
  if (ReadBool(node, "Italic", false)) FFontStyle |= fsItalic;
  if (ReadBool(node, "Underline", false)) FFontStyle |= fsUnderline;
  if (ReadBool(node, "Strikeout", false)) FFontStyle |= fsStrikeOut;
}

}  // namespace engine
