// pbtool render SHAPE.xml SCALE OUT.png [--mode screen|printer|transparent] [--background AARRGGBB]
//     renders the shape tree of the XML file (its root element is the shape, as the engine saves
//     it) at SCALE pixels per millimetre; the picture covers the shape's bounds with its curbs,
//     on the background colour (transparent by default), in the output mode (printer by default).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "engine/dtp_shape.h"
#include "engine/effect_class_registry.h"
#include "engine/png_helpers.h"
#include "engine/shape_class_registry.h"
#include "engine/xml_values.h"
#include "platform/file_stream.h"
#include "platform/number_text.h"
#include "platform/resamplers.h"

namespace pbtool {
namespace {

constexpr const char* kUsage =
    "usage: pbtool render SHAPE.xml SCALE OUT.png [--mode screen|printer|transparent] "
    "[--background AARRGGBB]";

struct TRenderOptions {
  std::string input;
  float scale = 0;
  std::string output;
  engine::TDeviceType mode = engine::dtPrinter;
  platform::TColor32 background = 0;
};

engine::TDeviceType ModeNamed(const std::string& name) {
  if (name == "screen") return engine::dtScreen;
  if (name == "printer") return engine::dtPrinter;
  if (name == "transparent") return engine::dtTransparent;
  throw UsageError{"unknown mode \"" + name + "\""};
}

platform::TColor32 ColorOf(const std::string& text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.size() != 8 || error != std::errc() || end != text.data() + text.size())
    throw UsageError{"a colour is eight hexadecimal digits AARRGGBB: " + text};
  return value;
}

TRenderOptions Parse(const Args& args) {
  if (args.size() < 3) throw UsageError{kUsage};
  TRenderOptions options;
  options.input = args[0];
  double scale = 0;
  if (!platform::TryParseFloat(args[1], scale) || !(scale > 0) || !std::isfinite(scale))
    throw UsageError{"the scale is a positive number of pixels per millimetre: " + args[1]};
  options.scale = static_cast<float>(scale);
  options.output = args[2];
  for (size_t i = 3; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) throw UsageError{kUsage};
    if (args[i] == "--mode")
      options.mode = ModeNamed(args[i + 1]);
    else if (args[i] == "--background")
      options.background = ColorOf(args[i + 1]);
    else
      throw UsageError{"unknown option \"" + args[i] + "\""};
  }
  return options;
}

std::string ReadText(const std::string& path) {
  platform::TFileStream stream(path, platform::TFileMode::fmOpenRead);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

int Render(const Args& args) {
  const TRenderOptions options = Parse(args);
  engine::InitShapeClasses();
  engine::InitEffectClasses();
  pugi::xml_document document;
  engine::LoadXmlFromString(document, ReadText(options.input));
  std::unique_ptr<engine::TdtpShape> shape =
      engine::TdtpShape::CreateFromXml(document.document_element());

  const platform::TFloatRect view = shape->GetBounds(true);
  const double width = std::ceil(static_cast<double>(view.Width()) * options.scale);
  const double height = std::ceil(static_cast<double>(view.Height()) * options.scale);
  if (!(width >= 1 && height >= 1)) throw std::runtime_error("render: the shape has no area");
  if (width * height > static_cast<double>(platform::TBitmap32::kMaxPixels))
    throw std::runtime_error("render: the picture would be too large; choose a smaller scale");
  platform::TBitmap32 target(static_cast<int>(width), static_cast<int>(height));
  target.Clear(options.background);

  const platform::TLinearResampler resampler;
  engine::TdtpPaintInfo info;
  info.Mode = options.mode;
  info.BackgroundColor = options.background;
  info.Scale = options.scale;
  info.Resampler = &resampler;
  // The picture's pixels may be a fraction larger than the bounds: the view grows to match.
  const platform::TFloatRect exact{view.Left, view.Top,
                                   view.Left + static_cast<float>(width / options.scale),
                                   view.Top + static_cast<float>(height / options.scale)};
  shape->PaintTo(target, exact, false, info);
  engine::SaveBitmap32ToPngFile(target, options.output, true, 6);
  std::printf("%s: %d x %d (%s)\n", options.output.c_str(), target.Width(), target.Height(),
              shape->ClassName());
  return 0;
}

}  // namespace

int RunRender(const Args& args) { return Render(args); }

}  // namespace pbtool
