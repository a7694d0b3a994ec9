// The picture loading and export of TUtil.
#include <algorithm>

#include "engine/raster/exif_orientation.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_helpers.h"
#include "foundation/images/image_files.h"
#include "foundation/images/image_wrapper.h"
#include "foundation/images/picture_decoder.h"
#include "foundation/util/util.h"
#include "platform/delphi_math.h"
#include "platform/file_stream.h"
#include "platform/kernels.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/resamplers.h"
#include "platform/scratch_file.h"
#include "platform/stretch_transfer.h"

namespace foundation {
namespace fs = std::filesystem;
using platform::TBitmap32;

namespace {

constexpr int kScreenSide = 600;
constexpr int kHalfScaleAbove = 5000;
constexpr int kQuarterScaleAbove = 12000;
constexpr int kShortSide = 500;
constexpr int kJpeg95 = 95;

// Decides by the file's content through the decoder's sniffing, not by its extension, so a JPEG
// under another name still counts as one.
bool IsJpegFile(const fs::path& fileName) {
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  return TPictureDecoder::Sniff(file) == TPictureFormat::pfJpeg;
}

// The result keeps its leading dot and has its case folded, so "A.JPG" compares equal to ".jpg".
std::string LowerExtension(const fs::path& fileName) {
  return platform::FoldNameCase(fileName.extension().string());
}

// Large JPEGs are decoded reduced straight from the DCT.
void LoadJpegForScreen(TBitmap32& bitmap, const fs::path& fileName) {
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  const TPictureSize size = TPictureDecoder::ReadSize(file);
  int scale = 1;
  // Both sides must pass the limit, so a long but narrow picture is decoded in full. 6000 x 4000
  // stays at scale 1, 6000 x 5500 takes 2 and 13000 x 12500 takes 4.
  if (size.Width > kHalfScaleAbove && size.Height > kHalfScaleAbove)
    scale = size.Width > kQuarterScaleAbove && size.Height > kQuarterScaleAbove ? 4 : 2;
  // Required by Decode's signature; the value is not used here.
  TPictureSize stored;
  TPictureDecoder::Decode(file, bitmap, stored, scale);
}

// The extension alone picks the decoder here. Only ".jpg" gets the reduced decoding: ".jpeg" is
// not matched and goes through the general loader like the remaining formats.
void LoadByExtension(TBitmap32& bitmap, const fs::path& fileName) {
  const std::string extension = LowerExtension(fileName);
  if (extension == ".png") {
    // Starts as false because LoadPngWithAlpha has a path that does not assign it; the answer
    // itself is not needed here.
    bool transparent = false;
    TUtil::LoadPngWithAlpha(bitmap, fileName, transparent);
  } else if (extension == ".jpg") {
    LoadJpegForScreen(bitmap, fileName);
  } else {
    TUtil::LoadGdipBitmap32(bitmap, fileName);
  }
}

void StretchInto(TBitmap32& target, const TBitmap32& source,
                 const platform::TCustomResampler& resampler) {
  // The second rectangle is the clip, here the whole target, so the entire source is stretched
  // over every target pixel. A change of proportions has to be settled beforehand in the target's
  // size.
  platform::StretchTransfer(target, target.BoundsRect(), target.BoundsRect(), source,
                            source.BoundsRect(), resampler, platform::dmOpaque);
}

std::unique_ptr<TBitmap32> ReduceForScreen(const TBitmap32& decoded) {
  const int w = decoded.Width(), h = decoded.Height();
  // A picture under 600 on both sides is copied as it is. Past this point the longer side is at
  // least 600, so the stretch below never enlarges.
  if (w < kScreenSide && h < kScreenSide) return std::make_unique<TBitmap32>(decoded);
  const int longer = std::max(w, h), shorter = std::min(w, h);
  // The longer side becomes 600 and the shorter keeps the proportion: 4000 x 3000 gives 600 * 3000
  // / 4000 = 450, so 600 x 450, and 3000 x 4000 gives 450 x 600.
  const int reduced = int(platform::DelphiRound(double(kScreenSide) * shorter / longer));
  auto screen = w >= h ? std::make_unique<TBitmap32>(kScreenSide, reduced)
                       : std::make_unique<TBitmap32>(reduced, kScreenSide);
  StretchInto(*screen, decoded, platform::TLinearResampler());
  return screen;
}

// Rewrites only the top byte of each pixel, to 0 where the predicate holds and to 255 elsewhere;
// the colour bits survive even under full transparency. Any alpha the pixels had before is lost.
void SetAlpha(TBitmap32& bitmap, bool (*transparent)(platform::TColor32, platform::TColor32),
              platform::TColor32 key) {
  platform::TColor32* pixel = bitmap.Bits();
  for (size_t i = 0, n = size_t(bitmap.Width()) * size_t(bitmap.Height()); i < n; ++i)
    pixel[i] = (pixel[i] & 0x00FFFFFFu) | (transparent(pixel[i], key) ? 0u : 0xFF000000u);
}

bool SameColour(platform::TColor32 pixel, platform::TColor32 key) {
  // The mask drops the alpha byte, so 0xFF102030 and 0x00102030 are the same colour.
  return ((pixel ^ key) & 0x00FFFFFFu) == 0;
}

// Passed to SetAlpha to make a whole bitmap opaque; the key is then irrelevant.
bool Never(platform::TColor32, platform::TColor32) { return false; }

}  // namespace

std::unique_ptr<TBitmap32> TUtil::LoadBitmapForScreen(const fs::path& fileName, float& width,
                                                      float& height) {
  if (!fs::is_regular_file(fileName))
    throw EUtilError("getBmp32ScreenResoultion:no existe el fichero \"" + fileName.string() + "\"");
  TBitmap32 decoded;
  LoadByExtension(decoded, fileName);
  // The size is taken before the reduction to 600, so callers learn the decoded size and not that
  // of the returned bitmap. For a JPEG decoded at scale 2 or 4 it is already the reduced one.
  width = float(decoded.Width());
  height = float(decoded.Height());
  return ReduceForScreen(decoded);
}

void TUtil::LoadPngWithAlpha(TBitmap32& bitmap, const fs::path& fileName, bool& transparent) {
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  const engine::TPngInfo info = engine::ReadPngToBitmap32(file, bitmap);
  // In PNG, colour types 4 and 6 are grey and RGB with an alpha channel of their own.
  const bool alphaChannel = info.ColorType == 4 || info.ColorType == 6;
  switch (info.Transparency) {
    case engine::TPngTransparency::ptmNone:
      SetAlpha(bitmap, Never, 0);
      transparent = false;
      break;
    case engine::TPngTransparency::ptmBit:
      // One colour stands for transparency: pixels equal to it get alpha 0, the others 255.
      SetAlpha(bitmap, SameColour, info.TransparentColor);
      transparent = true;
      break;
    case engine::TPngTransparency::ptmPartial:
      // With a real alpha channel the decoded alpha is kept untouched. Otherwise the bitmap is
      // made opaque and the caller's flag keeps the value it came with.
      if (alphaChannel)
        transparent = true;
      else
        SetAlpha(bitmap, Never, 0);
      break;
  }
}

void TUtil::LoadGdipBitmap32(TBitmap32& bitmap, const fs::path& fileName) {
  LoadFileToBitmap32(fileName, bitmap, false);
}

void TUtil::ExportImageFile(const fs::path& source, const fs::path& target, bool asJpeg,
                            float& width, float& height) {
  // The export starts from the screen version, so the written picture has at most 600 pixels on
  // its longer side, while width and height report the decoded size.
  const std::unique_ptr<TBitmap32> bitmap = LoadBitmapForScreen(source, width, height);
  // A ".png" target wins over asJpeg. The comparison is exact, so ".PNG" goes on to the branches
  // below.
  if (target.extension() == ".png") {
    engine::SaveBitmap32ToPngFile(*bitmap, target, true, engine::kFastPngLevel);
  } else if (asJpeg) {
    // replace_extension changes the path in place, hence the copy. With asJpeg a target "a.bmp" is
    // written as "a.jpg", so the file may not be at the path the caller gave.
    fs::path jpeg = target;
    TImageWrapper::ExportBitmap(*TJPGWrapper::Create(), *bitmap, jpeg.replace_extension(".jpg"));
  } else {
    TImageWrapper::ExportBitmap(*TImageWrapper::ClassForExtension(target.extension().string())(),
                                *bitmap, target);
  }
}

// The JPEG writer keeps no profile, so the pixels go through the source's profile into sRGB.
void TUtil::SaveAsJpeg95(const fs::path& source, const fs::path& target) {
  TBitmap32 bitmap;
  LoadFileToBitmap32(source, bitmap, true);
  // The rotation is applied to the pixels themselves, using the orientation read from the source
  // file.
  engine::TurnUpright(bitmap, GetPictureOrientation(source));
  // A JPEG keeps no transparency: what shows through is the white of paper. A JPEG source has
  // none, and a pass over all its pixels would cost a tenth of the re-encoding.
  if (!IsJpegFile(source)) FlattenOnto(bitmap, platform::clWhite32);
  // The picture is encoded completely in memory before the target is written, so a failure in the
  // encoder comes before the target is touched.
  platform::TMemoryStream encoded;
  engine::SaveBitmap32ToJpegStream(bitmap, encoded, kJpeg95);
  platform::WriteScratchFile(
      target, {reinterpret_cast<const char*>(encoded.Memory()), encoded.Bytes().size()});
}

std::unique_ptr<TBitmap32> ShrinkShortSideTo500(const TBitmap32& bitmap) {
  const int w = bitmap.Width(), h = bitmap.Height();
  // An empty bitmap is copied, since the division by the shorter side below would otherwise be by
  // zero.
  if (w == 0 || h == 0) return std::make_unique<TBitmap32>(bitmap);
  // For 3000 x 2000 the longer side becomes 500 * 3000 / 2000 = 750, so the result is 750 x 500.
  const int longer =
      int(platform::DelphiRound(double(kShortSide) * std::max(w, h) / std::min(w, h)));
  int width = w <= h ? kShortSide : longer;
  int height = w <= h ? longer : kShortSide;
  // Prevents enlarging: 400 x 300 would become 667 x 500, which has more pixels, so it keeps its
  // own size. The products are taken in 64 bits because 50000 x 50000 already exceeds an int.
  if (int64_t{width} * height > int64_t{w} * h) {
    width = w;
    height = h;
  }
  auto shrunk = std::make_unique<TBitmap32>(width, height);
  StretchInto(*shrunk, bitmap,
              platform::TKernelResampler(std::make_unique<platform::TLanczosKernel>(),
                                         platform::kmTableLinear));
  return shrunk;
}

}  // namespace foundation
