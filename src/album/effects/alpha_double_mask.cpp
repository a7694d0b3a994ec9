/*
 * Paints a two-layer mask, colour and alpha, fitted to the shape's rectangle. PaintEffect calls
 * Load each time, and Load reads the file only when the name differs from the last one taken.
 */
#include "album/effects/alpha_double_mask.h"

#include "album/effects/effect_editor_context.h"
#include "album/effects/effect_rects.h"
#include "album/effects/frame_image_helpers.h"
#include "album/effects/mask_picture_files.h"
#include "packages/template_package.h"

namespace album {

void TAlphaDoubleMask::Load(const std::string& name) {
  if (name == FLoadedName) return;
  Data().Setmascara(name);
  // Recorded before the read, so a picture that fails is not tried again at each painting.
  FLoadedName = name;
  try {
    ReadMngLayers(Album(), PictureInFolder(packages::TNVT::GetMasks2Dir(), name), *FColour,
                  *FAlpha);
  } catch (const std::exception&) {
    if (!ReportEffectError(*this)) throw;
  }
}

void TAlphaDoubleMask::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!MustOperate(info)) return;
  Load(Data().mascara());
  if (FColour->Empty()) return;
  PaintDoubleLayers(bitmap, ShapeRect(*Shape()), *FColour, *FAlpha);
}

}  // namespace album
