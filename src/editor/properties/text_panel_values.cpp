/*
 * Reads shapes into the plain records that the panels show. FontOf serves memo and text, while the
 * bubble record is put together from the bubble's own getters with the same rounding, style mask
 * and shadow test. The text of all three passes through EditorLines. Only the memo reader looks at
 * the page, to decide whether the font may be edited on a spine.
 */
#include "editor/properties/text_panel_values.h"

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/properties/shape_kind.h"
#include "platform/delphi_math.h"

namespace editor {
namespace {

// Style bits beyond these three are masked out, as the records carry only what the style buttons
// show.
constexpr engine::TFontStyles kStyleBits = engine::fsBold | engine::fsItalic | engine::fsUnderline;

int Rounded(float value) { return static_cast<int>(platform::DelphiRound(value)); }

bool ShadowOf(engine::TdtpShape& shape) {
  // A shape without the shared interface counts as having no shadow.
  const album::IShared* shared = album::SharedOf(&shape);
  return shared && shared->GetShadowEnabled();
}

TFontValues FontOf(engine::TdtpTextBaseShape& shape) {
  return {shape.GetFontName(), Rounded(shape.GetFontSizePt()),
          static_cast<engine::TFontStyles>(shape.GetFontStyle() & kStyleBits), ShadowOf(shape),
          shape.GetFontColor()};
}

// A text on a cover that is turned runs along the spine.
bool IsSpineText(const engine::TdtpShape& shape) {
  // All three conditions must hold: a shape without a page, on an inner page or at angle 0 is no
  // spine text.
  const album::TPage* page = PageOfShape(shape);
  return page && page->IsCover() && shape.DocAngle() != 0;
}

}  // namespace

std::string EditorLines(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  // Drops a carriage return only when a line feed follows, so "a\r\nb" becomes "a\nb" while a lone
  // or final one stays. The bound is tested before the next character is read.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

TTextModeView TextModeViewOf(int mode) {
  // The third flag is true for each mode but tmCorners, so tmCurved gives true, false, true.
  return {mode == album::TTextShape::tmCurved, mode == album::TTextShape::tmWavy,
          mode != album::TTextShape::tmCorners};
}

TMemoValues MemoValuesOf(album::TMemoShape& memo) {
  TMemoValues v;
  v.Font = FontOf(memo);
  if (IsSpineText(memo)) {
    const auto* document = dynamic_cast<const album::TDocument*>(memo.Document());
    // Elsewhere FontEnabled keeps its default; on a spine it follows FreeTypo and is false without
    // an album document.
    v.FontEnabled = document && document->FreeTypo();
  }
  v.WordWrap = memo.WordWrap();
  v.Alignment = memo.Alignment();
  v.VertAlign = memo.VertAlign();
  v.Text = EditorLines(memo.Text());
  return v;
}

TTextValues TextValuesOf(album::TTextShape& text) {
  // The values are matched to the record by position, so their order must follow its fields.
  return {FontOf(text),
          text.Style(),
          text.CurveAngle(),
          text.Wavex().Amplitude(),
          text.Wavey().Amplitude(),
          EditorLines(text.Text())};
}

TBubbleValues BubbleValuesOf(album::TBubbleShape& bubble) {
  const TFontValues font{bubble.GetFontName(), Rounded(bubble.GetFontSize()),
                         static_cast<engine::TFontStyles>(bubble.GetFontStyle() & kStyleBits),
                         ShadowOf(bubble), bubble.GetFontColor()};
  return {font, bubble.FillColor(), bubble.OutlineColor(), EditorLines(bubble.GetText())};
}

}  // namespace editor
