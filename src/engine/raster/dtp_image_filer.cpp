/*
 * Picks a raster format for a file or stream and runs the load or save through it. The choice is
 * kept in FRaster and reused by later calls until the extension or file name changes. Loading
 * tries the format registered for the extension, then probes the file's content against the
 * registered formats; saving goes by extension alone. Afterwards the byte count, and for loads the
 * page count, are available to the caller.
 */
#include "engine/raster/dtp_image_filer.h"

#include "engine/raster/raster_error.h"
#include "engine/raster/raster_registry.h"
#include "platform/file_stream.h"

namespace engine {

using platform::TBitmap32;
using platform::TFileMode;
using platform::TFileStream;

void TdtpImageFiler::SetExtension(const std::string& extension) {
  if (extension == FExtension) return;
  FExtension = extension;
  // Dropping the raster forces the next load or save to choose again; setting the same value keeps
  // it.
  FRaster.reset();
}

void TdtpImageFiler::SetFileName(const std::filesystem::path& fileName) {
  if (fileName == FFileName) return;
  FFileName = fileName;
  FRaster.reset();
}

bool TdtpImageFiler::UsesStream(uint16_t flag) const {
  return FRaster && FStream && (FRaster->Flags() & flag);
}

// A candidate chosen by extension keeps its place when its content check accepts the data. The
// check runs where the load will start, so the caller's stream keeps its position.
bool TdtpImageFiler::CandidateAccepts(const TRasterClass& candidate) {
  // A class that accepts a null stream is taken on its extension alone, without opening the file.
  if (candidate.CanLoadStream(nullptr)) return true;
  if (UsesStreamLoad()) return candidate.CanLoadStream(FStream);
  if (FFileName.empty()) return false;
  TFileStream file(FFileName, TFileMode::fmOpenRead);
  return candidate.CanLoadStream(&file);
}

void TdtpImageFiler::ProbeFileContent() {
  if (FFileName.empty()) return;
  TFileStream file(FFileName, TFileMode::fmOpenRead);
  // Registration order decides: the first format that accepts the content wins.
  for (const auto& holder : RasterFormats()) {
    if (holder.RasterClass->CanLoadStream(&file)) {
      FRaster = holder.RasterClass->Create();
      return;
    }
  }
}

void TdtpImageFiler::FindLoader() {
  // The file name's extension replaces one set through SetExtension, even when it is empty.
  if (!FFileName.empty()) FExtension = RasterFileExtension(FFileName.string());
  if (const TRasterClass* candidate = RasterClassForExtension(FExtension)) {
    // Created before the check because CandidateAccepts reads the flags of FRaster to decide
    // between stream and file. A refusal drops it again, which opens the way for the content
    // probe.
    FRaster = candidate->Create();
    if (!CandidateAccepts(*candidate)) FRaster.reset();
  }
  if (!FRaster) ProbeFileContent();
}

void TdtpImageFiler::FindSaver(const std::string& extension) {
  FRaster.reset();
  for (const auto& holder : RasterFormats()) {
    if ((holder.Flags & rfSaveable) && ListsExtension(holder, extension)) {
      FRaster = holder.RasterClass->Create();
      return;
    }
  }
}

void TdtpImageFiler::LoadBitmap(TBitmap32* bitmap) {
  if (!bitmap) throw ERasterError("Input bitmap not assigned");
  if (!FRaster) FindLoader();
  if (!FRaster) throw ERasterError("Unknown raster format \"" + FExtension + "\"");
  const platform::TPoint maxSize{FMaxWidth, FMaxHeight};
  // An assigned stream takes precedence over the file name. The byte count is then what the load
  // consumed from the starting position.
  if (FStream) {
    const int64_t start = FStream->Position();
    FRaster->LoadFromStream(*FStream, *bitmap, FPageIndex, maxSize);
    FByteCount = FStream->Position() - start;
  } else if (FRaster->Flags() & rfStreamLoad) {
    // Formats that can load from a stream get the file opened for them; the others open it by path
    // and report their own byte count.
    TFileStream file(FFileName, TFileMode::fmOpenRead);
    FRaster->LoadFromStream(file, *bitmap, FPageIndex, maxSize);
    FByteCount = file.Size();
  } else {
    FRaster->LoadFromFile(FFileName, *bitmap, FPageIndex, maxSize);
    FByteCount = FRaster->ByteCount();
  }
  FPageCount = FRaster->PageCount();
}

void TdtpImageFiler::SaveBitmap(const TBitmap32* bitmap) {
  if (!bitmap) throw ERasterError("Input bitmap not assigned");
  if (!FRaster) {
    std::string extension = RasterFileExtension(FFileName.string());
    // SetExtension's value serves only when the file name has no extension.
    if (extension.empty()) extension = FExtension;
    FindSaver(extension);
    if (!FRaster) throw ERasterError("Cannot save format \"" + extension + "\"");
  }
  if (UsesStreamSave()) {
    const int64_t start = FStream->Position();
    FRaster->SaveToStream(*FStream, *bitmap);
    FByteCount = FStream->Size() - start;
  } else {
    FRaster->SaveToFile(FFileName, *bitmap);
    FByteCount = static_cast<int64_t>(std::filesystem::file_size(FFileName));
  }
}

void LoadRasterStream(platform::TStream& stream, const std::string& extension, TBitmap32& bitmap,
                      int pageIndex, platform::TPoint maxSize) {
  TdtpImageFiler filer;
  // The limit applies only when the product is positive, so a zero in either dimension leaves the
  // filer's defaults. The product is taken in 64 bits to avoid int overflow.
  if (int64_t{maxSize.X} * maxSize.Y > 0) {
    filer.SetMaxWidth(maxSize.X);
    filer.SetMaxHeight(maxSize.Y);
  }
  filer.SetExtension(extension);
  filer.SetStream(&stream);
  filer.SetPageIndex(pageIndex);
  filer.LoadBitmap(&bitmap);
}

}  // namespace engine
