#pragma once

#include <filesystem>
#include <string>

#include "engine/raster/dtp_raster.h"

namespace engine {

// JPEG 2000 pictures through OpenJPEG: decoded from files (JP2 or a bare codestream) without
// their alpha, saved as JP2. No stream operations: bitmap resources keep such pictures as HCK.
class TJ2KImage : public TdtpRaster {
 public:
  static constexpr const char* kClassName = "TJ2KImage";
  static constexpr int kQuality = 60;

  TJ2KImage() : TdtpRaster(RasterClassOf<TJ2KImage>()) {}

  // Page index and maximum size are not applied; a file that does not decode raises
  // ERasterError "Image file is corrupted".
  void LoadFromFile(const std::filesystem::path& fileName, platform::TBitmap32& bitmap,
                    int pageIndex, platform::TPoint maxSize) override;
  // Raises ERasterError with the encoder's message when encoding fails; the file is replaced
  // only once it is complete.
  void SaveToFile(const std::filesystem::path& fileName,
                  const platform::TBitmap32& bitmap) override;
};

// Decodes the file into the bitmap (opaque); on failure the bitmap is emptied (0 x 0) and the
// error text says why, otherwise it is cleared.
void LoadImageFileWithVampyre(const std::filesystem::path& fileName, std::string& error,
                              platform::TBitmap32& bitmap);
// Writes the bitmap as JP2 at quality 60; on failure nothing is written and the error text says
// why, otherwise it is cleared.
void SaveJp2WithVampyre(const std::filesystem::path& fileName, std::string& error,
                        const platform::TBitmap32& bitmap);

}  // namespace engine
