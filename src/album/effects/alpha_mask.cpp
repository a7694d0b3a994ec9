/*
 * Replaces the photo's alpha with a mask picture stretched over the shape's rectangle. Painting
 * goes through Load, which reads the file only when the name has changed since the last load.
 */
#include "album/effects/alpha_mask.h"

#include "album/document/album_error.h"
#include "album/effects/effect_editor_context.h"
#include "album/effects/effect_rects.h"
#include "album/effects/frame_image_helpers.h"
#include "album/effects/mask_picture_files.h"
#include "album/shapes/bitmap_shape.h"
#include "packages/template_package.h"

namespace album {

void TAlphaMask::Load(const std::string& name) {
  // FLoadedName starts empty, so an empty name returns here until a picture has been named, and
  // raises only after that.
  if (name == FLoadedName) return;
  if (name.empty()) throw EAlbumError("TAlphaMask.Load(')/" + FrameFileName());
  Data().Setmascara(name);
  // Kept even if the read fails, so a broken file is reported once and not at each painting.
  FLoadedName = name;
  try {
    ReadMaskPicture(Album(), PictureInFolder(packages::TNVT::GetMasksDir(), name), *FMask);
  } catch (const std::exception&) {
    if (!ReportEffectError(*this)) throw;
  }
}

void TAlphaMask::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!MustOperate(info)) return;
  Load(Data().mascara());
  if (FMask->Empty()) return;
  FMask->SetResampler(std::make_unique<platform::TLinearResampler>());
  const TVisiblePart part = StretchVisible(*FMask, ShapeRect(*Shape()), bitmap);
  CopyAlphaAt(bitmap, part.Rect.Left, part.Rect.Top, part.Pixels);
}

}  // namespace album
