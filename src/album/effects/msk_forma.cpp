/*
 * Turns a mask picture into the transparency of the rendered photo. The mask is stretched onto a
 * work bitmap as large as the target, and that bitmap then supplies the alpha, from its brightness
 * or its own alpha channel depending on the album's template version. Without an album the version
 * counts as 0, which selects the grey mask.
 */
#include "album/effects/msk_forma.h"

#include "album/document/document.h"
#include "album/effects/effect_rects.h"
#include "album/effects/frame_image_helpers.h"
#include "engine/storage/xml_values.h"

namespace album {

int TMskForma::TemplateVersion() const {
  const TDocument* album = Album();
  return album ? album->TemplateVersion() : 0;
}

void TMskForma::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!MustOperate(info) || MaskPicture().Empty()) return;
  const bool greyMask = TemplateVersion() <= 1;
  if (greyMask && !FInvertedOnce) {
    // Inverts the stored mask itself, turning dark 0 into opaque 255. A second pass would undo it,
    // hence the flag, which a new mask file clears.
    InvertAllChannels(Mask());
    FInvertedOnce = true;
  }
  if (info.Resampler) Mask().SetResampler(info.Resampler->Clone());
  platform::TBitmap32 work(bitmap.Width(), bitmap.Height());
  const TVisiblePart part = StretchVisible(MaskPicture(), MaskPlace(bitmap), bitmap);
  PasteAt(work, part.Rect.Left, part.Rect.Top, part.Pixels);
  if (greyMask)
    IntensityToAlpha(work, bitmap);
  else
    CopyAlphaChannel(work, bitmap);
}

void TMskForma::LoadFromXml(pugi::xml_node node) {
  Tmascara::LoadFromXml(node);
  SetNoPerm(engine::ReadBool(node, "noperm", false));
}

void TMskForma::SaveToXml(pugi::xml_node node) {
  Tmascara::SaveToXml(node);
  engine::WriteBool(node, "noperm", GetNoPerm(), false);
}

}  // namespace album
