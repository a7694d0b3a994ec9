// Pictures through the raster formats: decode and encode print the size stored in IN and the
// decoded size. "info" and "thumb" are in image_info_command.cpp.
#include <cstdio>
#include <string>

#include "argument_values.h"
#include "commands.h"
#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/dtp_jpg_format.h"
#include "engine/raster/dtp_png_format.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_formats.h"
#include "engine/raster/raster_registry.h"
#include "named_failure.h"

namespace pbtool {
namespace {

using engine::TdtpImageFiler;

// The arguments of decode and encode together. The initial values are the defaults, which hold for
// an option that isn't given or that the command doesn't offer.
struct ImageOptions {
  std::string In;
  std::string Out;
  int MaxWidth = TdtpImageFiler::kDefaultMaxSize;
  int MaxHeight = TdtpImageFiler::kDefaultMaxSize;
  int Page = 0;
  int Quality = engine::TdtpJpgFormat::kDefaultQuality;
};

// 1048576 pixels, the upper bound for either side given to --max; it is well inside an int, so the
// casts in ParseMax lose nothing.
constexpr int64_t kMaxSide = 1 << 20;

// Cuts the text at the first "x": "800x600" gives a width of 800 and a height of 600. Both sides
// are required and each is at least 1.
void ParseMax(const std::string& text, ImageOptions& options) {
  const size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError("--max takes WxH, not \"" + text + "\"");
  options.MaxWidth = static_cast<int>(WholeNumber(text.substr(0, x), "--max width", 1, kMaxSide));
  options.MaxHeight =
      static_cast<int>(WholeNumber(text.substr(x + 1), "--max height", 1, kMaxSide));
}

// Serves both commands, though neither offers every option: encode has no --page and so takes
// picture 0, and decode has no --quality.
ImageOptions Parse(const TInvocation& call) {
  ImageOptions options;
  options.In = call.Operand(0);
  options.Out = call.Operand(1);
  if (const std::optional<std::string> max = call.Value("--max")) ParseMax(*max, options);
  options.Page = static_cast<int>(call.Number("--page", 0, 0, INT32_MAX));
  options.Quality = static_cast<int>(call.Number("--quality", options.Quality, 0, 100));
  return options;
}

// Name, size limits and page are set on the filer before LoadBitmap, which works from them. The
// raster is asked for its stored size only after the load, and it belongs to the filer, so it is
// used before the filer goes away.
platform::TBitmap32 Decode(const ImageOptions& options) {
  TdtpImageFiler filer;
  filer.SetFileName(options.In);
  filer.SetMaxWidth(options.MaxWidth);
  filer.SetMaxHeight(options.MaxHeight);
  filer.SetPageIndex(options.Page);
  platform::TBitmap32 bitmap;
  OpenNamed(options.In, [&] { filer.LoadBitmap(&bitmap); });
  const engine::TdtpRaster& raster = *filer.Raster();
  // The stored size is the raster's and the decoded size the bitmap's; they can differ because of
  // the size limits. Pages count from 0 in the options and from 1 in this line, so --page 0 prints
  // as page 1.
  std::printf("%s: %s, stored %dx%d, decoded %dx%d, page %d of %d, %lld bytes read\n",
              options.In.c_str(), raster.RasterClass().ClassName, raster.Width(), raster.Height(),
              bitmap.Width(), bitmap.Height(), options.Page + 1, filer.PageCount(),
              static_cast<long long>(filer.ByteCount()));
  return bitmap;
}

// A decoded picture is written at the fast PNG level: it is looked at, not kept.
void Save(const platform::TBitmap32& bitmap, const ImageOptions& options, bool fastPng) {
  TdtpImageFiler filer;
  filer.SetFileName(options.Out);
  // Chooses the raster by OUT's extension. It comes before the casts below, which look at that
  // raster to see which format was chosen.
  filer.FindSaver(engine::RasterFileExtension(options.Out));
  // The quality matters only when OUT is a JPEG; for another format the cast gives null and the
  // option has no effect. It has to be set before SaveBitmap does the encoding.
  if (auto* jpeg = dynamic_cast<engine::TdtpJpgFormat*>(filer.Raster()))
    jpeg->SetQuality(options.Quality);
  // Only decode passes fastPng; a PNG written by encode keeps the format's own compression level.
  if (auto* png = dynamic_cast<engine::TdtpPngFormat*>(filer.Raster()); png && fastPng)
    png->SetCompressionLevel(engine::kFastPngLevel);
  filer.SaveBitmap(&bitmap);
  std::printf("%s: %s, %dx%d, %lld bytes written\n", options.Out.c_str(),
              filer.Raster()->RasterClass().ClassName, bitmap.Width(), bitmap.Height(),
              static_cast<long long>(filer.ByteCount()));
}

void DecodeCommand(const TInvocation& call) {
  const ImageOptions options = Parse(call);
  // Checked before IN is opened, so a wrong extension costs no decoding and leaves no file behind.
  if (engine::RasterFileExtension(options.Out) != ".png")
    throw UsageError("image decode writes a .png file");
  // The formats are registered before the first filer is used, for reading as well as for writing.
  engine::RegisterRasterFormats();
  // Decode runs to its end as an argument of Save, so a picture that can't be read throws before
  // OUT is opened.
  Save(Decode(options), options, true);
}

void EncodeCommand(const TInvocation& call) {
  const ImageOptions options = Parse(call);
  engine::RegisterRasterFormats();
  // The same path as decode, but the format follows OUT's extension, and the bitmap passes through
  // the default size limits on the way.
  Save(Decode(options), options, false);
}

}  // namespace

const TCommandGroup& ImageGroup() {
  static const TCommandGroup group{
      "image",
      "decode and encode pictures; show a picture's date, camera and profile; thumbnails",
      false,
      {{"decode",
        "IN OUT.png",
        "decode IN through the raster formats and write the picture as PNG",
        {{"--max", "WxH", "the largest size to decode to (4000x4000)"},
         {"--page", "N", "the picture of a file of several, from 0"}},
        DecodeCommand},
       {"encode",
        "IN OUT",
        "decode IN and write it in the format of OUT's extension",
        {{"--quality", "Q", "JPEG quality 0 to 100 (90)"}},
        EncodeCommand},
       ImageInfoCommand(),
       ImageThumbCommand()}};
  return group;
}

}  // namespace pbtool
