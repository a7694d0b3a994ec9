/*
 * Decodes and encodes JPEG 2000 files through OpenJPEG, which reaches the program's own streams by
 * read, write, skip and seek callbacks. Loading tells the format by the first bytes, checks the
 * picture's size, decodes, then samples the components into a 32-bit bitmap. Saving copies red,
 * green and blue into an OpenJPEG image and encodes it in memory before the file is written. The
 * two file functions turn exceptions into an error text, which the class methods raise again as
 * ERasterError. Smart pointers release the OpenJPEG objects when a step throws.
 */
#include "engine/raster/j2k_image.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <openjpeg.h>

#include "engine/raster/imaging_library.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_file.h"
#include "engine/raster/raster_size.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"

namespace engine {

using platform::TBitmap32;
using platform::TStream;

namespace {

constexpr const char* kCorrupted = "Image file is corrupted";
// The size in bytes of the buffer OpenJPEG keeps for a stream: 65,536.
constexpr OPJ_SIZE_T kStreamChunk = 1 << 16;
constexpr uint8_t kJp2Signature[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' '};
constexpr uint8_t kCodestreamSignature[] = {0xFF, 0x4F, 0xFF, 0x51};

struct TCodecDeleter {
  void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct TStreamDeleter {
  void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct TImageDeleter {
  void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using TCodec = std::unique_ptr<opj_codec_t, TCodecDeleter>;
using TOpjStream = std::unique_ptr<opj_stream_t, TStreamDeleter>;
using TImage = std::unique_ptr<opj_image_t, TImageDeleter>;

// OpenJPEG takes -1, not 0, as the end of the data. A short but non-zero count is passed on as it
// is.
OPJ_SIZE_T ReadData(void* buffer, OPJ_SIZE_T count, void* user) {
  const size_t n = static_cast<TStream*>(user)->Read(buffer, count);
  return n == 0 ? static_cast<OPJ_SIZE_T>(-1) : n;
}

OPJ_SIZE_T WriteData(void* buffer, OPJ_SIZE_T count, void* user) {
  return static_cast<TStream*>(user)->Write(buffer, count);
}

// The count is relative and may be negative. OpenJPEG expects the distance moved, or -1 on
// failure, so a move to before the start is refused.
OPJ_OFF_T SkipData(OPJ_OFF_T count, void* user) {
  auto* stream = static_cast<TStream*>(user);
  const int64_t from = stream->Position();
  if (from + count < 0) return -1;
  stream->Seek(count, platform::TSeekOrigin::soCurrent);
  return count;
}

OPJ_BOOL SeekData(OPJ_OFF_T position, void* user) {
  if (position < 0) return OPJ_FALSE;
  static_cast<TStream*>(user)->SetPosition(position);
  return OPJ_TRUE;
}

// The result only borrows the TStream: no free function is given, so the TStream must outlive it.
// Its address travels as void*, and the callbacks must cast back to exactly TStream.
TOpjStream OpenStream(TStream& stream, bool input) {
  TOpjStream opj(opj_stream_create(kStreamChunk, input ? OPJ_TRUE : OPJ_FALSE));
  if (!opj) throw ERasterError("OpenJPEG stream not created");
  opj_stream_set_user_data(opj.get(), &stream, nullptr);
  opj_stream_set_skip_function(opj.get(), SkipData);
  opj_stream_set_seek_function(opj.get(), SeekData);
  if (input) {
    opj_stream_set_read_function(opj.get(), ReadData);
    // OpenJPEG cannot ask the callbacks where the data ends, so it is told the number of bytes
    // left.
    opj_stream_set_user_data_length(opj.get(), static_cast<OPJ_UINT64>(stream.Remaining()));
  } else {
    opj_stream_set_write_function(opj.get(), WriteData);
  }
  return opj;
}

// Keeps the first message up to its line break and ignores later ones. The encoder reports this
// text; the decoder raises its own.
void KeepMessage(const char* message, void* user) {
  auto* text = static_cast<std::string*>(user);
  if (text->empty()) text->assign(message, strcspn(message, "\n"));
}

void Quiet(const char*, void*) {}

// The codec keeps a pointer to message, so the string must live as long as the codec. Callers
// declare it before the codec, which makes it the later of the two to be destroyed.
void SetHandlers(opj_codec_t* codec, std::string& message) {
  opj_set_error_handler(codec, KeepMessage, &message);
  opj_set_warning_handler(codec, Quiet, nullptr);
  opj_set_info_handler(codec, Quiet, nullptr);
}

// Looks ahead and puts the position back, because the decoder has to read these bytes again. Four
// bytes are enough to recognise a bare codestream, while JP2 needs all eight.
OPJ_CODEC_FORMAT CodecOf(TStream& stream) {
  uint8_t head[8] = {};
  const int64_t start = stream.Position();
  const size_t got = stream.Read(head, sizeof head);
  stream.SetPosition(start);
  if (got == sizeof head && std::memcmp(head, kJp2Signature, sizeof kJp2Signature) == 0)
    return OPJ_CODEC_JP2;
  if (got >= 4 && std::memcmp(head, kCodestreamSignature, sizeof kCodestreamSignature) == 0)
    return OPJ_CODEC_J2K;
  throw ERasterError(kCorrupted);
}

// The component's sample at the picture's pixel, scaled to 8 bits.
uint8_t Sample(const opj_image_comp_t& comp, uint32_t x, uint32_t y) {
  // A component may be coarser than the picture: with dx 2 and a component 3 samples wide, pixel 4
  // reads sample 2. The inner max avoids a division by zero, and the outer min keeps the index
  // inside the component.
  const uint32_t cx = std::min(x / std::max<uint32_t>(comp.dx, 1), comp.w - 1);
  const uint32_t cy = std::min(y / std::max<uint32_t>(comp.dy, 1), comp.h - 1);
  int64_t v = comp.data[static_cast<size_t>(cy) * comp.w + cx];
  // Signed samples are raised by half their range, so at 8 bits -128 becomes 0. Deeper samples
  // then lose their low bits (12 bits: 4095 >> 4 = 255), and shallower ones are stretched (4 bits:
  // 9 * 255 / 15 = 153).
  if (comp.sgnd) v += int64_t{1} << (comp.prec - 1);
  if (comp.prec > 8)
    v >>= comp.prec - 8;
  else if (comp.prec < 8)
    v = v * 255 / ((int64_t{1} << comp.prec) - 1);
  return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}

// What Sample relies on: with a width or height of 0 its w - 1 or h - 1 would wrap round, and with
// a precision of 0 so would its shift by prec - 1.
bool UsableComponent(const opj_image_comp_t& comp) {
  return comp.data && comp.w > 0 && comp.h > 0 && comp.prec >= 1 && comp.prec <= 31;
}

void ImageToBitmap(const opj_image_t& image, TBitmap32& bitmap) {
  // These differences are unsigned and rely on DecodeJp2 having refused x1 < x0 and y1 < y0.
  const uint32_t width = image.x1 - image.x0;
  const uint32_t height = image.y1 - image.y0;
  // One or two components are shown as grey from the first; of more than three, the first three
  // are read as red, green and blue.
  const uint32_t channels = image.numcomps >= 3 ? 3 : 1;
  if (image.numcomps == 0) throw ERasterError(kCorrupted);
  for (uint32_t c = 0; c < channels; ++c)
    if (!UsableComponent(image.comps[c])) throw ERasterError(kCorrupted);
  bitmap.SetSizeForOverwrite(static_cast<int>(width), static_cast<int>(height));
  for (uint32_t y = 0; y < height; ++y) {
    platform::TColor32* line = bitmap.ScanLine(static_cast<int>(y));
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t r = Sample(image.comps[0], x, y);
      line[x] = channels == 3 ? platform::Color32(r, Sample(image.comps[1], x, y),
                                                  Sample(image.comps[2], x, y))
                              : platform::Gray32(r);
    }
  }
}

void DecodeJp2(TStream& stream, TBitmap32& bitmap) {
  std::string message;
  TCodec codec(opj_create_decompress(CodecOf(stream)));
  SetHandlers(codec.get(), message);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  TOpjStream input = OpenStream(stream, true);
  opj_image_t* raw = nullptr;
  if (!opj_setup_decoder(codec.get(), &parameters) ||
      !opj_read_header(input.get(), codec.get(), &raw))
    throw ERasterError(kCorrupted);
  TImage image(raw);
  if (image->x1 < image->x0 || image->y1 < image->y0) throw ERasterError(kCorrupted);
  // Placed between header and decoding, so the size is checked before memory is taken for the
  // samples.
  CheckRasterSize(image->x1 - image->x0, image->y1 - image->y0);
  if (!opj_decode(codec.get(), input.get(), image.get()) ||
      !opj_end_decompress(codec.get(), input.get()))
    throw ERasterError(kCorrupted);
  ImageToBitmap(*image, bitmap);
}

// Compression ratio for a quality: 100 is lossless, 60 about 20:1.
float RateOf(int quality) { return static_cast<float>(100 - std::clamp(quality, 1, 100)) / 2.0f; }

void EncodeJp2(const TBitmap32& bitmap, TStream& stream, int quality) {
  if (bitmap.Empty()) throw ERasterError("Unable to compress");
  opj_image_cmptparm_t components[3];
  // Fields not set below stay zero, which means unsigned samples and no offset.
  std::memset(components, 0, sizeof components);
  for (auto& c : components) {
    c.dx = c.dy = 1;
    c.w = static_cast<OPJ_UINT32>(bitmap.Width());
    c.h = static_cast<OPJ_UINT32>(bitmap.Height());
    c.prec = 8;
  }
  TImage image(opj_image_create(3, components, OPJ_CLRSPC_SRGB));
  if (!image) throw ERasterError("Unable to compress");
  // opj_image_create does not derive the picture's extent from the components, so it is set here;
  // x0 and y0 stay 0.
  image->x1 = static_cast<OPJ_UINT32>(bitmap.Width());
  image->y1 = static_cast<OPJ_UINT32>(bitmap.Height());
  const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
  for (size_t i = 0; i < count; ++i) {
    const platform::TColor32 c = bitmap.Bits()[i];
    // Alpha is not stored, so a saved picture loses its transparency.
    image->comps[0].data[i] = platform::RedComponent(c);
    image->comps[1].data[i] = platform::GreenComponent(c);
    image->comps[2].data[i] = platform::BlueComponent(c);
  }

  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  parameters.cp_disto_alloc = 1;
  parameters.tcp_rates[0] = RateOf(quality);
  // Rates up to 1 keep the reversible transform: quality 98 gives 1.0 and stays reversible, 97
  // gives 1.5 and does not.
  parameters.irreversible = parameters.tcp_rates[0] > 1 ? 1 : 0;
  parameters.tcp_mct = 1;
  const int smaller = std::min(bitmap.Width(), bitmap.Height());
  // Each further resolution halves the picture, so 2^(n-1) may not exceed the shorter side. With
  // 10 pixels, a count of 6 falls to 4: 32 and 16 are too large, 8 fits.
  while (parameters.numresolution > 1 && (1 << (parameters.numresolution - 1)) > smaller)
    --parameters.numresolution;

  std::string message;
  TCodec codec(opj_create_compress(OPJ_CODEC_JP2));
  SetHandlers(codec.get(), message);
  TOpjStream output = OpenStream(stream, false);
  // OpenJPEG needs these calls in this order, and the chain stops at the first that fails. Its own
  // message is preferred over the general one.
  if (!opj_setup_encoder(codec.get(), &parameters, image.get()) ||
      !opj_start_compress(codec.get(), image.get(), output.get()) ||
      !opj_encode(codec.get(), output.get()) || !opj_end_compress(codec.get(), output.get()))
    throw ERasterError(message.empty() ? "Unable to compress" : message);
}

}  // namespace

// An empty error means success. On failure the bitmap is emptied, so no partly filled picture
// remains.
void LoadImageFileWithVampyre(const std::filesystem::path& fileName, std::string& error,
                              TBitmap32& bitmap) {
  error.clear();
  try {
    platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
    DecodeJp2(file, bitmap);
  } catch (const std::exception& e) {
    bitmap.Delete();
    error = e.what();
  }
}

void SaveJp2WithVampyre(const std::filesystem::path& fileName, std::string& error,
                        const TBitmap32& bitmap) {
  error.clear();
  try {
    // Encoding goes to memory first, so when it fails the target file has not been touched.
    platform::TMemoryStream encoded;
    EncodeJp2(bitmap, encoded, TJ2KImage::kQuality);
    WriteRasterFile(fileName, encoded);
  } catch (const std::exception& e) {
    error = e.what();
  }
}

// The page index and the size limit are ignored, so the picture comes at full size. FWidth and
// FHeight change only after a successful load.
void TJ2KImage::LoadFromFile(const std::filesystem::path& fileName, TBitmap32& bitmap, int,
                             platform::TPoint) {
  CheckImagingLibrary();
  std::string error;
  LoadImageFileWithVampyre(fileName, error, bitmap);
  if (!error.empty()) throw ERasterError(error);
  FWidth = bitmap.Width();
  FHeight = bitmap.Height();
}

// The switch is tested before anything is encoded or written.
void TJ2KImage::SaveToFile(const std::filesystem::path& fileName, const TBitmap32& bitmap) {
  CheckImagingLibrary();
  std::string error;
  SaveJp2WithVampyre(fileName, error, bitmap);
  if (!error.empty()) throw ERasterError(error);
}

}  // namespace engine
