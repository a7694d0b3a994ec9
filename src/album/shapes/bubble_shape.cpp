/*
 * Builds a bubble group around one inner text and forwards text and font calls to whatever memo
 * GetTextMemo finds at that moment. Bounds changes run through a placement guard, which is given
 * callbacks that do the actual move in the engine base. Undo entries reach the engine only while
 * the journal is not bypassed, and a replayed property goes to the engine first and then to the
 * shared properties. Angle changes and settled plain bounds changes end in the geometry
 * notification.
 */
#include "album/shapes/bubble_shape.h"

#include "album/document/album_error.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/line_breaks.h"
#include "album/shapes/placement_guard.h"
#include "engine/text/dtp_polygon_memo.h"

namespace album {

namespace {

constexpr float kInnerTextPoints = 12;
constexpr double kAnchorX = 10, kAnchorY = 50;
// A platform colour value: blue.
constexpr platform::TColor kOutlineColor = 0xFF0000;

}  // namespace

TBubbleShape::TBubbleShape() : TTextSharedBase(static_cast<engine::TdtpShape&>(*this)) {
  auto memo = std::make_unique<engine::TdtpPolygonMemo>();
  memo->SetAutoSize(false);
  memo->SetAllowEdit(false);
  memo->SetAlignment(engine::TdtpTextBaseShape::taCenter);
  memo->SetVertAlign(engine::TdtpTextBaseShape::vaCenter);
  memo->SetFontSizePt(kInnerTextPoints);
  memo->SetDocBounds(DocLeft(), DocTop(), DocWidth(), DocHeight());
  memo->SetAnchors({engine::TdtpAnchor::SizeXProp, engine::TdtpAnchor::SizeYProp,
                    engine::TdtpAnchor::LeftLock, engine::TdtpAnchor::TopLock});
  memo->SetFontColor(platform::clBlack);
  memo->SetWordWrap(true);
  SetGrouped(true);
  // The bubble takes ownership here and memo is null afterwards, so the inner text is fully set up
  // before this call.
  AddShape(std::move(memo));
  SetAnchorX(kAnchorX);
  SetAnchorY(kAnchorY);
  SetFillColor(platform::clInfoBk);
  SetOutlineColor(kOutlineColor);
  SetAllowRotate(false);
}

std::unique_ptr<TBubbleShape> TBubbleShape::CreateWithMemo(const std::string& text) {
  auto bubble = std::make_unique<TBubbleShape>();
  bubble->SetText(text);
  return bubble;
}

// --- the inner text ---

engine::TdtpPolygonMemo& TBubbleShape::InnerText() const {
  // Looked up on each call and not cached, since the child can be replaced. The style, bold,
  // italic and editable accessors go through here and so throw without an inner text, while the
  // text, font name, colour and size accessors test for null themselves.
  engine::TdtpPolygonMemo* memo = GetTextMemo();
  if (!memo) throw EAlbumError("TBubbleShape: the bubble has no inner text");
  return *memo;
}

std::string TBubbleShape::GetText() const {
  const engine::TdtpPolygonMemo* memo = GetTextMemo();
  return memo ? memo->Text() : std::string();
}

void TBubbleShape::SetText(const std::string& text) {
  if (engine::TdtpPolygonMemo* memo = GetTextMemo()) memo->SetText(WithCrLf(text));
}

std::string TBubbleShape::GetFontName() const {
  const engine::TdtpPolygonMemo* memo = GetTextMemo();
  return memo ? memo->GetFontName() : std::string();
}

void TBubbleShape::SetFontName(const std::string& name) {
  if (engine::TdtpPolygonMemo* memo = GetTextMemo()) memo->SetFontName(name);
}

platform::TColor TBubbleShape::GetFontColor() const {
  const engine::TdtpPolygonMemo* memo = GetTextMemo();
  return memo ? memo->GetFontColor() : 0;
}

void TBubbleShape::SetFontColor(platform::TColor color) {
  if (engine::TdtpPolygonMemo* memo = GetTextMemo()) memo->SetFontColor(color);
}

float TBubbleShape::GetFontSize() const {
  const engine::TdtpPolygonMemo* memo = GetTextMemo();
  return memo ? memo->GetFontSizePt() : 0;
}

void TBubbleShape::SetFontSize(float points) {
  if (engine::TdtpPolygonMemo* memo = GetTextMemo()) memo->SetFontSizePt(points);
}

engine::TFontStyles TBubbleShape::GetFontStyle() const { return InnerText().GetFontStyle(); }

void TBubbleShape::SetFontStyle(engine::TFontStyles style) { InnerText().SetFontStyle(style); }

bool TBubbleShape::GetBold() const { return InnerText().GetBold(); }

void TBubbleShape::SetBold(bool value) { InnerText().SetBold(value); }

bool TBubbleShape::GetItalic() const { return InnerText().GetItalic(); }

void TBubbleShape::SetItalic(bool value) { InnerText().SetItalic(value); }

void TBubbleShape::SetInnerTextEditable(bool value) { InnerText().SetAllowEdit(value); }

// --- undo ---

void TBubbleShape::StoreUndo(uint8_t kind, const std::string& name, const std::string& value) {
  // Entries are dropped while the journal is bypassed, so changes made in that state leave no undo
  // step.
  if (!JournalBypassed()) engine::TdtpSpeechBubble::StoreUndo(kind, name, value);
}

void TBubbleShape::StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect,
                                   const std::string& name, const std::string& value, int index) {
  if (!JournalBypassed())
    engine::TdtpSpeechBubble::StoreEffectUndo(kind, effect, name, value, index);
}

