/*
 * Reads and writes TIFF pictures through libtiff's client interface, with callbacks in place of a
 * file. Reading goes straight to the caller's stream, whose position is put back at the end;
 * saving goes to a buffer in memory that reaches the stream only when complete. Open joins a
 * client object to its set of callbacks, and the first error text left in that client becomes the
 * message of an EPictureDecode. The client must be declared before the handle, because closing the
 * handle can still use it.
 */
#include "foundation/images/tiff_files.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "engine/raster/tiff_library.h"

namespace foundation {
namespace {

// libtiff, loaded with the first TIFF picture; one that cannot be loaded fails as that picture.
const engine::TTiffLibrary& Tiff() {
  return platform::LoadedFor<engine::TTiffLibrary, EPictureDecode>();
}

// 256 MiB. It limits what one allocation in libtiff may take when a damaged file claims enormous
// sizes.
constexpr tmsize_t kMaxSingleAlloc = tmsize_t{256} << 20;

// What libtiff's client interface hands back to the procedures below.
struct TTiffClient {
  std::string Error;
};

// A TIFF file being written in memory.
struct TTiffBuffer : TTiffClient {
  std::vector<uint8_t> Bytes;
  // May lie past the end of Bytes after a seek; the next write then fills the gap with zeros.
  uint64_t Position = 0;
};

// A TIFF file read straight from a stream, from its position at construction, which it puts
// back: libtiff reads the header and the tags it is asked for, not the whole file.
struct TTiffSource : TTiffClient {
  explicit TTiffSource(platform::TStream& stream) : Stream(stream), Start(stream.Position()) {}
  ~TTiffSource() { Stream.SetPosition(Start); }
  // A copy would have a destructor of its own and move the stream back a second time.
  TTiffSource(const TTiffSource&) = delete;
  TTiffSource& operator=(const TTiffSource&) = delete;

