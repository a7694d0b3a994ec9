// TDocument: new shapes with their defaults, for the editor to insert into the current page.
#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"

namespace album {

namespace {

// Builds shapes that belong to the document but are not yet in a page; the caller owns each one
// through its unique_ptr. Most start at the pointer through NewShapeAtPointer, while a memo takes
// its look from FDefaultTextStyle. Text, bubble and memo creation, and a photo frame made for
// placing, also switch FMouseMode, which stays in a placing mode until the mouse button is
// released or EndPlacing is called.
constexpr const char* kDefaultFont = "Arial";
constexpr float kDefaultFontSize = 14;

// The style's alignment codes: 1 left, 2 centre, 3 right.
void ApplyAlignment(TMemoShape& memo, int32_t code) {
  using A = engine::TdtpTextBaseShape::TAlignment;
  // Any other code leaves the memo's own alignment untouched.
  if (code == 1) memo.SetAlignment(A::taLeft);
  if (code == 2) memo.SetAlignment(A::taCenter);
  if (code == 3) memo.SetAlignment(A::taRight);
}

}  // namespace

// Being defined in this source file, the template can be instantiated implicitly only here.
template <class Shape>
std::unique_ptr<Shape> TDocument::NewShapeAtPointer() {
  auto shape = std::make_unique<Shape>();
  shape->SetDocument(this);
  const platform::TFloatPoint at = TISharedUtility::MousePosInParent(*shape);
  shape->SetDocPosition(at.X, at.Y);
  return shape;
}

std::unique_ptr<TBitmapShape> TDocument::NewPhotoFrame(bool placing) {
  std::unique_ptr<TBitmapShape> frame = NewShapeAtPointer<TBitmapShape>();
  // The handler the editor binds to the album when it shows it, also for frames made before.
  frame->OnMissingImage = [this](TBitmapShape* sender, const std::string& file, bool& placeholder) {
    // The album's handler is looked up at each call, so one bound or replaced later still serves
    // this frame. The lambda holds the document's address, so the document must outlive the
    // frame's use of it.
    if (OnMissingImage) OnMissingImage(sender, file, placeholder);
  };
  frame->ShowPlaceholder();
  // Without placing the mouse mode stays as it was, and the next click is an ordinary one.
  if (placing) FMouseMode = mmPlaceFrame;
  return frame;
}

std::unique_ptr<TTextShape> TDocument::NewTextShape() {
  std::unique_ptr<TTextShape> text = NewShapeAtPointer<TTextShape>();
  text->SetText(TTextShape::kDefaultText);
  text->SetShowHint(true);
  text->SetFontName(kDefaultFont);
  text->SetFontSizePt(kDefaultFontSize);
  FMouseMode = mmPlaceText;
  return text;
}

std::unique_ptr<TBubbleShape> TDocument::NewBubbleShape() {
  std::unique_ptr<TBubbleShape> bubble = NewShapeAtPointer<TBubbleShape>();
  bubble->SetText(TTextShape::kDefaultText);
  bubble->SetShowHint(true);
  bubble->SetFontName(kDefaultFont);
  bubble->SetFontSize(kDefaultFontSize);
  TISharedUtility::AddShadow(*bubble);
  FMouseMode = mmPlaceText;
  return bubble;
}

std::unique_ptr<TMemoShape> TDocument::NewMemoShape() {
  std::unique_ptr<TMemoShape> memo = CreateMemoShape();
  FMouseMode = mmPlaceText;
  return memo;
}

// Makes the memo without touching the mouse mode or giving it a position, so it also serves
// callers that place the memo themselves.
std::unique_ptr<TMemoShape> TDocument::CreateMemoShape() {
  auto memo = std::make_unique<TMemoShape>();
  memo->SetText(TMemoShape::kDefaultText);
  memo->SetShowHint(true);
  const TDefaultTextStyle& style = FDefaultTextStyle;
  // An empty font name stands for no style at all: colour, flags, alignment and wrapping are then
  // ignored too.
  if (style.FontName.empty()) {
    memo->SetFontName(kDefaultFont);
    memo->SetFontSizePt(kDefaultFontSize);
  } else {
    memo->SetFontName(style.FontName);
    memo->SetFontSizePt(style.FontSize);
    memo->SetFontColor(style.Color);
    const TStyleFlags flags = SplitStyleFlags(style.Style);
    memo->SetFontStyle((flags.Bold ? engine::fsBold : 0) | (flags.Italic ? engine::fsItalic : 0) |
                       (flags.Underline ? engine::fsUnderline : 0));
    ApplyShadowFlag(*memo, flags.Shadow);
    ApplyAlignment(*memo, style.Alignment);
    // Only 1 turns wrapping on; any other value turns it off.
    memo->SetWordWrap(style.WordWrap == 1);
  }
  memo->SetDocument(this);
  return memo;
}

std::unique_ptr<TClipartShape> TDocument::NewClipartShape() {
  return NewShapeAtPointer<TClipartShape>();
}

std::unique_ptr<TFormaShape> TDocument::NewFormaShape() { return NewShapeAtPointer<TFormaShape>(); }

// Keeps the shared shadow flag and the shadow effect in step. The effect is added only when none
// exists, so switching on twice does not stack two shadows.
void TDocument::ApplyShadowFlag(engine::TdtpEffectShape& shape, bool on) {
  TISharedUtility::GetShared(shape).SetShadowEnabled(on);
  if (!on)
    TISharedUtility::RemoveShadow(shape);
  else if (!TISharedUtility::GetShadow(shape))
    TISharedUtility::AddShadow(shape);
}

TDocument::TStyleFlags TDocument::SplitStyleFlags(uint32_t flags) {
  // The four low bits fill the members in their declared order, so 9 (8 + 1) sets the first and
  // the fourth; higher bits are ignored.
  return {(flags & 1u) != 0, (flags & 2u) != 0, (flags & 4u) != 0, (flags & 8u) != 0};
}

}  // namespace album
