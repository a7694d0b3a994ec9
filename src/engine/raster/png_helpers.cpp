/*
 * Decodes PNG data through libpng into 32-bit bitmaps and works out how the file marks
 * transparency. ReadPngToBitmap32 does the decoding: it reads the header, checks the size, records
 * the transparency as stored, and only then sets the transforms and reads the rows. The loading
 * functions build on it and adjust alpha, outer colour and draw mode to the kind of transparency
 * found. Decoder errors, short reads included, leave as ERasterError, and TPngReader frees
 * libpng's structures on the way out.
 */
#include "engine/raster/png_helpers.h"

#include <png.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "engine/raster/raster_error.h"
#include "engine/raster/raster_file.h"
#include "engine/raster/raster_pixels.h"
#include "engine/raster/raster_size.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"

namespace engine {

using platform::TBitmap32;
using platform::TColor32;
using platform::TStream;

namespace {

constexpr png_uint_32 kLargestSide = 0x7FFFFFFF;  // the format's own limit; the pixel cap decides
constexpr png_uint_32 kChunkCacheMax = 1000;
// 64 MiB, the most libpng may allocate for one chunk, which also bounds an ICC profile after
// decompression.
constexpr png_alloc_size_t kChunkMallocMax = 64u << 20;

// Errors leave through libpng's frames as exceptions (they carry unwind tables).
[[noreturn]] void PngError(png_structp, png_const_charp message) {
  throw ERasterError(std::string("PNG error: ") + message);
}
void PngWarning(png_structp, png_const_charp) {}

void ReadData(png_structp png, png_bytep data, size_t length) {
  if (static_cast<TStream*>(png_get_io_ptr(png))->Read(data, length) != length)
    png_error(png, "unexpected end of data");
}

class TPngReader {
 public:
  TPngReader()
      : FPng(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning)) {
    // The destructor does not run when the constructor throws, so the read structure has to be
    // freed here.
    if (!FPng || !(FInfo = png_create_info_struct(FPng))) {
      png_destroy_read_struct(&FPng, nullptr, nullptr);
      throw std::bad_alloc();
    }
  }
  ~TPngReader() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
  // A copy would free the same libpng structures a second time.
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;

  png_structp FPng;
  png_infop FInfo = nullptr;
};

// Brings a sample of the file's bit depth to 0..255. At 2 bits the value 2 gives 2 * 255 / 3 =
// 170; at 8 bits the value is unchanged; at 16 bits the high byte is kept.
uint8_t ScaleSample(unsigned value, int bitDepth) {
  if (bitDepth == 16) return static_cast<uint8_t>(value >> 8);
  return static_cast<uint8_t>(value * 255 / ((1u << bitDepth) - 1));
}

TPngInfo PaletteTransparency(png_structp png, png_infop info, png_bytep alphas, int count) {
  TPngInfo result;
  result.ColorType = PNG_COLOR_TYPE_PALETTE;
  const int clear = static_cast<int>(std::count(alphas, alphas + count, 0));
  const int opaque = static_cast<int>(std::count(alphas, alphas + count, 255));
  // Alphas 255, 255 count as no transparency; 255, 0, 255 as one transparent colour, entry 1; 0,
  // 0, 255 or 128, 255 as partial, since one colour cannot describe them.
  if (clear + opaque == count && clear == 0) return result;
  if (clear != 1 || clear + opaque != count) {
    result.Transparency = TPngTransparency::ptmPartial;
    return result;
  }
  png_colorp palette = nullptr;
  int entries = 0;
  png_get_PLTE(png, info, &palette, &entries);
  const int index = static_cast<int>(std::find(alphas, alphas + count, 0) - alphas);
  result.Transparency = TPngTransparency::ptmBit;
  // An index past the palette has no colour to read, so TransparentColor then keeps its default.
  if (index < entries)
    result.TransparentColor =
        platform::Color32(palette[index].red, palette[index].green, palette[index].blue);
  return result;
}

TPngInfo Transparency(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  TPngInfo result;
  result.ColorType = colorType;
  // An alpha channel counts as partial transparency without looking at the pixels, even if all of
  // them turn out opaque.
  if (colorType & PNG_COLOR_MASK_ALPHA) {
    result.Transparency = TPngTransparency::ptmPartial;
    return result;
  }
  if (!png_get_valid(png, info, PNG_INFO_tRNS)) return result;
  png_bytep alphas = nullptr;
  int count = 0;
  png_color_16p color = nullptr;
  png_get_tRNS(png, info, &alphas, &count, &color);
  if (colorType == PNG_COLOR_TYPE_PALETTE) return PaletteTransparency(png, info, alphas, count);
  const int depth = png_get_bit_depth(png, info);
  result.Transparency = TPngTransparency::ptmBit;
  // The tRNS colour is stored at the file's bit depth, so it is scaled to 8 bits: grey 5 of a
  // 4-bit file becomes 5 * 255 / 15 = 85.
  result.TransparentColor =
      colorType == PNG_COLOR_TYPE_GRAY
          ? platform::Gray32(ScaleSample(color->gray, depth))
          : platform::Color32(ScaleSample(color->red, depth), ScaleSample(color->green, depth),
                              ScaleSample(color->blue, depth));
  return result;
}

// Every layout becomes 8-bit B, G, R, A.
void SetReadTransforms(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS);
  if (tRNS) png_set_tRNS_to_alpha(png);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  // Palette images pass this test, as their colour type 3 contains the colour bit 2; only grey
  // types have their value repeated into three channels.
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Adds the fourth byte, opaque, only where neither an alpha channel nor tRNS already provides
  // one.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !tRNS) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Rewrites info to describe the transformed rows. The colour type and depth tests above need the
  // stored values and so must come before it, while the row size check in ReadPngToBitmap32 needs
  // the new ones.
  png_read_update_info(png, info);
}