  platform::TStream& Stream;
  int64_t Start;
};

// The handle was made from a TTiffClient pointer, so it is turned back into that type first and
// only then into T. T is not checked: it must be the type that was given to Open.
template <class T>
T& ClientOf(thandle_t handle) {
  return static_cast<T&>(*static_cast<TTiffClient*>(handle));
}

tmsize_t ReadProc(thandle_t handle, void* data, tmsize_t size) {
  TTiffBuffer& buffer = ClientOf<TTiffBuffer>(handle);
  // Testing the position first keeps the unsigned subtraction below from wrapping. At position 90
  // of 100 bytes, a request for 50 gives 10.
  if (size <= 0 || buffer.Position >= buffer.Bytes.size()) return 0;
  const uint64_t count = std::min<uint64_t>(uint64_t(size), buffer.Bytes.size() - buffer.Position);
  std::memcpy(data, buffer.Bytes.data() + buffer.Position, count);
  buffer.Position += count;
  return tmsize_t(count);
}

tmsize_t NoWriteProc(thandle_t, void*, tmsize_t) { return 0; }

tmsize_t WriteProc(thandle_t handle, void* data, tmsize_t size) {
  TTiffBuffer& buffer = ClientOf<TTiffBuffer>(handle);
  if (size <= 0) return 0;
  const uint64_t end = buffer.Position + uint64_t(size);
  // Grows the buffer but never shrinks it, since libtiff goes back to fill in offsets: 4 bytes
  // written at position 4 of a 100-byte file leave it at 100, while 20 bytes at 90 make it 110.
  if (end > buffer.Bytes.size()) buffer.Bytes.resize(end);
  std::memcpy(buffer.Bytes.data() + buffer.Position, data, size_t(size));
  buffer.Position = end;
  return size;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  TTiffBuffer& buffer = ClientOf<TTiffBuffer>(handle);
  const uint64_t base = whence == SEEK_CUR   ? buffer.Position
                        : whence == SEEK_END ? buffer.Bytes.size()
                                             : 0;
  // A negative offset arrives as a huge unsigned number, and the addition wraps back to the right
  // place: 100 plus the unsigned form of -8 is 92.
  buffer.Position = base + offset;
  return buffer.Position;
}

toff_t SizeProc(thandle_t handle) { return ClientOf<TTiffBuffer>(handle).Bytes.size(); }

// The stream procedures keep the stream's exceptions out of libtiff, which is C.
tmsize_t StreamReadProc(thandle_t handle, void* data, tmsize_t size) {
  if (size <= 0) return 0;
  try {
    return tmsize_t(ClientOf<TTiffSource>(handle).Stream.Read(data, size_t(size)));
  } catch (const std::exception&) {
    // Tells libtiff that the read failed, as distinct from 0 bytes at the end.
    return -1;
  }
}

toff_t StreamSeekProc(thandle_t handle, toff_t offset, int whence) {
  TTiffSource& source = ClientOf<TTiffSource>(handle);
  try {
    const int64_t target = int64_t(offset);
    if (whence == SEEK_CUR)
      return toff_t(source.Stream.Seek(target, platform::TSeekOrigin::soCurrent) - source.Start);
    if (whence == SEEK_END)
      return toff_t(source.Stream.Seek(target, platform::TSeekOrigin::soEnd) - source.Start);
    // Positions given to libtiff count from Start, so a TIFF may begin in the middle of a stream:
    // with Start at 1000, a seek to 8 moves the stream to 1008 and returns 8.
    return toff_t(source.Stream.Seek(source.Start + target, platform::TSeekOrigin::soBeginning) -
                  source.Start);
  } catch (const std::exception&) {
    return toff_t(-1);
  }
}

toff_t StreamSizeProc(thandle_t handle) {
  TTiffSource& source = ClientOf<TTiffSource>(handle);
  try {
    // Only the part from Start on belongs to the picture: 5000 bytes with Start at 1000 count as
    // 4000.
    return toff_t(source.Stream.Size() - source.Start);
  } catch (const std::exception&) {
    return 0;
  }
}

// Nothing to release: the client object belongs to the function that called Open.
int CloseProc(thandle_t) { return 0; }
// Returning 0 says that the data cannot be mapped into memory, so libtiff uses the read procedure.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// Keeps only the first message, since later ones are often mere consequences of it. A long text is
// cut to 511 characters, and returning 1 tells libtiff that the message is dealt with, so its
// global handler stays silent.
int ErrorHandler(TIFF*, void* userData, const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  TTiffClient& client = *static_cast<TTiffClient*>(userData);
  if (client.Error.empty()) client.Error = std::string(module ? module : "TIFF") + ": " + text;
  return 1;
}

int WarningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TTiffCloser {
  void operator()(TIFF* tif) const { Tiff().Close(tif); }
};
using TTiffHandle = std::unique_ptr<TIFF, TTiffCloser>;

struct TTiffProcs {
  TIFFReadWriteProc Read;
  TIFFReadWriteProc Write;
  TIFFSeekProc Seek;
  TIFFSizeProc Size;
};

// Each set fits one client type, TTiffBuffer here and TTiffSource below; pairing them otherwise
// would make ClientOf cast to the wrong type.
constexpr TTiffProcs kBufferWriter = {ReadProc, WriteProc, SeekProc, SizeProc};
constexpr TTiffProcs kStreamReader = {StreamReadProc, NoWriteProc, StreamSeekProc, StreamSizeProc};

TTiffHandle Open(TTiffClient& client, const char* mode, const TTiffProcs& procs) {
  // The options are needed only for the opening call and are freed when Open returns, also when it
  // throws.
  std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(Tiff().OpenOptionsAlloc(),
                                                                       Tiff().OpenOptionsFree);
  Tiff().OpenOptionsSetErrorHandlerExtR(options.get(), ErrorHandler, &client);
  Tiff().OpenOptionsSetWarningHandlerExtR(options.get(), WarningHandler, nullptr);
  Tiff().OpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAlloc);
  // The pointer is passed as TTiffClient, the type that ClientOf and ErrorHandler expect. libtiff
  // keeps it, so client must outlive the returned handle.
  TTiffHandle tif(Tiff().ClientOpenExt("", mode, static_cast<TTiffClient*>(&client), procs.Read,
                                       procs.Write, procs.Seek, CloseProc, procs.Size, MapProc,
                                       UnmapProc, options.get()));
  if (!tif)
    throw EPictureDecode(client.Error.empty() ? "Cannot read the TIFF picture" : client.Error);
  return tif;
}

void Check(int ok, const TTiffBuffer& buffer) {
  if (!ok)
    throw EPictureDecode(buffer.Error.empty() ? "Cannot write the TIFF picture" : buffer.Error);
}

void CheckRead(bool ok, const TTiffSource& source) {
  if (!ok)
    throw EPictureDecode(source.Error.empty() ? "Cannot read the TIFF picture" : source.Error);
}

void WriteHeader(TIFF* tif, const platform::TBitmap32& bitmap, int xDpi, int yDpi) {
  // SetField takes variable arguments and cannot convert them, so each cast must give the type
  // that libtiff reads for that tag.
  Tiff().SetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(bitmap.Width()));
  Tiff().SetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(bitmap.Height()));
  Tiff().SetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
  Tiff().SetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  Tiff().SetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  Tiff().SetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  Tiff().SetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
  // Must follow the fields above: libtiff works out its default strip from the bytes in a row,
  // which depend on width, samples and bits.
  Tiff().SetField(tif, TIFFTAG_ROWSPERSTRIP, Tiff().DefaultStripSize(tif, 0));
  if (xDpi > 0 && yDpi > 0) {
    Tiff().SetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    Tiff().SetField(tif, TIFFTAG_XRESOLUTION, float(xDpi));
    Tiff().SetField(tif, TIFFTAG_YRESOLUTION, float(yDpi));
  }
}

}  // namespace

