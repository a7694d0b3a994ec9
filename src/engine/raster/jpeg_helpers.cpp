/*
 * Converts between JPEG data on platform streams and 32-bit bitmaps with libjpeg-turbo. Each
 * operation holds its codec state in a TDecompressor or TCompressor on the stack, so an exception
 * thrown in the middle still frees the codec's memory. Decoding keeps to the order the codec
 * needs: header, output settings, output size, plausibility check, bitmap allocation, start, rows,
 * and then finish or abort. Four-channel pictures pass through a row buffer and a converter, while
 * the others are decoded directly into the bitmap's rows. The file functions wrap the stream
 * functions.
 */
#include "engine/raster/jpeg_helpers.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/raster/exif_orientation.h"
#include "engine/raster/jpeg_support.h"
#include "engine/raster/raster_file.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"

namespace engine {

using platform::TBitmap32;
using platform::TColor32;
using platform::TStream;

namespace {

// What zero coefficients decode to in every colour space the codec gives as BGRA.
constexpr TColor32 kMidGrey = 0xFF808080;

// A decompressor reading the stream, destroyed on every path.
class TDecompressor {
 public:
  explicit TDecompressor(TStream& stream) {
    // The error manager is set before the create call, since that call already reports its
    // failures through it.
    FInfo.err = InitJpegErrorManager(FError);
    jpeg_create_decompress(&FInfo);
    // A constructor that throws gets no destructor call, so the codec state is released by hand
    // before the exception goes on.
    try {
      SetJpegStreamSource(&FInfo, stream);
    } catch (...) {
      jpeg_destroy_decompress(&FInfo);
      throw;
    }
  }
  ~TDecompressor() { jpeg_destroy_decompress(&FInfo); }
  // FInfo.err points at this object's FError, so a copy would refer to the wrong object and free
  // the codec's memory twice.
  TDecompressor(const TDecompressor&) = delete;
  TDecompressor& operator=(const TDecompressor&) = delete;

  jpeg_decompress_struct* operator->() { return &FInfo; }
  j_decompress_ptr Get() { return &FInfo; }

 private:
  jpeg_error_mgr FError;
  jpeg_decompress_struct FInfo{};
};

// The encoding counterpart, with the same rules for the error manager, cleanup and copying.
class TCompressor {
 public:
  explicit TCompressor(TStream& stream) {
    FInfo.err = InitJpegErrorManager(FError);
    jpeg_create_compress(&FInfo);
    try {
      SetJpegStreamDest(&FInfo, stream);
    } catch (...) {
      jpeg_destroy_compress(&FInfo);
      throw;
    }
  }
  ~TCompressor() { jpeg_destroy_compress(&FInfo); }
  TCompressor(const TCompressor&) = delete;
  TCompressor& operator=(const TCompressor&) = delete;

  jpeg_compress_struct* operator->() { return &FInfo; }
  j_compress_ptr Get() { return &FInfo; }

