/*
 * Saves a bitmap as JPEG, PNG, BMP or TIFF. The format is found in two steps: a file extension
 * leads to a wrapper class, and the MIME type of a wrapper leads to an encoder in a fixed table.
 * ExportBitmap runs that encoder into memory and hands the result to the file writer only once the
 * picture is complete. For JPEG, PNG and BMP the raster engine encodes first and the resolution is
 * then put into the finished bytes; for TIFF it goes to the writer as tags.
 */
#include "foundation/images/image_wrapper.h"

#include <array>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/raster/bmp_codec.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_chunk.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_file.h"
#include "foundation/images/tiff_files.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"

namespace foundation {
namespace {

using platform::TBitmap32;
using platform::TMemoryStream;
using platform::TStream;

constexpr int kDefaultJpegQuality = 75;
constexpr double kMetresPerInch = 0.0254;
// Signature (8) and the IHDR chunk (4 + 4 + 13 + 4).
constexpr size_t kPngHeaderEnd = 33;
// SOI, the APP0 marker and length, "JFIF\0" and the version, then units and densities.
constexpr size_t kJfifUnitsAt = 13;
// The 14-byte file header plus 24 bytes into the info header; the vertical density follows at 42.
constexpr size_t kBmpPelsPerMetreAt = 38;

// Indexed by TImageKind, so the order must stay that of the enum.
constexpr std::array<const char*, 5> kKindNames = {"JPG", "PNG", "BMP", "TIF", "TIFF"};

bool HasResolution(int32_t xDpi, int32_t yDpi) { return xDpi > 0 && yDpi > 0; }

// Rounds to the nearest whole number: 96 dpi is 3779.53 pixels per metre and gives 3780.
uint32_t PelsPerMetre(int32_t dpi) { return uint32_t(std::lround(dpi / kMetresPerInch)); }

void PutBigEndian16(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value >> 8);
  at[1] = uint8_t(value);
}

void PutBigEndian32(uint8_t* at, uint32_t value) {
  PutBigEndian16(at, value >> 16);
  PutBigEndian16(at + 2, value);
}

void PutLittleEndian32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

void CopyOut(const TMemoryStream& encoded, TStream& stream) {
  stream.WriteBuffer(encoded.Memory(), encoded.Bytes().size());
}

// Tells whether the density fields can be patched. Bytes 4 and 5 hold the segment length, which
// may vary and is not compared; the size test covers the unit byte and both 16-bit densities, up
// to byte 18.
bool IsJfif(const TMemoryStream& encoded) {
  static constexpr uint8_t kStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 'J', 'F', 'I', 'F', 0};
  const std::vector<uint8_t>& b = encoded.Bytes();
  if (b.size() < kJfifUnitsAt + 5) return false;
  for (size_t i = 0; i < sizeof kStart; ++i)
    if (i != 4 && i != 5 && b[i] != kStart[i]) return false;
  return true;
}

void EncodeJpeg(const TBitmap32& bitmap, TStream& stream, int32_t xDpi, int32_t yDpi) {
  TMemoryStream encoded;
  engine::SaveBitmap32ToJpegStream(bitmap, encoded, kDefaultJpegQuality);
  // The JFIF densities have 16 bits, so a larger value would be cut (65536 would become 0); in
  // that case the encoder's own density stays.
  if (HasResolution(xDpi, yDpi) && IsJfif(encoded) && xDpi <= 0xFFFF && yDpi <= 0xFFFF) {
    uint8_t* units = encoded.Memory() + kJfifUnitsAt;
    units[0] = 1;  // dots per inch
    PutBigEndian16(units + 1, uint32_t(xDpi));
    PutBigEndian16(units + 3, uint32_t(yDpi));
  }
  CopyOut(encoded, stream);
}