TPictureSize ReadTiffSize(platform::TStream& stream) {
  TTiffSource source(stream);
  const TTiffHandle tif = Open(source, "rm", kStreamReader);
  uint32_t width = 0, height = 0;
  Tiff().GetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  Tiff().GetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  // The file holds unsigned sides, while TPictureSize holds int.
  if (width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX))
    throw EPictureDecode("TIFF: picture too large");
  return {int(width), int(height)};
}

bool ReadTiffIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile) {
  TTiffSource source(stream);
  const TTiffHandle tif = Open(source, "rm", kStreamReader);
  uint32_t count = 0;
  const void* data = nullptr;
  if (!Tiff().GetField(tif.get(), TIFFTAG_ICCPROFILE, &count, &data) || !data) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The bytes belong to libtiff and go away with the handle, so they are copied out before it
  // closes.
  profile.assign(bytes, bytes + count);
  return true;
}

// Copies the C, M, Y and K bytes of a picture into the four bytes of each bitmap pixel, without
// any colour conversion. Layouts it does not handle give false with bitmap unchanged; a failure
// while reading raises EPictureDecode.
bool LoadTiffStreamToInk(platform::TStream& stream, platform::TBitmap32& bitmap) {
  TTiffSource source(stream);
  const TTiffHandle tif = Open(source, "rm", kStreamReader);
  uint16_t photometric = 0, inkSet = INKSET_CMYK, samples = 1, bits = 1,
           planar = PLANARCONFIG_CONTIG;
  uint32_t width = 0, height = 0;
  // Read without a default: a missing tag leaves 0, which is not PHOTOMETRIC_SEPARATED and leads
  // to false. The tags read with GetFieldDefaulted fall back to the values the TIFF format
  // defines.
  Tiff().GetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);
  Tiff().GetFieldDefaulted(tif.get(), TIFFTAG_INKSET, &inkSet);
  Tiff().GetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
  Tiff().GetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
  Tiff().GetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
  Tiff().GetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  Tiff().GetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  // More than four samples are accepted and the extra ones skipped. Tiled files are turned away
  // because ReadScanline works on strips only, and separate planes because a row would then hold
  // one ink.
  if (photometric != PHOTOMETRIC_SEPARATED || inkSet != INKSET_CMYK || samples < 4 || bits != 8 ||
      planar != PLANARCONFIG_CONTIG || Tiff().IsTiled(tif.get()))
    return false;
  if (width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX))
    throw EPictureDecode("TIFF: picture too large");
  // Rows go into a bitmap of its own and are swapped in at the end, so a file that breaks off
  // halfway leaves the caller's bitmap as it was.
  platform::TBitmap32 ink;
  ink.SetSizeForOverwrite(int(width), int(height));
  std::vector<uint8_t> row(size_t(Tiff().ScanlineSize(tif.get())));
  // The loop below reads width * samples bytes of each row; a shorter scanline would make it run
  // past the buffer.
  CheckRead(row.size() >= size_t(width) * samples, source);
  for (uint32_t y = 0; y < height; ++y) {
    CheckRead(Tiff().ReadScanline(tif.get(), row.data(), y, 0) == 1, source);
    auto* out = reinterpret_cast<uint8_t*>(ink.ScanLine(int(y)));
    // With five samples, pixel 2 is read from byte 10 and written to byte 8.
    for (uint32_t x = 0; x < width; ++x) std::copy_n(&row[size_t(x) * samples], 4, &out[x * 4]);
  }
  bitmap.SwapPixels(ink);
  return true;
}

void SaveBitmap32ToLzwTiffStream(const platform::TBitmap32& bitmap, platform::TStream& stream,
                                 int xDpi, int yDpi) {
  TTiffBuffer buffer;
  {
    // The inner block closes the handle before the buffer is copied out, so whatever libtiff still
    // writes on closing is included.
    const TTiffHandle tif = Open(buffer, "wm", kBufferWriter);
    WriteHeader(tif.get(), bitmap, xDpi, yDpi);
    std::vector<uint8_t> row(size_t(bitmap.Width()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
      const platform::TColor32* pixel = bitmap.ScanLine(y);
      for (int x = 0; x < bitmap.Width(); ++x) {
        // Red lies in bits 16 to 23 and alpha is dropped: 0xFF102030 gives the bytes 10, 20, 30 in
        // hexadecimal.
        row[size_t(x) * 3] = uint8_t(pixel[x] >> 16);
        row[size_t(x) * 3 + 1] = uint8_t(pixel[x] >> 8);
        row[size_t(x) * 3 + 2] = uint8_t(pixel[x]);
      }
      Check(Tiff().WriteScanline(tif.get(), row.data(), uint32_t(y), 0) == 1, buffer);
    }
    // Written explicitly so that a failure can be raised; Close returns no result.
    Check(Tiff().WriteDirectory(tif.get()), buffer);
  }
  stream.WriteBuffer(buffer.Bytes.data(), buffer.Bytes.size());
}

}  // namespace foundation
