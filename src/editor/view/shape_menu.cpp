/*
 * Decides what the shape menu offers and carries out the two removals that are its own. Decide
 * joins the mirrored state of the frame's buttons with the effects found on the shape and changes
 * neither. RemoveFrame and RemoveMask look for the effect first and open an undo group only when
 * there is something to delete.
 */
#include "editor/view/shape_menu.h"

#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effects_manager.h"
#include "album/effects/msk_forma.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/properties/undo_group_scope.h"
#include "editor/view/editor_window_texts.h"

namespace editor {
namespace {

// Gives nullptr for no shape, for another kind of shape and for a virtual image, so none of these
// is offered the two removals.
const album::TBitmapShape* RealPhotoFrame(const engine::TdtpShape* shape) {
  const auto* frame = dynamic_cast<const album::TBitmapShape*>(shape);
  return frame && !frame->IsVirtualImage() ? frame : nullptr;
}

bool HasRemovableMask(const album::TBitmapShape& frame) {
  // An alpha mask counts only while it is active, a shape mask only when GetNoPerm is true.
  const auto* alpha = frame.FindEffect<album::TAlphaMask>();
  const auto* shapeMask = frame.FindEffect<album::TMskForma>();
  return (alpha && alpha->GetActive() == 1) || (shapeMask && shapeMask->GetNoPerm());
}

std::string Caption(bool checked, const char* checkedKey, const char* uncheckedKey) {
  return EditorWindowText(checked ? checkedKey : uncheckedKey);
}

}  // namespace

TShapeMenuItems TShapeMenu::Decide(const engine::TdtpShape* shape,
                                   const TShapeMenuControls& controls) {
  TShapeMenuItems items;
  if (!shape) return items;
  if (const album::TBitmapShape* frame = RealPhotoFrame(shape)) {
    const auto* alphaFrame = frame->FindEffect<album::TAlphaFrame>();
    items.RemoveFrame = alphaFrame && alphaFrame->GetActive() == 1;
    items.RemoveMask = HasRemovableMask(*frame);
  }
  items.Delete = controls.Delete.Available;
  items.Zorder = controls.SendToBack.Available;
  items.Border = controls.Border.Available;
  items.Shadow = controls.Shadow.Available;
  items.Lock = controls.Lock.Available;
  // The caption names what the click will do, not the present state: a checked border gives
  // IDS_222, "Quitar borde".
  items.BorderCaption = Caption(controls.Border.Checked, "IDS_222", "IDS_223");
  items.ShadowCaption = Caption(controls.Shadow.Checked, "IDS_224", "IDS_225");
  items.LockCaption = Caption(controls.Lock.Checked, "IDS_226", "IDS_227");
  return items;
}

void TShapeMenu::RemoveFrame(album::TBitmapShape& frame) {
  // Tested before the group is opened, so a shape without the effect gets no undo group.
  if (!frame.FindEffect<album::TAlphaFrame>()) return;
  TUndoGroupScope group(frame, EditorWindowText("IDS_229"));
  album::TEffectsManager(&frame).DeleteEffectClass<album::TAlphaFrame>();
}

void TShapeMenu::RemoveMask(album::TBitmapShape& frame) {
  album::TEffectsManager manager(&frame);
  // One call removes one kind of mask at most. When both are present the alpha mask goes and the
  // shape mask stays.
  if (frame.FindEffect<album::TAlphaMask>()) {
    TUndoGroupScope group(frame, EditorWindowText("IDS_230"));
    manager.DeleteEffectClass<album::TAlphaMask>();
    return;
  }
  const auto* shapeMask = frame.FindEffect<album::TMskForma>();
  if (!shapeMask || !shapeMask->GetNoPerm()) return;
  TUndoGroupScope group(frame, EditorWindowText("IDS_230"));
  manager.DeleteEffectClass<album::TMskForma>();
}

}  // namespace editor
