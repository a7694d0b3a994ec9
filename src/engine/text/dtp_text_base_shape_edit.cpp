// TdtpTextBaseShape: in-place editing through the line editor, the caret and the selection.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/fonts/utf16_text.h"
#include "engine/pixels/canvas32.h"
#include "engine/shapes/page_document.h"
#include "engine/shapes/shape_document.h"
#include "engine/text/dtp_line_edit.h"
#include "engine/text/dtp_text_base_shape.h"
#include "platform/delphi_math.h"
#include "platform/timer.h"

namespace engine {

using platform::TFloatPoint;

namespace {

// Caret positions are fitted at 300 dots per inch for a document that does not render pages.
constexpr float kFallbackDpm = 300 / 25.4f;
constexpr platform::TColor32 kCaretColor = 0xFF000080;      // navy
constexpr platform::TColor32 kSelectionColor = 0xFF808080;  // grey

}  // namespace

bool TdtpTextBaseShape::IsEditedByDocument() const {
  return Document() && Document()->EditedShape() == this;
}

void TdtpTextBaseShape::EndShapeEdit(bool accept) {
  if (Document()) Document()->EndShapeEdit(accept);
}

float TdtpTextBaseShape::RenderResolution() const {
  // A shape without a document falls back too, since dynamic_cast of a null pointer yields null.
  // Testing for a positive value keeps a zero resolution away from the fitting, which divides by
  // this scale.
  const auto* pages = dynamic_cast<const IPageDocument*>(Document());
  return pages && pages->RenderDpm() > 0 ? pages->RenderDpm() : kFallbackDpm;
}

void TdtpTextBaseShape::BeginEdit() {
  // Saved before the AllowEdit test, because a refused edit is cancelled through the document and
  // EndEdit(0) writes this copy back; a copy left from an earlier edit would replace the current
  // text.
  FTextBeforeEdit = FText;
  if (!AllowEdit()) {
    EndShapeEdit(false);
    return;
  }
  BuildCharPositions();
  // A repeated BeginEdit keeps the running timer and editor, so the blink, caret and selection are
  // not reset in the middle of an edit.
  if (!FCaretTimer) {
    FCaretTimer = platform::CreateTimer();
    FCaretTimer->SetInterval(kCaretBlinkMs);
    FCaretTimer->OnTimer = [this] {
      FCaretHidden = !FCaretHidden;
      Repaint();
    };
    FCaretHidden = false;
  }
  if (!FLineEdit) {
    FLineEdit = std::make_unique<TdtpLineEdit>();
    // The handlers go on before the text is loaded, so anything the editor reports from SetText or
    // SelectAll already reaches the shape. They capture this, which holds because the shape owns
    // the editor.
    FLineEdit->OnChange = [this](TdtpLineEdit& editor) { OnEditChange(editor); };
    FLineEdit->OnNavigate = [this](TdtpLineEdit& editor, int32_t position, uint16_t key) {
      return OnEditNavigate(editor, position, key);
    };
    FLineEdit->SetText(FWideText);
    FLineEdit->SelectAll();
  }
  Repaint();
  if (Document()) Document()->FocusControl();
}

void TdtpTextBaseShape::EndEdit(int reason) {
  // Each change was already written to the shape by OnEditChange, so accepting has nothing left to
  // store and only a cancel touches the text.
  if (reason == 0) SetText(FTextBeforeEdit);
  FCaretTimer.reset();
  // Without the editor, Editing() turns false, keys are ignored and PaintHandles draws the
  // ordinary handles again.
  FLineEdit.reset();
  FCharPositions.clear();
  FCharSpans.clear();
  Repaint();
}

void TdtpTextBaseShape::OnEditChange(TdtpLineEdit& editor) {
  // Read before SetText, so that an unchanged count afterwards shows that no layout rebuilt the
  // positions. The text goes in ahead of selection and caret because their values count units of
  // the new text.
  const uint64_t builds = FCharPositionBuilds;
  SetText(FromUtf16(editor.Text()));
  SetSelStart(editor.SelStart());
  SetSelLength(editor.SelLength());
  SetCaretPos(editor.CaretPos());
  // The layout of a changed text has built them for it already: a long text is not measured
  // twice for every key.
  if (FCharPositionBuilds == builds) BuildCharPositions();
}

void TdtpTextBaseShape::SetCaretPos(int32_t value) {
  if (value == FCaretPos) return;
  // Stored without a range check; PaintCaret tests the value before it indexes FCharPositions with
  // it. The selection setters leave their check to PaintSelection in the same way.
  FCaretPos = value;
  Repaint();
}

void TdtpTextBaseShape::SetSelStart(int32_t value) {
  if (value == FSelStart) return;
  FSelStart = value;
  Repaint();
}

void TdtpTextBaseShape::SetSelLength(int32_t value) {
  if (value == FSelLength) return;
  FSelLength = value;
  Repaint();
}

// --- input ---

void TdtpTextBaseShape::KeyDown(uint16_t key, TShiftState shift) {
  if (!FLineEdit) return;
  switch (key) {
    case vkCancel:
    case vkEscape:
      // Ending the edit can lead to EndEdit, which destroys FLineEdit, so nothing after this call
      // may use the editor.
      EndShapeEdit(false);
      break;
    case vkTab:
    case vkReturn:
    case vkExecute:
    case vkF2:
      EndShapeEdit(true);
      break;
    default:
      FLineEdit->KeyDown(key, shift);
  }
}

void TdtpTextBaseShape::KeyPress(char32_t character) {
  if (FLineEdit) FLineEdit->KeyPress(character);
}

void TdtpTextBaseShape::KeyUp(uint16_t key, TShiftState shift) {
  // The release of the key that ended the edit can still arrive here, when the editor is already
  // gone.
  if (FLineEdit) FLineEdit->KeyUp(key, shift);
}

void TdtpTextBaseShape::DblClick(const TShapeMouse&) {
  if (FLineEdit) FLineEdit->SelectAll();
}

void TdtpTextBaseShape::MouseDown(const TShapeMouse& mouse) {
  if (IsEditedByDocument() && !ContainsPoint({mouse.X, mouse.Y})) EndShapeEdit(true);
}

// --- caret navigation over the spans ---

int32_t TdtpTextBaseShape::SpanOf(int32_t position) const {
  // Position TextLength() is valid, as there is one entry more than there are characters. With the
  // vectors cleared, every position answers -1.
  if (position < 0 || position >= static_cast<int32_t>(FCharSpans.size())) return -1;
  return FCharSpans[static_cast<size_t>(position)];
}

int32_t TdtpTextBaseShape::NearestInSpan(int32_t spanIndex, float x) const {
  const TdtpTextSpan& span = *FSpans[static_cast<size_t>(spanIndex)];
  // The candidates run from before the span's first character to after its last: CharPos 5 with
  // CharCount 3 gives positions 4 to 7. An empty span leaves just one, and on a tie the lower
  // position wins because the comparison is strict.
  int32_t best = span.CharPos - 1;
  float bestDistance = std::abs(FCharPositions[static_cast<size_t>(best)].X - x);
  for (int32_t i = best + 1; i <= span.CharPos - 1 + span.CharCount; ++i) {
    const float distance = std::abs(FCharPositions[static_cast<size_t>(i)].X - x);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int32_t TdtpTextBaseShape::OnEditNavigate(TdtpLineEdit&, int32_t p, uint16_t key) {
  const int32_t n = TextLength();
  const int32_t spanIndex = SpanOf(p);
  switch (key) {
    case vkEnd:
    case vkHome: {
      // Returning p means that the caret stays where it is.
      if (spanIndex < 0) return p;
      const TdtpTextSpan& span = *FSpans[static_cast<size_t>(spanIndex)];
      return key == vkEnd ? span.CharPos + span.CharCount - 1 : span.CharPos - 1;
    }
    case vkLeft: {
      int32_t r = p;
      // Steps over positions that no span covers, where the caret would have no place in the
      // layout. The do loop takes one step before testing, and 0 ends the search even if it is
      // uncovered.
      do r = r < 2 ? 0 : r - 1;
      while (r != 0 && SpanOf(r) < 0);
      return r;
    }
    case vkRight: {
      int32_t r = p;
      // The mirror of vkLeft, ending at n. In an empty text min(1, 0) keeps r at 0 and the loop
      // stops at once.
      do r = std::min(r + 1, n);
      while (r < n && SpanOf(r) < 0);
      return r;
    }
    case vkUp:
    case vkDown: {
      const int32_t target = key == vkUp ? spanIndex - 1 : spanIndex + 1;
      // spanIndex needs its own test: from an uncovered position (-1), vkDown would compute target
      // 0 and jump to the first span.
      if (spanIndex < 0 || target < 0 || target >= GetSpanCount()) return p;
      // The x is read afresh on each press, so after passing through a short line the caret
      // continues from its x there, not from the one it started with.
      return NearestInSpan(target, FCharPositions[static_cast<size_t>(p)].X);
    }
    default:
      return p;
  }
}

// --- drawing the edit ---

std::optional<platform::TPoint> TdtpTextBaseShape::EditPointToScreen(TFloatPoint local) const {
  // Flips x within the box before the conversion: in a shape 50 wide, x 10 becomes 40.
  if (Mirrored()) local.X = DocWidth() - local.X;
  const std::optional<TFloatPoint> screen = LocalToScreen(local);
  if (!screen) return std::nullopt;
  return platform::TPoint{static_cast<int>(platform::DelphiRound(screen->X)),
                          static_cast<int>(platform::DelphiRound(screen->Y))};
}

void TdtpTextBaseShape::PaintHandles(TCanvas32& canvas) {
  if (!FLineEdit) {
    TdtpEffectShape::PaintHandles(canvas);
    return;
  }
  // The caret comes second so that it lies on top of the selection's hatching.
  PaintSelection(canvas);
  PaintCaret(canvas);
}

void TdtpTextBaseShape::PaintSelection(TCanvas32& canvas) {
  const int32_t n = TextLength();
  const int32_t last = FSelStart + FSelLength;
  if (FSelStart < 0 || FSelStart >= n || FSelLength <= 0 || last > n) return;
  // Positions left from a text of another length, or cleared ones, would be indexed out of range
  // below.
  if (FCharPositions.size() != static_cast<size_t>(n) + 1) return;
  const float lineHeight = GetLineHeight();
  canvas.Brush.Style = bsDiagCross;
  canvas.Brush.Color = kSelectionColor;
  // Draws one rectangle for each run of positions in the same span. last is included because it is
  // the caret position after the final selected character, and its x is the right edge: start 2
  // and length 3 within one span fill from position 2 to position 5.
  for (int32_t first = FSelStart; first <= last;) {
    int32_t end = first;
    while (end < last && FCharSpans[static_cast<size_t>(end + 1)] == FCharSpans[first]) ++end;
    // A run that no span covers has no place in the layout and is skipped.
    if (FCharSpans[static_cast<size_t>(first)] >= 0) {
      const TFloatPoint a = FCharPositions[static_cast<size_t>(first)];
      const TFloatPoint b = {FCharPositions[static_cast<size_t>(end)].X, a.Y + lineHeight};
      const auto p = EditPointToScreen(a);
      const auto q = EditPointToScreen(b);
      // Mirroring puts the left edge on the right, so the corners are sorted before filling.
      if (p && q)
        canvas.FillRect({std::min(p->X, q->X), std::min(p->Y, q->Y), std::max(p->X, q->X),
                         std::max(p->Y, q->Y)});
    }
    first = end + 1;
  }
}

void TdtpTextBaseShape::PaintCaret(TCanvas32& canvas) {
  if (FCaretHidden || FCaretPos < 0 || FCaretPos > TextLength()) return;
  // The caret may stand at TextLength(), but the positions can be shorter than the text or empty
  // until they are built.
  if (static_cast<size_t>(FCaretPos) >= FCharPositions.size()) return;
  const TFloatPoint at = FCharPositions[static_cast<size_t>(FCaretPos)];
  const auto top = EditPointToScreen(at);
  const auto bottom = EditPointToScreen({at.X, at.Y + GetLineHeight()});
  if (!top || !bottom) return;
  canvas.Pen.Color = kCaretColor;
  canvas.Pen.Width = 2;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Mode = pmCopy;
  canvas.Line(*top, *bottom);
}

}  // namespace engine
