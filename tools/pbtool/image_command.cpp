// pbtool image decode IN OUT.png [--max WxH] [--page N]
//                                   decodes IN through the raster formats (within WxH, 4000x4000
//                                   by default) and writes the picture as PNG
// pbtool image encode IN OUT.ext [--quality Q]
//                                   decodes IN and writes it in the format of OUT's extension
//                                   (JPEG at quality Q, 90 by default)
// Both print the size stored in IN and the decoded size. "info" and "thumb" are in
// image_info_command.cpp.
#include <cstdio>
#include <string>

#include "commands.h"
#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/dtp_jpg_format.h"
#include "engine/raster/raster_formats.h"
#include "engine/raster/raster_registry.h"

namespace pbtool {
namespace {

using engine::TdtpImageFiler;

struct ImageOptions {
  std::string In;
  std::string Out;
  int MaxWidth = TdtpImageFiler::kDefaultMaxSize;
  int MaxHeight = TdtpImageFiler::kDefaultMaxSize;
  int Page = 0;
  int Quality = engine::TdtpJpgFormat::kDefaultQuality;
};

int ParseNumber(const std::string& text, const char* what) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < 0)
    throw UsageError{std::string("bad ") + what + " \"" + text + "\""};
  return value;
}

void ParseMax(const std::string& text, ImageOptions& options) {
  const size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError{"--max needs WxH"};
  options.MaxWidth = ParseNumber(text.substr(0, x), "width");
  options.MaxHeight = ParseNumber(text.substr(x + 1), "height");
}

ImageOptions Parse(const Args& args, const std::string& allowed) {
  ImageOptions options;
  std::vector<std::string> files;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      files.push_back(arg);
      continue;
    }
    if (allowed.find(arg + " ") == std::string::npos || i + 1 == args.size())
      throw UsageError{"image " + args[0] + ": unknown or incomplete option " + arg};
    const std::string& value = args[++i];
    if (arg == "--max") ParseMax(value, options);
    if (arg == "--page") options.Page = ParseNumber(value, "page");
    if (arg == "--quality") options.Quality = ParseNumber(value, "quality");
  }
  if (files.size() != 2) throw UsageError{"image " + args[0] + " needs IN and OUT"};
  options.In = files[0];
  options.Out = files[1];
  return options;
}

platform::TBitmap32 Decode(const ImageOptions& options) {
  TdtpImageFiler filer;
  filer.SetFileName(options.In);
  filer.SetMaxWidth(options.MaxWidth);
  filer.SetMaxHeight(options.MaxHeight);
  filer.SetPageIndex(options.Page);
  platform::TBitmap32 bitmap;
  filer.LoadBitmap(&bitmap);
  const engine::TdtpRaster& raster = *filer.Raster();
  std::printf("%s: %s, stored %dx%d, decoded %dx%d, page %d of %d, %lld bytes read\n",
              options.In.c_str(), raster.RasterClass().ClassName, raster.Width(), raster.Height(),
              bitmap.Width(), bitmap.Height(), options.Page + 1, filer.PageCount(),
              static_cast<long long>(filer.ByteCount()));
  return bitmap;
}

void Save(const platform::TBitmap32& bitmap, const ImageOptions& options) {
  TdtpImageFiler filer;
  filer.SetFileName(options.Out);
  filer.FindSaver(engine::RasterFileExtension(options.Out));
  if (auto* jpeg = dynamic_cast<engine::TdtpJpgFormat*>(filer.Raster()))
    jpeg->SetQuality(options.Quality);
  filer.SaveBitmap(&bitmap);
  std::printf("%s: %s, %dx%d, %lld bytes written\n", options.Out.c_str(),
              filer.Raster()->RasterClass().ClassName, bitmap.Width(), bitmap.Height(),
              static_cast<long long>(filer.ByteCount()));
}

}  // namespace

int RunImage(const Args& args) {
  if (args.empty()) throw UsageError{"image needs decode, encode, info or thumb"};
  engine::RegisterRasterFormats();
  if (args[0] == "info" || args[0] == "thumb") return RunImageInfo(args);
  if (args[0] == "decode") {
    const ImageOptions options = Parse(args, "--max --page ");
    if (engine::RasterFileExtension(options.Out) != ".png")
      throw UsageError{"image decode writes a .png file"};
    Save(Decode(options), options);
    return 0;
  }
  if (args[0] == "encode") {
    const ImageOptions options = Parse(args, "--quality ");
    Save(Decode(options), options);
    return 0;
  }
  throw UsageError{"unknown image command \"" + args[0] + "\""};
}

}  // namespace pbtool
