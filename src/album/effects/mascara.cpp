/*
 * Keeps a mask picture in step with its file name: setting a new name reads the picture and
 * resamples it, while moving folders rewrites the name alone. Painting classes derived from this
 * one work on the stored picture and ask here which area it covers.
 */
#include "album/effects/mascara.h"

#include <typeinfo>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/effects/effect_rects.h"
#include "album/effects/frame_image_helpers.h"
#include "album/effects/mask_picture_files.h"
#include "album/shapes/bitmap_shape.h"

namespace album {

void Tmascara::SetMaskFile(const std::string& name) {
  if (name == FMaskFile) return;
  FMaskFile = name;
  // Runs before the read so that a derived class can drop state tied to the old pixels; TMskForma
  // resets its inversion flag here.
  NewMaskFile();
  Load(name);
  ResampleToLongSide(*FMask, kMaskLongSide);
}

// The picture at the path given (see MaskPicturePath), read from the project store when the
// file is missing or empty.
void Tmascara::Load(const std::string& name) {
  if (name.empty()) throw EAlbumError("TMascara.Load(')/" + FrameFileName());
  const TDocument* album = Album();
  if (!album) return ReadMaskPicture(nullptr, name, *FMask);
  ReadMaskPicture(album, MaskPicturePath(album->GetWorkDir(), name), *FMask);
}

// Doesn't read the picture again: "a/x.png" moved to folder "b" becomes "b/x.png", and a later
// SetMaskFile with that name returns at once.
void Tmascara::ChangeFolder(const std::filesystem::path& folder) {
  if (!FMaskFile.empty()) FMaskFile = (folder / FileNamePart(FMaskFile)).string();
}

void Tmascara::AssignData(engine::TdtpEffect& source) {
  TEffect::AssignData(source);
  if (const auto* mask = dynamic_cast<const Tmascara*>(&source)) *FMask = *mask->FMask;
}

platform::TRect Tmascara::MaskPlace(const platform::TBitmap32& bitmap) const {
  const engine::TdtpShape* shape = Shape();
  if (!shape || typeid(*shape) != typeid(TBitmapShape)) return bitmap.BoundsRect();
  return ShapeRect(*shape);
}

}  // namespace album
