/*
 * Carries out position, lock, order and delete commands on the shape the frame model holds,
 * fetching it anew for each command. Geometry is written with the model's listener off, while lock
 * and delete changes run inside a captioned undo group. Emptying a picture loads the same shape
 * again; removing a shape loads null, so the frame does not go on editing it. Lock, order and
 * delete commands also empty the frame when an exception is caught, whereas the geometry setters
 * let exceptions through.
 */
#include "editor/properties/shape_arrangement.h"

#include <algorithm>
#include <exception>

#include "album/calendar/calendar_shape.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/black_white.h"
#include "album/effects/effects_manager.h"
#include "album/effects/sepia.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/ishared_utility.h"
#include "editor/properties/shape_kind.h"
#include "editor/properties/undo_group_scope.h"

namespace editor {
namespace {

// Undo step captions, each a key with its Spanish text, resolved through FCaptionText when the
// command runs.
constexpr TFrameCaption kLock{"IDS_107", "Fijar posición"};
constexpr TFrameCaption kRemoveFrame{"IDS_75", "Eliminar Marco"};
constexpr TFrameCaption kEmpty{"IDS_76", "Eliminar imagen"};
constexpr TFrameCaption kDeleteClipart{"IDS_77", "Eliminar clipart"};
constexpr TFrameCaption kDeleteFrame{"IDS_78", "Eliminar casilla"};
constexpr TFrameCaption kDeleteText{"IDS_82", "Eliminar texto"};
constexpr TFrameCaption kDeleteForma{"IDS_85", "Eliminar forma"};
constexpr TFrameCaption kDeleteOther{"IDS_86", "Eliminar objecto"};

// The frame's own geometry writes do not come back into its editors.
class TListenerOff {
 public:
  // Listening comes back on even if a setter throws. The former state is not remembered, so these
  // scopes must not be nested: the inner one would switch the listener on too early.
  explicit TListenerOff(TPropertyFrameModel& frame) : FFrame(frame) {
    FFrame.SetGeometryListener(false);
  }
  ~TListenerOff() { FFrame.SetGeometryListener(true); }
  TListenerOff(const TListenerOff&) = delete;
  TListenerOff& operator=(const TListenerOff&) = delete;