 private:
  jpeg_error_mgr FError;
  jpeg_compress_struct FInfo{};
};

bool IsFourChannel(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

void CheckScaleDenominator(int scaleDenominator) {
  if (scaleDenominator != 0 && scaleDenominator != 1 && scaleDenominator != 2 &&
      scaleDenominator != 4 && scaleDenominator != 8)
    throw std::invalid_argument("JPEG scale denominator must be 0, 1, 2, 4 or 8");
}

// Must come after jpeg_read_header, which resets the scale, and before the output size is
// computed. For 0 and 1 the codec's default of full size stays.
void SetScale(TDecompressor& d, int scaleDenominator) {
  if (scaleDenominator <= 1) return;
  d->scale_num = 1;
  d->scale_denom = static_cast<unsigned>(scaleDenominator);
}

void SizeBitmap(TBitmap32& bitmap, int width, int height) {
  try {
    bitmap.SetSizeForOverwrite(width, height);  // every row is decoded into it
  } catch (const std::exception& error) {
    throw platform::ESetsize("bm.setsize:cinfo.output_width, cinfo.output_height:" +
                             std::to_string(width) + "x" + std::to_string(height) + error.what());
  }
}

// Multiplies two 0..255 fractions, rounding to nearest: 128 x 128 = 16384, plus 127 is 16511, and
// dividing by 255 gives 64.
uint8_t Product(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Adobe writers store CMYK inverted (255 = no ink); without their marker the bytes are ink.
void CmykRowToBitmap32(const JSAMPLE* src, TColor32* dst, int width, bool inverted) {
  // Brings both storage forms to "255 = no ink", the light each ink lets through. Plain ink C = 55
  // and K = 127 become 200 and 128, whose product gives red 100.
  const uint8_t flip = inverted ? 0 : 0xFF;
  for (int x = 0; x < width; ++x, src += 4) {
    const uint8_t c = src[0] ^ flip, m = src[1] ^ flip, y = src[2] ^ flip, k = src[3] ^ flip;
    dst[x] = platform::Color32(Product(c, k), Product(m, k), Product(y, k));
  }
}

// Each pixel's four bytes take the ink of C, M, Y and K in memory order (255 = full ink).
void CmykRowToInk(const JSAMPLE* src, TColor32* dst, int width, bool inverted) {
  auto* ink = reinterpret_cast<uint8_t*>(dst);
  // The opposite flip to CmykRowToBitmap32, because the result here is the amount of ink: a stored
  // 255 in an inverted file becomes 0.
  const uint8_t flip = inverted ? 0xFF : 0;
  for (int i = 0; i < 4 * width; ++i) ink[i] = src[i] ^ flip;
}

using TCmykRowConverter = void (*)(const JSAMPLE*, TColor32*, int, bool);

// The bitmap must already have the codec's output size, as the converter takes its width from the
// bitmap while the buffer is sized from output_width.
void ReadCmykRows(TDecompressor& d, TBitmap32& bitmap, TCmykRowConverter convert) {
  std::vector<JSAMPLE> row(size_t{d->output_width} * 4);
  JSAMPROW rows[1] = {row.data()};
  while (d->output_scanline < d->output_height) {
    // Taken before the read, which advances output_scanline.
    const int y = static_cast<int>(d->output_scanline);
    jpeg_read_scanlines(d.Get(), rows, 1);
    convert(row.data(), bitmap.ScanLine(y), bitmap.Width(), d->saw_Adobe_marker);
  }
}

// The codec writes B, G, R, 0xFF straight into the bitmap's rows. When a sequential file's data
// runs out, every later row would decode from zero coefficients to mid-grey: once the codec has
// given out the rows it decoded ahead (its upsampling context), the rest is filled at once, so a
// few hundred bytes that declare a huge picture cost no more than its bitmap. False when the
// decode stopped that way.
bool ReadBgraRows(TDecompressor& d, TBitmap32& bitmap) {
  std::vector<JSAMPROW> rows(bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    rows[y] = reinterpret_cast<JSAMPROW>(bitmap.ScanLine(y));
  // Files of several scans are read whole before the first row: what they lack is known then.
  const bool endKnown = JpegDataRanOut(d.Get());
  // Two rows of MCUs in output lines: with vertical sampling 2 and 8-line blocks that is 32, and
  // at half scale 16.
  const JDIMENSION ahead = 2 * d->max_v_samp_factor * d->min_DCT_scaled_size;
  JDIMENSION last = d->output_height;
  while (d->output_scanline < last) {
    // The codec may deliver fewer rows than asked for, so each pass resumes at output_scanline.
    jpeg_read_scanlines(d.Get(), &rows[d->output_scanline], last - d->output_scanline);
    // Shortens the decode at most once. If the data is found to have run out at row 40 of 1000
    // with 32 rows ahead, last becomes 72 and rows 72 to 999 are filled below. Near the bottom the
    // minimum leaves last at the full height, and the decode ends normally.
    if (!endKnown && last == d->output_height && JpegDataRanOut(d.Get()))
      last = std::min(d->output_height, d->output_scanline + ahead);
  }
  if (last == d->output_height) return true;
  for (int y = static_cast<int>(last); y < bitmap.Height(); ++y)
    std::fill_n(bitmap.ScanLine(y), bitmap.Width(), kMidGrey);
  return false;
}

constexpr int kExifMarker = JPEG_APP0 + 1;

// The orientation that the first EXIF block giving one among the kept markers gives.
int MarkerOrientation(jpeg_saved_marker_ptr marker) {
  for (; marker; marker = marker->next) {
    if (marker->marker != kExifMarker) continue;
    const int orientation = ExifOrientation(marker->data, marker->data_length);
    // A block that yields the upright value counts like one without an orientation, so the search
    // goes on.
    if (orientation != kUprightOrientation) return orientation;
  }
  return kUprightOrientation;
}

// The data from the stream's position to its end.
int64_t BytesLeft(TStream& stream) { return stream.Size() - stream.Position(); }

}  // namespace

void CheckJpegDataFillsSize(int width, int height, int64_t bytes) {
  // Sides are rounded up to whole blocks in 64 bits, so huge sizes do not overflow. 100 x 50 gives
  // 13 x 7 = 91 blocks and needs at least 12 bytes; 65000 x 65000 gives 66,015,625 blocks, far
  // beyond the 4000 that 500 bytes allow.
  const int64_t blocks = (int64_t{width} + 7) / 8 * ((int64_t{height} + 7) / 8);
  if (blocks > 8 * std::max<int64_t>(bytes, 0))
    throw EJPEG("JPEG ERROR -- " + std::to_string(bytes) + " bytes cannot fill the declared size " +
                std::to_string(width) + "x" + std::to_string(height));
}

TJpegHeader ReadJpegHeader(TStream& stream) {
  const int64_t start = stream.Position();
  TJpegHeader header;
  {
    TDecompressor d(stream);
    // Must precede jpeg_read_header, because the codec discards APP1 markers it was not told to
    // keep. The limit is large enough for a whole marker segment.
    jpeg_save_markers(d.Get(), kExifMarker, 0xFFFF);
    jpeg_read_header(d.Get(), TRUE);
    header.Width = static_cast<int>(d->image_width);
    header.Height = static_cast<int>(d->image_height);
    header.ColorSpace.IsRGB = d->jpeg_color_space == JCS_RGB;
    header.ColorSpace.IsGrey = d->jpeg_color_space == JCS_GRAYSCALE;
    header.ColorSpace.IsCMYK = d->jpeg_color_space == JCS_CMYK;
    header.IsYCCK = d->jpeg_color_space == JCS_YCCK;
    header.Orientation = MarkerOrientation(d->marker_list);
  }
  // The codec may have read beyond the header, so the start is restored once the decompressor is
  // gone.
  stream.SetPosition(start);
  return header;
}

TJpegColorSpace ReadJpegColorSpace(TStream& stream) { return ReadJpegHeader(stream).ColorSpace; }

void LoadJpegStreamToBitmap32(TStream& stream, TBitmap32& bitmap, TJpegImageSize& size,
                              int scaleDenominator, const TJpegProgressEvent& progress) {
  CheckScaleDenominator(scaleDenominator);
  // Measured before the decompressor takes over the stream, since reading moves the position.
  const int64_t bytes = BytesLeft(stream);
  TDecompressor d(stream);
  // Declared after d, so it is destroyed first, while the codec state it was given still exists.
  TJpegProgress monitor(reinterpret_cast<j_common_ptr>(d.Get()), progress);
  jpeg_read_header(d.Get(), TRUE);
  size.Width = static_cast<int>(d->image_width);
  size.Height = static_cast<int>(d->image_height);
  SetScale(d, scaleDenominator);
  const bool fourChannel = IsFourChannel(d->jpeg_color_space);
  // The codec turns YCCK into CMYK but neither into RGB, so both are requested as CMYK and
  // converted row by row.
  d->out_color_space = fourChannel ? JCS_CMYK : JCS_EXT_BGRA;
  // Gives the scaled size without starting the decode, so the bitmap can be allocated first: a
  // width of 1001 at 1/4 becomes 251.
  jpeg_calc_output_dimensions(d.Get());
  size.OutputWidth = static_cast<int>(d->output_width);
  size.OutputHeight = static_cast<int>(d->output_height);
  // Uses the stored size even at a reduced scale, because the compressed data has to cover all the
  // blocks either way.
  CheckJpegDataFillsSize(size.Width, size.Height, bytes);
  SizeBitmap(bitmap, size.OutputWidth, size.OutputHeight);

  jpeg_start_decompress(d.Get());
  bool whole = true;
  if (fourChannel)
    ReadCmykRows(d, bitmap, CmykRowToBitmap32);
  else
    whole = ReadBgraRows(d, bitmap);
  // jpeg_finish_decompress raises an error while rows are still unread, so a decode stopped early
  // is aborted instead.
  if (whole)
    jpeg_finish_decompress(d.Get());
  else
    jpeg_abort_decompress(d.Get());
  monitor.Finish();
}

bool LoadJpegStreamToInk(TStream& stream, TBitmap32& bitmap, int scaleDenominator) {
  CheckScaleDenominator(scaleDenominator);
  const int64_t start = stream.Position();
  const int64_t bytes = BytesLeft(stream);
  {
    TDecompressor d(stream);
    jpeg_read_header(d.Get(), TRUE);
    // Other colours fall through after the header alone, with the bitmap untouched.
    if (IsFourChannel(d->jpeg_color_space)) {
      CheckJpegDataFillsSize(static_cast<int>(d->image_width), static_cast<int>(d->image_height),
                             bytes);
      d->out_color_space = JCS_CMYK;
      SetScale(d, scaleDenominator);
      jpeg_calc_output_dimensions(d.Get());
      SizeBitmap(bitmap, static_cast<int>(d->output_width), static_cast<int>(d->output_height));
      jpeg_start_decompress(d.Get());
      ReadCmykRows(d, bitmap, CmykRowToInk);
      jpeg_finish_decompress(d.Get());
      stream.SetPosition(start);
      return true;
    }
  }
  stream.SetPosition(start);
  return false;
}

void LoadJpegFileToBitmap32(const std::filesystem::path& fileName, TBitmap32& bitmap,
                            TJpegImageSize& size, int scaleDenominator,
                            const TJpegProgressEvent& progress) {
  // Opening the file is inside the try too, so that failure also carries the file name.
  try {
    platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
    LoadJpegStreamToBitmap32(file, bitmap, size, scaleDenominator, progress);
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string(error.what()) + ":" + fileName.string());
  }
}

void SaveBitmap32ToJpegStream(const TBitmap32& bitmap, TStream& stream, int quality,
                              const TJpegProgressEvent& progress) {
  TCompressor c(stream);
  c->image_width = static_cast<JDIMENSION>(bitmap.Width());
  c->image_height = static_cast<JDIMENSION>(bitmap.Height());
  c->input_components = 4;
  // The fourth byte of each pixel is skipped, so alpha does not affect the result.
  c->in_color_space = JCS_EXT_BGRX;
  // Needs in_color_space already set, and it resets the quantisation tables, so the quality has to
  // follow it.
  jpeg_set_defaults(c.Get());
  // TRUE caps the table entries at 255, which baseline JPEG requires.
  jpeg_set_quality(c.Get(), quality, TRUE);
  TJpegProgress monitor(reinterpret_cast<j_common_ptr>(c.Get()), progress);
  jpeg_start_compress(c.Get(), TRUE);
  // The codec only reads the rows it is given.
  std::vector<JSAMPROW> rows(bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    rows[y] = reinterpret_cast<JSAMPROW>(const_cast<TColor32*>(bitmap.ScanLine(y)));
  // next_scanline advances by the rows the codec accepted, so a partial write resumes at the right
  // row.
  while (c->next_scanline < c->image_height)
    jpeg_write_scanlines(c.Get(), &rows[c->next_scanline], c->image_height - c->next_scanline);
  jpeg_finish_compress(c.Get());
  monitor.Finish();
}

void SaveBitmap32ToJpegFile(const TBitmap32& bitmap, const std::filesystem::path& fileName,
                            int quality, const TJpegProgressEvent& progress) {
  platform::TMemoryStream encoded;
  SaveBitmap32ToJpegStream(bitmap, encoded, quality, progress);
  WriteRasterFile(fileName, encoded);
}

}  // namespace engine
