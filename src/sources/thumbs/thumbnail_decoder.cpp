/*
 * Picks a reader for a file, gets its picture as pixels and flattens it onto white at the
 * thumbnail's size. The extension decides first for the engine's formats and the metafiles, then
 * the file's content for the picture decoder, and what is left goes to the raster registry. A
 * failed read ends as a disabled black square, and other failures as a blank white one. The code
 * here keeps no state between calls.
 */
#include "sources/thumbs/thumbnail_decoder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/metafile/metafile_error.h"
#include "engine/metafile/metafile_player.h"
#include "engine/raster/dtp_png_format.h"
#include "engine/raster/jng_image.h"
#include "engine/raster/mng_image.h"
#include "engine/raster/raster_registry.h"
#include "foundation/images/image_files.h"
#include "foundation/images/picture_decoder.h"
#include "platform/file_stream.h"
#include "platform/kernels.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"
#include "sources/thumbs/caption_text.h"

namespace sources {

namespace fs = std::filesystem;
using platform::TBitmap32;

namespace {

constexpr platform::TColor32 kOpaqueWhite = 0xFFFFFFFF;
constexpr platform::TColor32 kOpaqueBlack = 0xFF000000;

// A picture that cannot be read: a black square, and the viewer is disabled.
TThumbnailDecode Unreadable(int limit) {
  TThumbnailDecode result;
  // Both source sides stay 0, which keeps the viewer from drawing or turning this square.
  result.Picture = std::make_unique<TBitmap32>(limit, limit);
  result.Picture->Clear(kOpaqueBlack);
  result.Unreadable = true;
  return result;
}

std::string UpperExtension(const fs::path& fileName) {
  return UpperAscii(engine::RasterFileExtension(fileName.string()));
}

bool IsEngineFormat(const std::string& extension) {
  return extension == ".PNG" || extension == ".JNG" || extension == ".MNG";
}

void ReadWithEngine(const fs::path& fileName, const std::string& extension, TBitmap32& work) {
  if (extension == ".PNG") {
    engine::TdtpPngFormat().LoadFromFile(fileName, work, 0, {0, 0});
  } else if (extension == ".JNG") {
    engine::TJNGImage().LoadFromFile(fileName, work, 0, {0, 0});
  } else {
    // The reader fills two frames; the second is needed only for the call and is thrown away.
    TBitmap32 second;
    engine::TMNGImage().LoadTwoFramesFromFile(fileName, work, second);
  }
}

void ReadWithRegistry(const fs::path& fileName, TBitmap32& work) {
  const engine::TRasterClass* rasterClass = engine::RasterClassForFile(fileName.string());
  // The throw ends in DecodeRaster's handler, so an unknown type becomes an unreadable picture.
  if (rasterClass == nullptr) throw std::runtime_error("no reader for " + fileName.string());
  rasterClass->Create()->LoadFromFile(fileName, work, 0, {0, 0});
}

void ApplyTint(TBitmap32& work, platform::TColor32 tintColor) {
  // The tint's own alpha is dropped and each pixel keeps its own: tint FF112233 turns 80FFFFFF
  // into 80112233.
  const platform::TColor32 colour = tintColor & 0x00FFFFFF;
  for (int y = 0; y < work.Height(); ++y) {
    platform::TColor32* row = work.ScanLine(y);
    for (int x = 0; x < work.Width(); ++x) row[x] = (row[x] & 0xFF000000) | colour;
  }
}

// The whole work picture stretched onto white with the Mitchell kernel, alpha blended.
std::unique_ptr<TBitmap32> ReduceOntoWhite(const TBitmap32& work, int limit) {
  const foundation::TPictureSize size =
      foundation::ThumbnailSize({work.Width(), work.Height()}, limit);
  auto result = std::make_unique<TBitmap32>(size.Width, size.Height);
  // Blending needs the white there first, so transparent parts of the picture come out white.
  result->Clear(kOpaqueWhite);
  const platform::TKernelResampler mitchell(std::make_unique<platform::TMitchellKernel>(),
                                            platform::kmTableLinear);
  platform::StretchTransfer(*result, result->BoundsRect(), result->BoundsRect(), work,
                            work.BoundsRect(), mitchell, platform::dmBlend);
  return result;
}

TThumbnailDecode DecodeRaster(const fs::path& fileName, const std::string& extension, bool tint,
                              platform::TColor32 tintColor, int limit) {
  TBitmap32 work;
  // Only the reading is guarded here: a failure in the tint or the reduction goes up to Decode,
  // which gives the blank square.
  try {
    if (IsEngineFormat(extension))
      ReadWithEngine(fileName, extension, work);
    else
      ReadWithRegistry(fileName, work);
  } catch (const std::exception&) {
    return Unreadable(limit);
  }
  if (work.Empty()) return Unreadable(limit);
  if (tint) ApplyTint(work, tintColor);
  TThumbnailDecode result;
  // Taken before the reduction, since the viewer lays the picture out by the file's own
  // proportions.
  result.SourceWidth = work.Width();
  result.SourceHeight = work.Height();
  result.Picture = ReduceOntoWhite(work, limit);
  return result;
}

// JPEG, BMP and TIFF: reduced decodes of the picture decoder, flattened onto white.
TThumbnailDecode DecodePicture(platform::TFileStream& file, int limit) {
  foundation::TPictureSize size;
  std::unique_ptr<TBitmap32> reduced;
  try {
    reduced = foundation::LoadThumbnail32(file, limit, size);
  } catch (const foundation::EPictureDecode&) {
    return Unreadable(limit);
  } catch (const foundation::EImageFile&) {
    return Unreadable(limit);
  }
  TThumbnailDecode result;
  result.SourceWidth = size.Width;
  result.SourceHeight = size.Height;
  result.Picture = std::make_unique<TBitmap32>(reduced->Width(), reduced->Height());
  result.Picture->Clear(kOpaqueWhite);
  // The mode belongs to the source bitmap and must be set before Draw, so that its alpha mixes
  // with the white.
  reduced->SetDrawMode(platform::dmBlend);
  result.Picture->Draw(0, 0, *reduced);
  return result;
}

bool IsMetafile(const std::string& extension) { return extension == ".EMF" || extension == ".WMF"; }

// Vector shapes: the engine's metafile player draws the picture at the thumbnail's size.
TThumbnailDecode DecodeMetafile(platform::TFileStream& file, int limit) {
  // The player takes the whole file as bytes; a short read is refused before any of it is parsed.
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return Unreadable(limit);
  try {
    const engine::TMetafilePlayer player(std::move(bytes));
    const foundation::TPictureSize size =
        foundation::ThumbnailSize({player.Width(), player.Height()}, limit);
    TThumbnailDecode result;
    result.SourceWidth = player.Width();
    result.SourceHeight = player.Height();
    result.Picture = std::make_unique<TBitmap32>(size.Width, size.Height);
    result.Picture->Clear(kOpaqueWhite);
    // The picture is played at the reduced size directly, so its shapes are not scaled as pixels.
    player.Play(static_cast<float>(size.Width), static_cast<float>(size.Height), {})
        .Draw(*result.Picture, 0, 0);
    return result;
  } catch (const engine::EMetafileError&) {
    return Unreadable(limit);
  }
}

TThumbnailDecode DecodeOrRaise(const fs::path& fileName, bool tint, platform::TColor32 tintColor,
                               int limit) {
  const std::string extension = UpperExtension(fileName);
  // These are read by path, so they skip the stream below and the content check.
  if (IsEngineFormat(extension)) return DecodeRaster(fileName, extension, tint, tintColor, limit);
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  if (IsMetafile(extension)) return DecodeMetafile(file, limit);
  // The content decides here, not the extension: a JPEG named ".dat" is still decoded. The tint is
  // not passed on, so it affects only DecodeRaster's pictures.
  if (foundation::TPictureDecoder::Sniff(file) != foundation::TPictureFormat::pfUnknown)
    return DecodePicture(file, limit);
  return DecodeRaster(fileName, extension, tint, tintColor, limit);
}

}  // namespace

TThumbnailDecode TThumbnailDecoder::Decode(const fs::path& fileName, bool tint,
                                           platform::TColor32 tintColor, int limit) {
  try {
    return DecodeOrRaise(fileName, tint, tintColor, limit);
  } catch (const platform::EFOpenError&) {
    // Handlers are tried in order, so the open error has to come before the general one.
    return Unreadable(limit);
  } catch (const std::exception&) {
    // Source sizes of 0 without the flag leave the viewer enabled and its known source size
    // untouched.
    TThumbnailDecode blank;
    blank.Picture = std::make_unique<TBitmap32>(kBlankSide, kBlankSide);
    blank.Picture->Clear(kOpaqueWhite);
    return blank;
  }
}

}  // namespace sources