void EncodePng(const TBitmap32& bitmap, TStream& stream, int32_t xDpi, int32_t yDpi) {
  TMemoryStream encoded;
  engine::SaveBitmap32ToPngStream(bitmap, encoded, false, engine::kFastPngLevel);
  if (!HasResolution(xDpi, yDpi)) return CopyOut(encoded, stream);
  std::vector<uint8_t> physical(9);
  PutBigEndian32(&physical[0], PelsPerMetre(xDpi));
  PutBigEndian32(&physical[4], PelsPerMetre(yDpi));
  physical[8] = 1;  // metres
  // A pHYs chunk must stand before the image data, so it is spliced in directly after IHDR.
  stream.WriteBuffer(encoded.Memory(), kPngHeaderEnd);
  engine::WritePngChunk(stream, "pHYs", physical);
  stream.WriteBuffer(encoded.Memory() + kPngHeaderEnd, encoded.Bytes().size() - kPngHeaderEnd);
}

void EncodeBmp(const TBitmap32& bitmap, TStream& stream, int32_t xDpi, int32_t yDpi) {
  TMemoryStream encoded;
  engine::SaveBmpToStream(encoded, bitmap, 24);
  if (HasResolution(xDpi, yDpi)) {
    PutLittleEndian32(encoded.Memory() + kBmpPelsPerMetreAt, PelsPerMetre(xDpi));
    PutLittleEndian32(encoded.Memory() + kBmpPelsPerMetreAt + 4, PelsPerMetre(yDpi));
  }
  CopyOut(encoded, stream);
}

void EncodeTiff(const TBitmap32& bitmap, TStream& stream, int32_t xDpi, int32_t yDpi) {
  SaveBitmap32ToLzwTiffStream(bitmap, stream, xDpi, yDpi);
}

struct TEncoderEntry {
  const char* MimeType;
  TImageEncoder Encoder;
};

constexpr TEncoderEntry kEncoders[] = {
    {"image/jpeg", EncodeJpeg},
    {"image/png", EncodePng},
    {"image/bmp", EncodeBmp},
    {"image/tiff", EncodeTiff},
};

}  // namespace

bool TImageWrapper::GetEncoder(TImageEncoder& encoder) const {
  const std::string mimeType = MimeType();
  // The comparison is exact, case included, and encoder is left unchanged when no entry matches.
  for (const TEncoderEntry& entry : kEncoders) {
    if (mimeType == entry.MimeType) {
      encoder = entry.Encoder;
      return true;
    }
  }
  return false;
}

TImageKind TImageWrapper::KindForExtension(const std::string& extension) {
  // One leading dot is dropped, so ".png" and "PNG" both match entry 1, ikPNG.
  const std::string name = extension.starts_with('.') ? extension.substr(1) : extension;
  for (size_t kind = 0; kind < kKindNames.size(); ++kind)
    if (platform::SameNameNoCase(name, kKindNames[kind])) return TImageKind(kind);
  return ikJPG;
}

// A kind outside the table makes at() raise std::out_of_range.
std::string TImageWrapper::KindName(TImageKind kind) { return kKindNames.at(size_t(kind)); }

TImageWrapperClass TImageWrapper::ClassForKind(TImageKind kind) {
  switch (kind) {
    case ikPNG:
      return TPNGWrapper::Create;
    case ikBMP:
      return TBMPWrapper::Create;
    case ikTIF:
    case ikTIFF:
      return TTifWrapper::Create;
    case ikJPG:
      // Leaves the switch to share the final return with values outside the enum.
      break;
  }
  return TJPGWrapper::Create;
}

TImageWrapperClass TImageWrapper::ClassForExtension(const std::string& extension) {
  return ClassForKind(KindForExtension(extension));
}

void TImageWrapper::ExportBitmap(const TImageWrapper& wrapper, const TBitmap32& bitmap,
                                 const std::filesystem::path& fileName) {
  TImageEncoder encoder = nullptr;
  if (!wrapper.GetEncoder(encoder)) throw TEExportFailure();
  // Encoder and file writer may raise different exceptions; callers see one type for them all. An
  // encoder that fails does so before the file is touched.
  try {
    TMemoryStream encoded;
    encoder(bitmap, encoded, wrapper.XResolution, wrapper.YResolution);
    engine::WriteRasterFile(fileName, encoded);
  } catch (const std::exception&) {
    throw TEExportFailure();
  }
}

}  // namespace foundation
