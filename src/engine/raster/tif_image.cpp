/*
 * Decodes one page of a TIFF stream into a bitmap through libtiff, which reads the stream by way
 * of the callbacks here. All of them share one TTiffSource: the stream, the offset where the TIFF
 * begins, and the first error reported. Loading opens the handle, selects the page, checks its
 * size and sample format, decodes into a temporary bitmap, and converts that to straight colours
 * before the caller's bitmap is touched.
 */
#include "engine/raster/tif_image.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/raster/raster_error.h"
#include "engine/raster/raster_pixels.h"
#include "engine/raster/raster_size.h"
#include "engine/raster/tiff_library.h"

namespace engine {

using platform::TSeekOrigin;
using platform::TStream;

namespace {

// libtiff, loaded with the first TIFF picture; one that cannot be loaded fails as that picture.
const TTiffLibrary& Tiff() { return platform::LoadedFor<TTiffLibrary, ERasterError>(); }

// The largest single allocation the library may make for one file.
constexpr tmsize_t kMaxSingleAlloc = tmsize_t{512} << 20;

// What the library's callbacks work on. Stream errors become failed calls: exceptions must not
// cross the library's frames, which hold its own allocations.
struct TTiffSource {
  TStream* Stream;
  // Stream position of the TIFF's first byte; the library's offset 0 stands for it.
  int64_t Start;
  // Only the first message is kept, as later ones tend to be consequences of it.
  std::string FirstError;
};

TTiffSource& Source(thandle_t handle) { return *static_cast<TTiffSource*>(handle); }

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
  try {
    return static_cast<tmsize_t>(Source(handle).Stream->Read(buffer, static_cast<size_t>(size)));
  } catch (const std::exception&) {
    return -1;
  }
}

// Pictures are only read, so any write is reported as failed.
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  TTiffSource& source = Source(handle);
  try {
    // toff_t is unsigned; the signed cast brings back negative distances for relative seeks.
    const int64_t delta = static_cast<int64_t>(offset);
    // With Start at 100, a seek to offset 8 goes to stream position 108 and returns 8.
    if (whence == SEEK_SET)
      return static_cast<toff_t>(
          source.Stream->Seek(source.Start + delta, TSeekOrigin::soBeginning) - source.Start);
    // Relative seeks need no Start added, but their result is still turned into an offset from it.
    const TSeekOrigin origin = whence == SEEK_CUR ? TSeekOrigin::soCurrent : TSeekOrigin::soEnd;
    return static_cast<toff_t>(source.Stream->Seek(delta, origin) - source.Start);
  } catch (const std::exception&) {
    return static_cast<toff_t>(-1);
  }
}

// The stream belongs to the caller, so closing the TIFF leaves it open.
int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) {
  TTiffSource& source = Source(handle);
  try {
    return static_cast<toff_t>(source.Stream->Size() - source.Start);
  } catch (const std::exception&) {
    return 0;
  }
}

// Returning 0 says that the file cannot be mapped, so the library reads through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int ErrorHandler(TIFF*, void* userData, const char* module, const char* format, va_list args) {
  std::string& first = static_cast<TTiffSource*>(userData)->FirstError;
  if (first.empty()) {
    // A longer message is cut to 511 characters and its terminator.
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    first = std::string(module && *module ? module : "TIFF") + ": " + message;
  }
  // A nonzero result marks the message as handled, which keeps libtiff from also calling its
  // global handler.
  return 1;
}

// Warnings are dropped and do not reach the global handler either.
int WarningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TTiffCloser {
  void operator()(TIFF* tif) const { Tiff().Close(tif); }
};
using TTiffHandle = std::unique_ptr<TIFF, TTiffCloser>;

TTiffHandle OpenTiff(TTiffSource& source) {
  // The options are needed only during the open call; the unique_ptr frees them on return, whether
  // or not the open succeeds.
  std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(Tiff().OpenOptionsAlloc(),
                                                                       Tiff().OpenOptionsFree);
  Tiff().OpenOptionsSetErrorHandlerExtR(options.get(), ErrorHandler, &source);
  Tiff().OpenOptionsSetWarningHandlerExtR(options.get(), WarningHandler, nullptr);
  Tiff().OpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAlloc);
  // In the mode, "r" opens for reading and "m" turns memory mapping off. The result is null when
  // the open fails, with the reason left in the source.
  return TTiffHandle(Tiff().ClientOpenExt("", "rm", &source, ReadProc, WriteProc, SeekProc,
                                          CloseProc, SizeProc, MapProc, UnmapProc, options.get()));
}

