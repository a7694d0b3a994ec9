#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/raster/dtp_raster.h"
#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace engine {

// Picks the raster format for a file name, an extension or a stream's content and runs one load
// or save through it, within a decoding size limit (4000 x 4000 unless changed).
class TdtpImageFiler {
 public:
  static constexpr int kDefaultMaxSize = 4000;

  // With the extension's dot. Changing it frees the chosen raster.
  const std::string& Extension() const { return FExtension; }
  void SetExtension(const std::string& extension);
  const std::filesystem::path& FileName() const { return FFileName; }
  void SetFileName(const std::filesystem::path& fileName);

  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMaxWidth(int width) { FMaxWidth = width; }
  void SetMaxHeight(int height) { FMaxHeight = height; }
  int PageIndex() const { return FPageIndex; }
  void SetPageIndex(int pageIndex) { FPageIndex = pageIndex; }
  int PageCount() const { return FPageCount; }
  // Read from or written to instead of the file; not owned.
  platform::TStream* Stream() const { return FStream; }
  void SetStream(platform::TStream* stream) { FStream = stream; }
  TdtpRaster* Raster() const { return FRaster.get(); }
  // Bytes consumed by the last load or produced by the last save.
  int64_t ByteCount() const { return FByteCount; }

  void LoadBitmap(platform::TBitmap32* bitmap);
  void SaveBitmap(const platform::TBitmap32* bitmap);

  // Choose Raster for loading, and for saving files of the extension.
  void FindLoader();
  void FindSaver(const std::string& extension);

  bool UsesStreamLoad() const { return UsesStream(rfStreamLoad); }
  bool UsesStreamSave() const { return UsesStream(rfStreamSave); }

 private:
  bool UsesStream(uint16_t flag) const;
  bool CandidateAccepts(const TRasterClass& candidate);
  void ProbeFileContent();

  std::string FExtension;
  std::filesystem::path FFileName;
  int FMaxWidth = kDefaultMaxSize;
  int FMaxHeight = kDefaultMaxSize;
  int FPageIndex = 0;
  int FPageCount = 0;
  platform::TStream* FStream = nullptr;
  std::unique_ptr<TdtpRaster> FRaster;
  int64_t FByteCount = 0;
};

// Decodes a stream by the extension's format within maxSize (4000 x 4000 when either side is
// not positive).
void LoadRasterStream(platform::TStream& stream, const std::string& extension,
                      platform::TBitmap32& bitmap, int pageIndex, platform::TPoint maxSize);

}  // namespace engine
