#include "foundation/images/tiff_files.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

namespace foundation {
namespace {

constexpr tmsize_t kMaxSingleAlloc = tmsize_t{256} << 20;

// A TIFF file held in memory, for libtiff's client interface.
struct TTiffBuffer {
  std::vector<uint8_t> Bytes;
  uint64_t Position = 0;
  std::string Error;
};

TTiffBuffer& BufferOf(thandle_t handle) { return *static_cast<TTiffBuffer*>(handle); }

tmsize_t ReadProc(thandle_t handle, void* data, tmsize_t size) {
  TTiffBuffer& buffer = BufferOf(handle);
  if (size <= 0 || buffer.Position >= buffer.Bytes.size()) return 0;
  const uint64_t count = std::min<uint64_t>(uint64_t(size), buffer.Bytes.size() - buffer.Position);
  std::memcpy(data, buffer.Bytes.data() + buffer.Position, count);
  buffer.Position += count;
  return tmsize_t(count);
}

tmsize_t WriteProc(thandle_t handle, void* data, tmsize_t size) {
  TTiffBuffer& buffer = BufferOf(handle);
  if (size <= 0) return 0;
  const uint64_t end = buffer.Position + uint64_t(size);
  if (end > buffer.Bytes.size()) buffer.Bytes.resize(end);
  std::memcpy(buffer.Bytes.data() + buffer.Position, data, size_t(size));
  buffer.Position = end;
  return size;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  TTiffBuffer& buffer = BufferOf(handle);
  const uint64_t base = whence == SEEK_CUR   ? buffer.Position
                        : whence == SEEK_END ? buffer.Bytes.size()
                                             : 0;
  buffer.Position = base + offset;
  return buffer.Position;
}

toff_t SizeProc(thandle_t handle) { return BufferOf(handle).Bytes.size(); }
int CloseProc(thandle_t) { return 0; }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int ErrorHandler(TIFF*, void* userData, const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  TTiffBuffer& buffer = *static_cast<TTiffBuffer*>(userData);
  if (buffer.Error.empty()) buffer.Error = std::string(module ? module : "TIFF") + ": " + text;
  return 1;
}

int WarningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TTiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TTiffHandle = std::unique_ptr<TIFF, TTiffCloser>;

TTiffHandle Open(TTiffBuffer& buffer, const char* mode) {
  std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                       TIFFOpenOptionsFree);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ErrorHandler, &buffer);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), WarningHandler, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAlloc);
  TTiffHandle tif(TIFFClientOpenExt("", mode, &buffer, ReadProc, WriteProc, SeekProc, CloseProc,
                                    SizeProc, MapProc, UnmapProc, options.get()));
  if (!tif)
    throw EPictureDecode(buffer.Error.empty() ? "Cannot read the TIFF picture" : buffer.Error);
  return tif;
}

// The rest of the stream from its position; the position is put back.
TTiffBuffer ReadRest(platform::TStream& stream) {
  const int64_t start = stream.Position();
  TTiffBuffer buffer;
  buffer.Bytes.resize(size_t(stream.Remaining()));
  stream.ReadBuffer(buffer.Bytes.data(), buffer.Bytes.size());
  stream.SetPosition(start);
  return buffer;
}

void Check(int ok, const TTiffBuffer& buffer) {
  if (!ok)
    throw EPictureDecode(buffer.Error.empty() ? "Cannot write the TIFF picture" : buffer.Error);
}

void WriteHeader(TIFF* tif, const platform::TBitmap32& bitmap, int xDpi, int yDpi) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(bitmap.Width()));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(bitmap.Height()));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  if (xDpi > 0 && yDpi > 0) {
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(xDpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(yDpi));
  }
}

}  // namespace

TPictureSize ReadTiffSize(platform::TStream& stream) {
  TTiffBuffer buffer = ReadRest(stream);
  const TTiffHandle tif = Open(buffer, "rm");
  uint32_t width = 0, height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  if (width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX))
    throw EPictureDecode("TIFF: picture too large");
  return {int(width), int(height)};
}

bool ReadTiffIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile) {
  TTiffBuffer buffer = ReadRest(stream);
  const TTiffHandle tif = Open(buffer, "rm");
  uint32_t count = 0;
  const void* data = nullptr;
  if (!TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &count, &data) || !data) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  profile.assign(bytes, bytes + count);
  return true;
}

void SaveBitmap32ToLzwTiffStream(const platform::TBitmap32& bitmap, platform::TStream& stream,
                                 int xDpi, int yDpi) {
  TTiffBuffer buffer;
  {
    const TTiffHandle tif = Open(buffer, "wm");
    WriteHeader(tif.get(), bitmap, xDpi, yDpi);
    std::vector<uint8_t> row(size_t(bitmap.Width()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
      const platform::TColor32* pixel = bitmap.ScanLine(y);
      for (int x = 0; x < bitmap.Width(); ++x) {
        row[size_t(x) * 3] = uint8_t(pixel[x] >> 16);
        row[size_t(x) * 3 + 1] = uint8_t(pixel[x] >> 8);
        row[size_t(x) * 3 + 2] = uint8_t(pixel[x]);
      }
      Check(TIFFWriteScanline(tif.get(), row.data(), uint32_t(y), 0) == 1, buffer);
    }
    Check(TIFFWriteDirectory(tif.get()), buffer);
  }
  stream.WriteBuffer(buffer.Bytes.data(), buffer.Bytes.size());
}

}  // namespace foundation