void TBubbleShape::SetPropertyByName(const std::string& name, const std::string& value) {
  engine::TdtpSpeechBubble::SetPropertyByName(name, value);
  ReplaySharedEntry(name, value);
}

// --- geometry ---

void TBubbleShape::SetDocAngle(float angle) {
  engine::TdtpSpeechBubble::SetDocAngle(angle);
  GeometryChanged();
}

// The engine's SetDocBounds goes through the virtual SetDocBoundsAngle: the guarded overrides
// reach the engine's placement through the base's SetDocBoundsAngle, so that the guard runs once.
void TBubbleShape::SetDocBounds(float left, float top, float width, float height) {
  // Read before the guard runs and handed to the engine with the new box, so a plain bounds change
  // keeps the bubble's rotation.
  const float angle = DocAngle();
  const TPlacementGuard guard(*this, TPlacementGuard::kBubbleBounds);
  const TPlacementGuard::TPlace place = [&](float x, float y) {
    engine::TdtpSpeechBubble::SetDocBoundsAngle(x, y, width, height, angle);
  };
  // Both callbacks are the same here, because the requested angle is already the current one.
  // SetDocBoundsAngle has to pass two different ones.
  const TPlacementOutcome outcome = guard.Place({left, top, width, height, angle}, place, place);
  // After these two outcomes neither the inner text is laid out again nor the listener told.
  if (outcome == TPlacementOutcome::Dropped || outcome == TPlacementOutcome::Relocated) return;
  // The group layout scales the inner text with the bubble; a placement lays it over the whole
  // bubble again.
  if (engine::TdtpPolygonMemo* memo = GetTextMemo())
    memo->SetDocBounds(0, 0, DocWidth(), DocHeight());
  // The remaining outcomes all lay the text out again, but only a settling one is announced.
  if (TPlacementGuard::Settles(outcome)) GeometryChanged();
}

void TBubbleShape::SetDocBoundsAngle(float left, float top, float width, float height,
                                     float angle) {
  const TPlacementGuard guard(*this, TPlacementGuard::kBubbleBoundsAngle);
  // The first callback applies the requested angle; the second takes only the position and size
  // and keeps the angle the bubble has when it is called.
  guard.Place(
      {left, top, width, height, angle},
      [&](float x, float y) {
        engine::TdtpSpeechBubble::SetDocBoundsAngle(x, y, width, height, angle);
      },
      [&](float x, float y) {
        engine::TdtpSpeechBubble::SetDocBoundsAngle(x, y, width, height, DocAngle());
      });
}

void TBubbleShape::GeometryChanged() {
  // Calling an empty std::function throws, so a bubble without a listener is skipped.
  if (OnGeometryChanged) OnGeometryChanged(this);
}

// --- copies ---

void TBubbleShape::Assign(engine::TdtpShape& source) {
  engine::TdtpShape::Assign(source);
  // An exact type match: a class derived from TBubbleShape does not count, and its shared
  // properties are not copied.
  if (typeid(source) != typeid(TBubbleShape)) return;
  SetDocument(source.Document());
  TISharedUtility::CopyShared(TISharedUtility::GetShared(source), *this);
}

bool TBubbleShape::CanSwapContent(engine::TdtpShape* other) {
  // A null or foreign shape fails the cast and gives false. Only this bubble's fixed flag is
  // checked, not the other's.
  return !GetFixedContent() && dynamic_cast<TBubbleShape*>(other) != nullptr;
}

}  // namespace album