// Prefers the library's own message; the fallback serves when no error was reported.
[[noreturn]] void Fail(const TTiffSource& source, const char* fallback) {
  throw ERasterError(source.FirstError.empty() ? std::string(fallback) : source.FirstError);
}

// The library delivers R, G, B, A bytes with the colours premultiplied by alpha.
void ToStraightBgra(platform::TBitmap32& bitmap) {
  platform::TColor32* bits = bitmap.Bits();
  for (size_t i = 0, n = size_t(bitmap.Width()) * size_t(bitmap.Height()); i < n; ++i) {
    const platform::TColor32 c = bits[i];
    // Swaps the lowest and third bytes and keeps alpha and green: 0x80102030 becomes 0x80302010.
    bits[i] = (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
  }
  // Must follow the swap, since it takes the channels apart by the bitmap's own layout.
  UnpremultiplyBitmap(bitmap);
}

// The library's RGBA conversion reads unsigned samples of 1, 2, 4, 8 or 16 bits; say which sample
// format a refused file has rather than the library's generic refusal.
void CheckSampleFormat(TIFF* tif) {
  // The getter is variadic and writes through these pointers unchecked, so both must be uint16_t,
  // the type libtiff uses for these tags.
  uint16_t bits = 1, format = SAMPLEFORMAT_UINT;
  Tiff().GetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  Tiff().GetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  // Tested before the bit count, so that a 32-bit float file is refused for its format and not for
  // its width.
  if (format == SAMPLEFORMAT_IEEEFP)
    throw ERasterError("TIFF: floating-point samples (" + std::to_string(bits) +
                       " bits) are not read");
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
    throw ERasterError("TIFF: " + std::to_string(bits) + "-bit samples are not read");
}

}  // namespace

void TTifImage::LoadFromStream(TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                               platform::TPoint) {
  // Declared before the handle and so destroyed after it: closing the TIFF may still use the
  // source.
  TTiffSource source{&stream, stream.Position(), {}};
  const TTiffHandle tif = OpenTiff(source);
  if (!tif) Fail(source, "Cannot read the TIFF picture");
  // Set before the page check, so the count is known even when the requested page does not exist.
  FPageCount = Tiff().NumberOfDirectories(tif.get());
  if (pageIndex < 0 || pageIndex >= FPageCount) throw ERasterError("Requested non-existing page");
  if (!Tiff().SetDirectory(tif.get(), static_cast<tdir_t>(pageIndex)))
    Fail(source, "Cannot read the TIFF page");

  uint32_t width = 0, height = 0;
  Tiff().GetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  Tiff().GetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  // Comes before any pixel memory is allocated, as the sizes are whatever the file claims.
  CheckRasterSize(width, height);
  CheckSampleFormat(tif.get());
  char unsupported[1024] = {};
  if (!Tiff().RGBAImageOK(tif.get(), unsupported))
    throw ERasterError(std::string("TIFF: ") + unsupported);
  FWidth = static_cast<int>(width);
  FHeight = static_cast<int>(height);

  // Decoded aside, so that a damaged file keeps the target; libtiff fills the picture whole.
  platform::TBitmap32 picture;
  picture.SetSizeForOverwrite(FWidth, FHeight);
  // Top-left orientation puts the first row first, where the plain call would start at the bottom.
  // The final 0 lets the library continue past read errors within the picture.
  if (!Tiff().ReadRGBAImageOriented(tif.get(), width, height,
                                    reinterpret_cast<uint32_t*>(picture.Bits()),
                                    ORIENTATION_TOPLEFT, 0))
    Fail(source, "Cannot read the TIFF picture");
  ToStraightBgra(picture);
  // From here on the decode has succeeded, and the caller's bitmap takes the page's size and
  // pixels.
  bitmap.SetSizeForOverwrite(FWidth, FHeight);
  std::copy_n(picture.Bits(), size_t(FWidth) * size_t(FHeight), bitmap.Bits());
}

}  // namespace engine
