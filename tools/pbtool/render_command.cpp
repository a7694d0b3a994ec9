// Renders the shape tree of an XML file (its root element is the shape, as the engine or the album
// saves it; a class neither knows is refused) at SCALE pixels per millimetre; the picture covers
// the shape's bounds with its curbs. An .emf or .wmf file renders as a metafile shape sized at 150
// dpi. A page (TdtpPage) is output whole, as a printer gets it: the paper without curbs, rendered
// in bands, turned, mirrored and flipped.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "album/album_init.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "commands.h"
#include "engine/document/bitmap32_page_canvas.h"
#include "engine/document/dtp_document.h"
#include "engine/document/dtp_page.h"
#include "engine/document/page_output.h"
#include "engine/metafile/dtp_exposed_metafile.h"
#include "engine/pixels/round_int.h"
#include "engine/raster/png_helpers.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/xml_values.h"
#include "named_failure.h"
#include "platform/file_stream.h"
#include "platform/name_case.h"
#include "platform/number_text.h"
#include "platform/resamplers.h"

namespace pbtool {
namespace {

struct TRenderOptions {
  std::string input;
  float scale = 0;
  std::string output;
  engine::TDeviceType mode = engine::dtPrinter;
  platform::TColor32 background = 0;
  // Pages only.
  engine::TPageOutput::TOptions page;
  bool pageOptions = false;
};

engine::TDeviceType ModeNamed(const std::string& name) {
  if (name == "screen") return engine::dtScreen;
  if (name == "printer") return engine::dtPrinter;
  if (name == "transparent") return engine::dtTransparent;
  throw UsageError("unknown mode \"" + name + "\"");
}

platform::TColor32 ColorOf(const std::string& text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.size() != 8 || error != std::errc() || end != text.data() + text.size())
    throw UsageError("a colour is eight hexadecimal digits AARRGGBB: " + text);
  return value;
}

TRenderOptions Parse(const TInvocation& call) {
  const Args& args = call.Operands();
  TRenderOptions options;
  options.input = args[0];
  double scale = 0;
  if (!platform::TryParseFloat(args[1], scale) || !(scale > 0) || !std::isfinite(scale))
    throw UsageError("the scale is a positive number of pixels per millimetre: " + args[1]);
  options.scale = static_cast<float>(scale);
  options.output = args[2];
  if (const std::optional<std::string> mode = call.Value("--mode")) options.mode = ModeNamed(*mode);
  if (const std::optional<std::string> color = call.Value("--background"))
    options.background = ColorOf(*color);
  if (const std::optional<std::string> turn = call.Value("--orientation")) {
    if (turn->size() != 1 || (*turn)[0] < '0' || (*turn)[0] > '3')
      throw UsageError("the orientation is 0, 1, 2 or 3: " + *turn);
    options.page.Orientation = (*turn)[0] - '0';
  }
  options.page.Mirror = call.Has("--mirror");
  options.page.Flip = call.Has("--flip");
  options.pageOptions = call.Has("--orientation") || call.Has("--mirror") || call.Has("--flip");
  return options;
}

std::string ReadText(const std::string& path) {
  platform::TFileStream stream(path, platform::TFileMode::fmOpenRead);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

bool IsMetafileName(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return platform::SameNameNoCase(extension, ".emf") || platform::SameNameNoCase(extension, ".wmf");
}

std::unique_ptr<engine::TdtpShape> LoadShape(const std::string& input) {
  if (IsMetafileName(input)) {
    // Checked here for a clear message: the shape itself only stays unsized.
    const engine::TMetafilePlayer check(ReadText(input));
    auto metafile = std::make_unique<engine::TdtpExposedMetafile>();
    metafile->MetafileResource().LoadFromFile(input);
    return metafile;
  }
  pugi::xml_document document;
  engine::LoadXmlFromString(document, ReadText(input));
  const pugi::xml_node root = document.document_element();
  // The engine would stand in its base class, which draws nothing.
  const std::string className = engine::ReadString(root, "ClassName", "");
  if (engine::FindShapeClass(className).ClassName != className)
    throw std::runtime_error("render: unknown shape class \"" + className + "\"");
  return engine::TdtpShape::CreateFromXml(root);
}

void CheckPictureSize(double width, double height, const char* empty) {
  if (!(width >= 1 && height >= 1)) throw std::runtime_error(std::string("render: ") + empty);
  if (width * height > static_cast<double>(platform::TBitmap32::kMaxPixels))
    throw std::runtime_error("render: the picture would be too large; choose a smaller scale");
}

engine::TdtpPaintInfo PaintInfoFor(const TRenderOptions& options,
                                   const platform::TCustomResampler& resampler) {
  engine::TdtpPaintInfo info;
  info.Mode = options.mode;
  info.BackgroundColor = options.background;
  info.Scale = options.scale;
  info.Resampler = &resampler;
  return info;
}

void RenderPage(engine::TdtpPage& page, const TRenderOptions& options) {
  const double width = engine::RoundInt(static_cast<double>(page.DocWidth()) * options.scale);
  const double height = engine::RoundInt(static_cast<double>(page.DocHeight()) * options.scale);
  CheckPictureSize(width, height, "the page has no area");
  const bool across = options.page.Orientation == 1 || options.page.Orientation == 3;
  platform::TBitmap32 target(static_cast<int>(across ? height : width),
                             static_cast<int>(across ? width : height));
  target.Clear(options.background);
  const platform::TLinearResampler resampler;
  engine::TBitmap32PageCanvas canvas(target);
  engine::TPageOutput(page, canvas, PaintInfoFor(options, resampler), options.page)
      .Run(target.BoundsRect());
  engine::SaveBitmap32ToPngFile(target, options.output, true, engine::kFastPngLevel);
  std::printf("%s: %d x %d (%s, orientation %d)\n", options.output.c_str(), target.Width(),
              target.Height(), page.ClassName(), options.page.Orientation);
}

// What a page needs of a document to render: the document's fonts, from which text and
// metafile text take their faces.
class TRenderDocument {
 public:
  explicit TRenderDocument(engine::TdtpShape& shape) : FShape(shape) {
    FShape.SetDocument(&FDocument);
  }
  ~TRenderDocument() { FShape.SetDocument(nullptr); }
  TRenderDocument(const TRenderDocument&) = delete;
  TRenderDocument& operator=(const TRenderDocument&) = delete;

 private:
  engine::TdtpDocument FDocument;
  engine::TdtpShape& FShape;
};

// Any other shape renders as on an album page, its fonts, pictures and the settings its effects
// read all the album's: it goes onto a page of an album of its own, where its coordinates stay
// as they are.
engine::TdtpShape& OnAlbumPage(album::TDocument& album, std::unique_ptr<engine::TdtpShape> shape) {
  album::TPage& page = *album.GetPage(album.AddPage(std::make_unique<album::TPage>()));
  engine::TdtpShape& placed = *shape;
  page.AddShape(std::move(shape));
  return placed;
}

void Render(const TInvocation& call) {
  const TRenderOptions options = Parse(call);
  // The album's shapes and effects besides the engine's.
  album::InitAlbum();
  std::unique_ptr<engine::TdtpShape> loaded =
      OpenNamed(options.input, [&] { return LoadShape(options.input); });
  if (auto* page = dynamic_cast<engine::TdtpPage*>(loaded.get())) {
    const TRenderDocument document(*page);
    return RenderPage(*page, options);
  }
  if (options.pageOptions)
    throw UsageError("--orientation, --mirror and --flip apply to pages only");
  album::TDocument album;
  engine::TdtpShape* shape = &OnAlbumPage(album, std::move(loaded));

  const platform::TFloatRect view = shape->GetBounds(true);
  const double width = std::ceil(static_cast<double>(view.Width()) * options.scale);
  const double height = std::ceil(static_cast<double>(view.Height()) * options.scale);
  CheckPictureSize(width, height, "the shape has no area");
  platform::TBitmap32 target(static_cast<int>(width), static_cast<int>(height));
  target.Clear(options.background);

  const platform::TLinearResampler resampler;
  const engine::TdtpPaintInfo info = PaintInfoFor(options, resampler);
  // The picture's pixels may be a fraction larger than the bounds: the view grows to match.
  const platform::TFloatRect exact{view.Left, view.Top,
                                   view.Left + static_cast<float>(width / options.scale),
                                   view.Top + static_cast<float>(height / options.scale)};
  shape->PaintTo(target, exact, false, info);
  engine::SaveBitmap32ToPngFile(target, options.output, true, engine::kFastPngLevel);
  std::printf("%s: %d x %d (%s)\n", options.output.c_str(), target.Width(), target.Height(),
              shape->ClassName());
}

}  // namespace

const TCommandGroup& RenderGroup() {
  static const TCommandGroup group{
      "render",
      "render a shape tree given as engine or album XML at a scale into a PNG picture",
      false,
      {{"",
        "SHAPE.xml|PICTURE.emf|PICTURE.wmf SCALE OUT.png",
        "render a shape tree, a page or a metafile at SCALE pixels per millimetre into a PNG",
        {{"--mode", "MODE", "screen, printer or transparent (printer)"},
         {"--background", "AARRGGBB", "the background colour (00000000: transparent)"},
         {"--orientation", "N",
          "pages: 0 upright, 1 a quarter counter-clockwise, 2 upside down, 3 a quarter clockwise"},
         {"--mirror", "", "pages: mirrored"},
         {"--flip", "", "pages: upside down"}},
        Render}}};
  return group;
}

}  // namespace pbtool
