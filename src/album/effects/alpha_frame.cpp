/*
 * Blends a decorative frame picture over the photo and keeps it in step with the name in the
 * parameters. Writing that name fires OnChange, which runs Load; Load stores the name and either
 * reads the picture or, in bulk updates, leaves it to PaintEffect. The isDouble parameter, set
 * from the file's extension, then selects between layered and plain painting.
 */
#include "album/effects/alpha_frame.h"

#include <utility>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/effects/effect_rects.h"
#include "album/effects/frame_image_helpers.h"
#include "album/effects/mask_picture_files.h"
#include "engine/pixels/bitmap_utils.h"
#include "packages/template_package.h"

namespace album {

TAlphaFrame::TAlphaFrame()
    : FAlpha(std::make_unique<platform::TBitmap32>()),
      FFrame(std::make_unique<platform::TBitmap32>()) {
  SetParameters(std::make_unique<TAlphaFrameData>());
  // A name written through the parameters loads its picture once.
  Data().OnChange = [this](TAlphaFrameData&, const std::string& name) { Load(name); };
}

// Stores the name with the handler taken off and then puts the handler back.
void TAlphaFrame::TakeName(const std::string& name) {
  // Detached meanwhile, so that the parameters' change event does not load the picture again.
  auto handler = std::exchange(Data().OnChange, nullptr);
  Data().Setmascara(name);
  Data().OnChange = std::move(handler);
}

void TAlphaFrame::Load(const std::string& name) {
  // The parameters call OnChange before they store the new value, so this still compares with the
  // old name.
  if (name == Data().mascara()) return;
  TakeName(name);
  if (name.empty()) {
    // The empty name is already stored when this raises.
    if (Data().active() != 0) throw EAlbumError("TAlphaFrame.Load(')/" + FrameFileName());
    FFrame->SetSize(1, 1);
    FAlpha->SetSize(1, 1);
    Data().SetisDouble(false);
    return;
  }
  const TDocument* album = Album();
  // Clearing FLoaded makes the next painting read the picture under the name stored above.
  if (album && album->BulkUpdate())
    FLoaded = false;
  else
    ReadPicture(name);
}

void TAlphaFrame::ReadPicture(const std::string& name) {
  const std::filesystem::path file = PictureInFolder(packages::TNVT::GetFramesDir(), name);
  const bool layered = HasMngExtension(file);
  if (layered)
    ReadMngLayers(Album(), file, *FFrame, *FAlpha);
  else
    ReadMaskPicture(Album(), file, *FFrame);
  // Set only after a successful read, so a throw leaves both isDouble and FLoaded as they were.
  Data().SetisDouble(layered);
  FLoaded = true;
}

void TAlphaFrame::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!MustOperate(info)) return;
  if (!FLoaded) {
    // Nothing was ever named, so there is no file to read.
    if (Data().mascara().empty()) return;
    ReadPicture(Data().mascara());
  }
  if (FFrame->Empty()) return;
  const platform::TRect place = ShapeRect(*Shape());
  if (Data().isDouble()) return PaintDoubleLayers(bitmap, place, *FFrame, *FAlpha);
  // The turn and the resampler apply to a copy, so FFrame keeps its own orientation for the next
  // painting, where the place may have other proportions.
  platform::TBitmap32 picture(*FFrame);
  if (NeedsQuarterTurn(picture.Width(), picture.Height(), place.Width(), place.Height()))
    engine::RotateBitmap32Right(picture);
  picture.SetResampler(std::make_unique<platform::TLinearResampler>());
  // The stretch yields the pixels together with the rectangle they belong to, whose corner
  // positions the blend.
  const TVisiblePart part = StretchVisible(picture, place, bitmap);
  BlendAt(bitmap, part.Rect.Left, part.Rect.Top, part.Pixels);
}

}  // namespace album