 private:
  TPropertyFrameModel& FFrame;
};

bool IsText(TShapeKind kind) { return kind == TShapeKind::Memo || kind == TShapeKind::Text; }

// Pictures do not reach this choice, since Delete sends them to DeleteBitmap; a calendar takes the
// default.
const TFrameCaption& DeleteCaption(TShapeKind kind) {
  switch (kind) {
    case TShapeKind::Memo:
    case TShapeKind::Text:
    case TShapeKind::Bubble:
      return kDeleteText;
    case TShapeKind::Forma:
      return kDeleteForma;
    default:
      return kDeleteOther;
  }
}

bool HasActiveDecorativeFrame(const album::TBitmapShape& bitmap) {
  const auto* frame = dynamic_cast<const album::TAlphaFrame*>(
      album::TEffectsManager::FindEffect<album::TAlphaFrame>(&bitmap));
  return frame && frame->GetActive() == 1;
}

}  // namespace

// Only a lower limit is applied: a typed width of 3 is written and returned as 5, so the caller
// can show what was really used. The limited value is returned even when there is no shape to
// write to.
template <class Apply>
int TShapeArrangement::ApplyGeometry(int value, int minimum, Apply apply) {
  const int applied = std::max(value, minimum);
  if (engine::TdtpShape* shape = FFrame.GetShape()) {
    TListenerOff off(FFrame);
    apply(*shape, static_cast<float>(applied));
  }
  return applied;
}

int TShapeArrangement::SetLeft(int value) {
  return ApplyGeometry(value, 0, [](engine::TdtpShape& s, float v) { s.SetDocLeft(v); });
}

int TShapeArrangement::SetTop(int value) {
  return ApplyGeometry(value, 0, [](engine::TdtpShape& s, float v) { s.SetDocTop(v); });
}

int TShapeArrangement::SetWidth(int value) {
  return ApplyGeometry(value, kMinSide, [](engine::TdtpShape& s, float v) { s.SetDocWidth(v); });
}

int TShapeArrangement::SetHeight(int value) {
  return ApplyGeometry(value, kMinSide, [](engine::TdtpShape& s, float v) { s.SetDocHeight(v); });
}

std::optional<TShapePosition> TShapeArrangement::SetAngle(int degrees) {
  engine::TdtpShape* shape = FFrame.GetShape();
  // The comparison uses the shape's exact angle, so a shape at 30.5 degrees still turns when 30 is
  // typed.
  if (!shape || static_cast<float>(degrees) == shape->DocAngle()) return std::nullopt;
  TListenerOff off(FFrame);
  shape->RotateAroundCenter(static_cast<float>(degrees));
  // The listener is off during the turn, so the changed bounds reach the editors through this
  // return value.
  return PositionOf(*shape);
}

// No document, or one without pages, counts as an album without a cover.
bool TShapeArrangement::CoverAlbum() const {
  const album::TDocument* document = FFrame.Document();
  return document && document->GetPageCount() > 0 && document->GetPage(0)->IsCover();
}

std::optional<TLockEnables> TShapeArrangement::Lock(bool locked) {
  engine::TdtpShape* shape = FFrame.GetShape();
  if (!shape) return std::nullopt;
  // The result is dropped on purpose: this call tries the album before anything is changed. A
  // failure here goes through Fail with its diagnostic mail, while a failure in LockShape only
  // empties the frame.
  try {
    CoverAlbum();
  } catch (const std::exception&) {
    FFrame.Fail("CBAnclat");
    return std::nullopt;
  }
  try {
    return LockShape(*shape, locked);
  } catch (const std::exception&) {
    FFrame.LoadShape(nullptr);
    return std::nullopt;
  }
}

TLockEnables TShapeArrangement::LockShape(engine::TdtpShape& shape, bool locked) {
  // Needs a shape that has an editor kind, as the result is dereferenced without a test; SetShape
  // refuses other classes.
  const TShapeKind kind = *EditorKindOf(shape);
  {
    // The inner block ends the group before the refresh, so it covers the lock change alone.
    TUndoGroupScope group(shape, Caption(kLock));
    // A calendar has no lock of its own.
    if (kind != TShapeKind::Calendar)
      album::TISharedUtility::GetShared(shape).SetFixedParams(locked);
  }
  shape.Refresh();
  const album::TPage* page = PageOfShape(shape);
  const bool textOnCover = IsText(kind) && CoverAlbum() && page && page->IsCover();
  // These are the rules of CommonTail in the layout, with locked in place of !AllowMove, and the
  // two must be changed together. Unlocking single-line text on a cover gives LeftTop true, Size
  // false and Angle false.
  TLockEnables enables{!locked, !locked && kind != TShapeKind::Text, !locked && !textOnCover, {}};
  // GetFixedParams is read after the new lock was stored, so locking a filled photo switches
  // FitToPhoto off at once.
  if (const auto* bitmap = dynamic_cast<const album::TBitmapShape*>(&shape))
    enables.FitToPhoto =
        kind == TShapeKind::PhotoFrame && !bitmap->GetEmpty() && !bitmap->GetFixedParams();
  return enables;
}

void TShapeArrangement::SendBackward() {
  engine::TdtpShape* shape = FFrame.GetShape();
  album::TDocument* document = FFrame.Document();
  if (!shape || !document) return;
  try {
    const engine::TdtpShape* page = shape->Parent();
    // A shape at index 3 may still step back, one at index 2 may not. A shape without a parent is
    // left alone.
    if (page && page->IndexOfShape(shape) > 2) document->SendBackward();
  } catch (const std::exception&) {
    FFrame.LoadShape(nullptr);
  }
}

void TShapeArrangement::BringForward() {
  album::TDocument* document = FFrame.Document();
  if (!FFrame.GetShape() || !document) return;
  try {
    document->BringForward();
  } catch (const std::exception&) {
    FFrame.LoadShape(nullptr);
  }
}

void TShapeArrangement::Delete() {
  engine::TdtpShape* shape = FFrame.GetShape();
  if (!shape) return;
  try {
    // Asked inside the try, so that a failure to read the pages also ends with an empty frame.
    const bool coverAlbum = CoverAlbum();
    if (auto* bitmap = dynamic_cast<album::TBitmapShape*>(shape))
      DeleteBitmap(*bitmap, coverAlbum);
    else
      RemoveEdited(*shape, DeleteCaption(*EditorKindOf(*shape)));
  } catch (const std::exception&) {
    FFrame.LoadShape(nullptr);
  }
}

// One call takes off one layer. A filled photo with an active decorative frame, which the template
// does not count as design, needs three calls: the first drops the decorative frame, the second
// the picture, the third the shape. A virtual image is left untouched.
void TShapeArrangement::DeleteBitmap(album::TBitmapShape& bitmap, bool coverAlbum) {
  if (bitmap.IsVirtualImage()) return;
  if (HasActiveDecorativeFrame(bitmap)) {
    TUndoGroupScope group(bitmap, Caption(kRemoveFrame));
    album::TEffectsManager(&bitmap).DeleteEffectClass<album::TAlphaFrame>();
    return;
  }
  if (Empties(bitmap, coverAlbum))
    Empty(bitmap);
  else
    RemoveEdited(bitmap,
                 dynamic_cast<album::TClipartShape*>(&bitmap) ? kDeleteClipart : kDeleteFrame);
}

// A clipart always goes; a filled frame, a background or (as the template says) a frame that
// belongs to the page's design is emptied instead.
bool TShapeArrangement::Empties(const album::TBitmapShape& bitmap, bool coverAlbum) const {
  if (dynamic_cast<const album::TClipartShape*>(&bitmap)) return false;
  const bool background = dynamic_cast<const album::TBackGround*>(&bitmap);
  const album::TDocument* document = FFrame.Document();
  const bool oldTemplate = document && document->TemplateVersion() < 3;
  // Under an old template, an empty photo frame is cleared again in an album without a cover, but
  // removed in one with a cover. Under a newer template FixedBitmapShapes decides, and without a
  // document no frame counts as design.
  const bool designFrames = oldTemplate ? !coverAlbum : document && document->FixedBitmapShapes();
  return background || designFrames || !bitmap.GetEmpty();
}

void TShapeArrangement::Empty(album::TBitmapShape& bitmap) {
  {
    TUndoGroupScope group(bitmap, Caption(kEmpty));
    const album::TDocument* document = FFrame.Document();
    // Under an old template the colour effects of a background come off in the same undo group as
    // its content.
    if (dynamic_cast<album::TBackGround*>(&bitmap) && document && document->TemplateVersion() < 3) {
      album::TEffectsManager::RemoveEffect<album::TBlackWhite>(&bitmap);
      album::TEffectsManager::RemoveEffect<album::TSepia>(&bitmap);
    }
    bitmap.ClearContent();
  }
  // Being empty changes the tabs and buttons DecideLayout gives, so the shape is loaded again once
  // the group has ended.
  FFrame.LoadShape(&bitmap);
}

void TShapeArrangement::RemoveEdited(engine::TdtpShape& shape, const TFrameCaption& caption) {
  album::TDocument* document = FFrame.Document();
  // Without a document nothing is removed, and the shape stays loaded in the frame.
  if (!document) return;
  {
    TUndoGroupScope group(shape, Caption(caption));
    document->RemoveShape(&shape);
  }
  FFrame.LoadShape(nullptr);
}

}  // namespace editor