// The pointers go straight into the bitmap's pixels and libpng writes through them despite the
// const parameter, so they hold only as long as the bitmap is not resized.
std::vector<png_bytep> RowPointers(const TBitmap32& bitmap) {
  std::vector<png_bytep> rows(bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    rows[y] = reinterpret_cast<png_bytep>(const_cast<TColor32*>(bitmap.ScanLine(y)));
  return rows;
}

}  // namespace

TPngInfo ReadPngToBitmap32(TStream& stream, TBitmap32& bitmap) {
  TPngReader reader;
  png_structp png = reader.FPng;
  png_infop info = reader.FInfo;
  // Raises libpng's default limit on the sides, which would otherwise refuse a long narrow picture
  // before CheckRasterSize sees it.
  png_set_user_limits(png, kLargestSide, kLargestSide);
  png_set_chunk_cache_max(png, kChunkCacheMax);
  png_set_chunk_malloc_max(png, kChunkMallocMax);
  png_set_read_fn(png, &stream, ReadData);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info),
                    height = png_get_image_height(png, info);
  CheckRasterSize(width, height);
  // Has to precede SetReadTransforms, after which info no longer shows the colour type and depth
  // stored in the file.
  const TPngInfo result = Transparency(png, info);
  SetReadTransforms(png, info);
  // libpng writes whole rows into the bitmap, so a row must be exactly four bytes a pixel: 400 for
  // a width of 100.
  if (png_get_rowbytes(png, info) != size_t{width} * 4) png_error(png, "unsupported pixel layout");
  // From here on the bitmap is changed, even when a later row raises an error.
  bitmap.SetSize(static_cast<int>(width), static_cast<int>(height));
  std::vector<png_bytep> rows = RowPointers(bitmap);
  png_read_image(png, rows.data());
  // Reads the chunks after the pixels through IEND, which leaves the stream just behind the PNG.
  png_read_end(png, nullptr);
  return result;
}

bool ReadPngIccProfile(TStream& stream, std::vector<uint8_t>& profile) {
  TPngReader reader;
  png_set_chunk_malloc_max(reader.FPng, kChunkMallocMax);
  png_set_read_fn(reader.FPng, &stream, ReadData);
  // Stops at the start of the pixel data, so no pixels are decoded; the stream is not moved back
  // afterwards.
  png_read_info(reader.FPng, reader.FInfo);
  png_charp name = nullptr;
  int compression = 0;
  png_bytep data = nullptr;
  png_uint_32 length = 0;
  if (!png_get_iCCP(reader.FPng, reader.FInfo, &name, &compression, &data, &length)) return false;
  // The data belongs to libpng and goes when the reader is destroyed, hence the copy. Without a
  // profile the vector is left as it was.
  profile.assign(data, data + length);
  return true;
}

bool LoadPngStreamToBitmap32(TBitmap32& bitmap, TStream& stream, bool setDrawMode) {
  const TPngInfo info = ReadPngToBitmap32(stream, bitmap);
  bool hasAlpha = true;
  switch (info.Transparency) {
    case TPngTransparency::ptmNone:
      SetBitmapAlpha(bitmap, 0);
      hasAlpha = false;
      break;
    case TPngTransparency::ptmBit:
      // Decoding gave pixels of the tRNS colour alpha 0; this makes them opaque again, and the
      // outer colour carries the transparency instead.
      SetBitmapAlpha(bitmap, 0xFF);
      bitmap.SetOuterColor(info.TransparentColor);
      break;
    case TPngTransparency::ptmPartial:
      break;
  }
  if (setDrawMode) bitmap.SetDrawMode(hasAlpha ? platform::dmBlend : platform::dmOpaque);
  return hasAlpha;
}

bool LoadPngFileToBitmap32(TBitmap32& bitmap, const std::filesystem::path& fileName,
                           bool setDrawMode) {
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  return LoadPngStreamToBitmap32(bitmap, file, setDrawMode);
}

void SaveBitmap32ToPngFile(const TBitmap32& bitmap, const std::filesystem::path& fileName,
                           bool withAlpha, int compressionLevel) {
  // The encoded picture is held in memory first, so an encoding error leaves before
  // WriteRasterFile is reached.
  platform::TMemoryStream encoded;
  SaveBitmap32ToPngStream(bitmap, encoded, withAlpha, compressionLevel);
  WriteRasterFile(fileName, encoded);
}

}  // namespace engine
