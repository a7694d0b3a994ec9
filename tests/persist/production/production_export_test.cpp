#include "persist/production/production_export.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_helpers.h"
#include "foundation/installation_fixture.h"
#include "packages/package.h"
#include "packages/project_store_save.h"
#include "packages/resource_package.h"
#include "persist/persist_manager.h"
#include "persist/production/production_image.h"
#include "platform/file_ops.h"
#include "platform/memory_stream.h"
#include "support/album_definition.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/jpeg_inspection.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace persist {
namespace {

namespace fs = std::filesystem;
using testsupport::AlbumDefinition;
using testsupport::AlbumPage;
using testsupport::DecodeJpegWithTurbo;
using testsupport::JpegHeaderSegments;
using testsupport::TDefinitionFrame;
using testsupport::TRgbImage;

constexpr uint8_t kQuantisationTables = 0xDB;
constexpr uint8_t kBaselineFrame = 0xC0;
constexpr uint8_t kProgressiveFrame = 0xC2;

// Red grows with x and green with y, two levels a step of five pixels, so that where a pixel of
// a production image came from can be read off its colour.
int RedAt(double x) { return static_cast<int>(std::lround(x * 255 / 639)); }
int GreenAt(double y) { return static_cast<int>(std::lround(y * 255 / 479)); }

TRgbImage Gradient(int width = 640, int height = 480) {
  TRgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.Pixels.insert(image.Pixels.end(),
                          {static_cast<uint8_t>(RedAt(x)), static_cast<uint8_t>(GreenAt(y)), 128});
  return image;
}

TProductionHeader Header() {
  return {"PROD-7",       "Clásica", "JOB-42", "Laboratorio", "DIST-3",
          "Cliente & Co", "4.2",     "unused", "127.0.0.1",   "esquema"};
}

class ProductionExport : public testing::Test {
 protected:
  ProductionExport() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(dir_ / "work");
    fs::create_directories(Project() / "IMA_SRC");
  }

  fs::path Project() const { return dir_ / "project"; }
  fs::path Source(const std::string& name) const { return Project() / "IMA_SRC" / name; }
  static fs::path Output(const std::string& name) {
    return packages::TNVB::GetWorkDir() / "IMA_SRC" / name;
  }
  static fs::path ProducedDefinition() { return packages::TNVB::GetWorkDir() / "album.def"; }

  void Photo(const std::string& name, const TRgbImage& image = Gradient()) const {
    testsupport::WriteFileBytes(Source(name), testsupport::EncodeJpegWithTurbo(image, 95));
  }
  void Write(const std::vector<std::string>& pages) const {
    testsupport::WriteFileBytes(Project() / "album.def", AlbumDefinition(pages));
  }

  TProductionResult Export(bool lossless, album::TDocument* document = nullptr,
                           const fs::path& package = {}, bool forceRender = false) {
    return production_.ExportForProduction(document, package, {".PNG", ".BMP", ".JPG", ".GIF"},
                                           Header(), events_, Project(), "recursos", forceRender,
                                           lossless);
  }

  pugi::xml_document Produced() const {
    pugi::xml_document tree;
    EXPECT_TRUE(tree.load_file(ProducedDefinition().c_str()));
    return tree;
  }
  // The photo frames' kind elements of the produced definition, in order.
  std::vector<pugi::xml_node> Frames(const pugi::xml_document& tree) const {
    std::vector<pugi::xml_node> frames;
    for (pugi::xpath_node found : tree.select_nodes("//TBitmapShape"))
      frames.push_back(found.node());
    return frames;
  }
  static TRgbImage Image(const pugi::xml_node& frame) {
    return DecodeJpegWithTurbo(
        testsupport::ReadFileBytes(Output(frame.attribute("fitxer").value())));
  }

  testsupport::TempDir dir_;
  TProductionEvents events_;
  TProductionExport production_;
};

TEST_F(ProductionExport, WritesTheInfoHeaderFirstWithItsTenChildren) {
  Photo("a.jpg");
  Write({AlbumPage({{"a.jpg"}})});
  ASSERT_TRUE(Export(false).Success);
  const pugi::xml_document tree = Produced();
  const pugi::xml_node info = tree.child("prj").first_child();
  ASSERT_STREQ(info.name(), "info");
  std::vector<std::pair<std::string, std::string>> children;
  for (pugi::xml_node child : info.children())
    children.emplace_back(child.name(), child.text().get());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"prod", "PROD-7"},         {"collection", "Clásica"},   {"extended_cover", "0"},
      {"idjob", "JOB-42"},        {"producer", "Laboratorio"}, {"distrib", "DIST-3"},
      {"client", "Cliente & Co"}, {"version", "4.2"},          {"externalip", "127.0.0.1"},
      {"schema_name", "esquema"}};
  EXPECT_EQ(children, expected);
}

// A crop whose origin lies on the MCU grid keeps the source's blocks; one off the grid, or a
// turned photo, is decoded and re-encoded, so the crop is always the rectangle asked for.
TEST_F(ProductionExport, CropsLosslesslyOnlyWhereTheCropIsExactAndUnturned) {
  for (const char* name : {"grid.jpg", "offgrid.jpg", "turned.jpg"}) Photo(name);
  Write({AlbumPage({{"grid.jpg", 1.5f, 0.2f, 0.1f},
                    {"offgrid.jpg", 1.5f, 0.21f, 0.1f},
                    {"turned.jpg", 1.5f, 0.2f, 0.1f, 1}})});
  ASSERT_TRUE(Export(true).Success);
  const pugi::xml_document tree = Produced();
  const std::vector<pugi::xml_node> frames = Frames(tree);
  ASSERT_EQ(frames.size(), 3u);

  // Output 400 x 300, cover 600 x 450, crop 427 x 320 at (128, 48).
  const std::string sourceBytes = testsupport::ReadFileBytes(Source("grid.jpg"));
  const TRgbImage source = DecodeJpegWithTurbo(sourceBytes);
  const TRgbImage grid = Image(frames[0]);
  ASSERT_EQ(grid.Width, 427);
  ASSERT_EQ(grid.Height, 320);
  int differing = 0;
  for (int y = 0; y < grid.Height; ++y)
    for (int x = 0; x < grid.Width; ++x) differing += grid.At(x, y) != source.At(128 + x, 48 + y);
  EXPECT_EQ(differing, 0);
  const std::string gridBytes =
      testsupport::ReadFileBytes(Output(frames[0].attribute("fitxer").value()));
  EXPECT_EQ(JpegHeaderSegments(gridBytes, kQuantisationTables),
            JpegHeaderSegments(sourceBytes, kQuantisationTables));

  // Crop 427 x 320 at (134, 48) resampled to 400 x 300.
  const TRgbImage offgrid = Image(frames[1]);
  ASSERT_EQ(offgrid.Width, 400);
  ASSERT_EQ(offgrid.Height, 300);
  for (int y : {20, 150, 280})
    for (int x : {20, 200, 380}) {
      const std::array<int, 3> colour = offgrid.At(x, y);
      EXPECT_NEAR(colour[0], RedAt(134 + (x + 0.5) * 427 / 400 - 0.5), 3) << x << "," << y;
      EXPECT_NEAR(colour[1], GreenAt(48 + (y + 0.5) * 320 / 300 - 0.5), 3) << x << "," << y;
    }

  // Turned clockwise: red now grows downwards and green falls to the right.
  const TRgbImage turned = Image(frames[2]);
  ASSERT_EQ(turned.Width, 400);
  ASSERT_EQ(turned.Height, 300);
  EXPECT_GT(turned.At(200, 280)[0], turned.At(200, 20)[0] + 20);
  EXPECT_LT(turned.At(380, 150)[1], turned.At(20, 150)[1] - 20);
}

TEST_F(ProductionExport, ReencodesAsBaselineJpegOfQuality80) {
  Photo("a.jpg");
  Write({AlbumPage({{"a.jpg", 1.5f, 0.2f, 0.1f}})});
  ASSERT_TRUE(Export(false).Success);
  const pugi::xml_document tree = Produced();
  const std::string bytes =
      testsupport::ReadFileBytes(Output(Frames(tree).at(0).attribute("fitxer").value()));
  const std::string reference = testsupport::EncodeJpegWithTurbo(Gradient(16, 16), 80);
  EXPECT_EQ(JpegHeaderSegments(bytes, kQuantisationTables),
            JpegHeaderSegments(reference, kQuantisationTables));
  EXPECT_EQ(JpegHeaderSegments(bytes, kBaselineFrame).size(), 1u);
  EXPECT_TRUE(JpegHeaderSegments(bytes, kProgressiveFrame).empty());
}

TEST_F(ProductionExport, WritesTheFramesAsAlreadyCut) {
  Photo("a.jpg");
  Write({AlbumPage({{"a.jpg", 1.5f, 0.2f, 0.1f, 0, "1@3@"}})});
  ASSERT_TRUE(Export(false).Success);
  const pugi::xml_document tree = Produced();
  const pugi::xml_node frame = Frames(tree).at(0);
  EXPECT_STREQ(frame.attribute("fitxer").value(), "0.jpg");
  EXPECT_STREQ(frame.attribute("initx").value(), "0");
  EXPECT_STREQ(frame.attribute("inity").value(), "0");
  EXPECT_STREQ(frame.attribute("zoom").value(), "1");
  EXPECT_FALSE(frame.attribute("rotate"));
  EXPECT_FALSE(frame.parent().attribute("rotate_historic"));
}

TEST_F(ProductionExport, SizesEachImageForItsFramesPrintAndNeverAbovethePhoto) {
  Photo("big.jpg");
  Photo("small.jpg", Gradient(64, 48));
  platform::TBitmap32 png(320, 240);
  png.Clear(0xFF3366CC);
  engine::SaveBitmap32ToPngFile(png, Source("picture.png"), false, 6);
  Photo("alt.JPG");
  Write({AlbumPage({{"big.jpg"}}, "299.999992370605"),
         AlbumPage({{"small.jpg"}, {"picture.png"}, {"alt.bmp"}})});
  ASSERT_TRUE(Export(false).Success);
  const pugi::xml_document tree = Produced();
  const std::vector<pugi::xml_node> frames = Frames(tree);
  ASSERT_EQ(frames.size(), 4u);
  struct Expected {
    int Width, Height;
  };
  const Expected sizes[] = {{472, 354}, {64, 48}, {320, 240}, {400, 300}};
  for (size_t i = 0; i < frames.size(); ++i) {
    const TRgbImage image = Image(frames[i]);
    EXPECT_EQ(image.Width, sizes[i].Width) << i;
    EXPECT_EQ(image.Height, sizes[i].Height) << i;
  }
  const std::array<int, 3> blue = Image(frames[2]).At(160, 120);
  EXPECT_NEAR(blue[0], 0x33, 4);
  EXPECT_NEAR(blue[2], 0xCC, 4);
}

// Resources and fixed contents the lab holds itself keep their names, and so does a picture that
// is not there; forcing the render renders the ones that are.
TEST_F(ProductionExport, RendersOnlyWhatTheLabDoesNotHold) {
  Photo("a.jpg");
  TDefinitionFrame resource("a.jpg");
  resource.IsResource = "True";
  TDefinitionFrame fixed("a.jpg");
  fixed.FixedContent = "-1";
  Write({AlbumPage({{"a.jpg"}, resource, fixed, {"missing.jpg"}})});
  struct Case {
    bool Force;
    std::vector<std::string> Files;
  };
  const Case cases[] = {{false, {"0.jpg", "a.jpg", "a.jpg", "missing.jpg"}},
                        {true, {"1.jpg", "2.jpg", "3.jpg", "4.jpg"}}};
  for (const Case& c : cases) {
    const TProductionResult result = Export(false, nullptr, {}, c.Force);
    EXPECT_EQ(result.Success, !c.Force)
        << c.Force;  // a forced missing picture is unreadable: a blank takes its place
    const pugi::xml_document tree = Produced();
    std::vector<std::string> files;
    for (const pugi::xml_node& frame : Frames(tree))
      files.push_back(frame.attribute("fitxer").value());
    EXPECT_EQ(files, c.Files) << c.Force;
  }
}

TEST_F(ProductionExport, RemovesTheSourcesLeftoverPictureFolder) {
  Photo("a.jpg");
  fs::create_directories(Project() / "IMA_SRC.tmp");
  testsupport::WriteFileBytes(Project() / "IMA_SRC.tmp" / "old.jpg", "left over");
  Write({AlbumPage({{"a.jpg"}})});
  ASSERT_TRUE(Export(false).Success);
  EXPECT_FALSE(fs::exists(Project() / "IMA_SRC.tmp"));
  EXPECT_TRUE(fs::exists(Source("a.jpg")));
}

TEST_F(ProductionExport, ASecondExportNumbersOnAndReportsEachImage) {
  Photo("a.jpg");
  Write({AlbumPage({{"a.jpg"}, {"a.jpg"}})});
  std::vector<std::string> stored;
  events_.OnImageStored = [&](const std::string& output, const std::string& source, int, int, bool&,
                              std::string& extension) {
    stored.push_back(fs::path(output).filename().string() + "<" + source + extension);
  };
  ASSERT_TRUE(Export(false).Success);
  ASSERT_TRUE(Export(false).Success);
  EXPECT_EQ(stored, (std::vector<std::string>{"0.jpg<a.jpg.jpg", "1.jpg<a.jpg.jpg",
                                              "2.jpg<a.jpg.jpg", "3.jpg<a.jpg.jpg"}));
  EXPECT_FALSE(fs::exists(Output("0.jpg")));  // the folder starts empty
  EXPECT_TRUE(fs::exists(Output("3.jpg")));
}

TEST_F(ProductionExport, TheManagerKeepsOneExportSoItsImagesNumberOn) {
  Photo("a.jpg");
  Write({AlbumPage({{"a.jpg"}})});
  TPersistManager manager;
  const auto exportOnce = [&] {
    return manager.ExportForProduction(nullptr, {}, {".JPG"}, Header(), events_, Project(),
                                       "recursos", false, false);
  };
  ASSERT_TRUE(exportOnce().Success);
  ASSERT_TRUE(exportOnce().Success);
  EXPECT_FALSE(fs::exists(Output("0.jpg")));
  EXPECT_TRUE(fs::exists(Output("1.jpg")));
}

TEST_F(ProductionExport, ReportsEachPageBegunAndEachTextBoxText) {
  const std::string memo =
      "<elem clase=\"TMemoShape\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" alpha=\"255\" "
      "fixedParams=\"0\" fixedContent=\"0\" alwaysprint=\"0\" flipped=\"0\" mirrored=\"0\" "
      "angle=\"0\"><TMemoShape font=\"Verdana\" color=\"clBlack\" bl=\"0\" it=\"0\" "
      "un=\"0\" tx=\"0\" size=\"34\" justif=\"1\" SourceContent=\"Escriba aquí\" "
      "vardocwidth=\"0\" use_in_automatic=\"-1\" valign=\"2\" autowrap=\"-1\" "
      "colorback=\"16777215\" transparent_bck=\"1\" oldstyle=\"0\"><![CDATA[Feliz viaje]]>"
      "</TMemoShape></elem>";
  std::string page = AlbumPage({});
  page.insert(page.find("</formes>"), memo);
  Write({page, AlbumPage({})});
  int pages = 0;
  std::vector<std::string> texts;
  events_.OnPageBegun = [&] { ++pages; };
  events_.OnMemoText = [&](const std::string& text) { texts.push_back(text); };
  ASSERT_TRUE(Export(false).Success);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(texts, std::vector<std::string>{"Feliz viaje"});
}

TEST_F(ProductionExport, AnUnreadablePhotoFailsTheExportAndStopsAtTheNextPage) {
  Photo("a.jpg");
  testsupport::WriteFileBytes(Source("bad.jpg"), "\xFF\xD8\xFF not a picture");
  TDefinitionFrame bad("bad.jpg");
  bad.Width = bad.Height = 30;  // square, so that the blank stand-in keeps its size
  Write({AlbumPage({{"a.jpg"}}), AlbumPage({bad, {"a.jpg"}}), AlbumPage({{"a.jpg"}})});
  const TProductionResult result = Export(false);
  EXPECT_FALSE(result.Success);
  EXPECT_EQ(result.ErrorText,
            "Una imagen de la página 1 no se pudo leer correctamente\r\nCompruebe las imágenes");
  // The page begun after the failure is the last, and no frame after the failure gets a file.
  const pugi::xml_document tree = Produced();
  EXPECT_EQ(tree.select_nodes("//pag").size(), 3u);
  const std::vector<pugi::xml_node> frames = Frames(tree);
  ASSERT_EQ(frames.size(), 4u);
  const TRgbImage blank = Image(frames[1]);
  EXPECT_EQ(blank.Width, 100);
  EXPECT_EQ(blank.Height, 100);
  EXPECT_FALSE(frames[2].attribute("fitxer"));
  EXPECT_FALSE(frames[3].attribute("fitxer"));
}

// A picture left empty in the working folder comes from the project store; a resource of a
// template-version-2 project keeps its name and its rotation history.
TEST_F(ProductionExport, TakesStoredPicturesAndKeepsResourcesOfVersionTwo) {
  foundation::TestInstallation installation;
  Photo("stored.jpg", Gradient(320, 240));
  Photo("clip.jpg");
  packages::TProjectStoreValues values;
  values.TemplateVersion = 2;
  packages::TPackage package;
  const fs::path store = dir_ / "project.nvc2";
  packages::SaveProjectToStore(package, store, Project(), values, nullptr);
  testsupport::WriteFileBytes(Source("stored.jpg"), "");
  TDefinitionFrame resource{"clip.jpg"};
  resource.IsResource = "-1";
  resource.History = "1@";
  Write({AlbumPage({{"stored.jpg"}, resource})});
  album::TDocument document;
  document.SetPackageFileName(store);
  ASSERT_TRUE(Export(false, &document, store).Success);
  const pugi::xml_document tree = Produced();
  const std::vector<pugi::xml_node> frames = Frames(tree);
  ASSERT_EQ(frames.size(), 2u);
  const TRgbImage stored = Image(frames[0]);
  EXPECT_EQ(stored.Width, 320);
  EXPECT_EQ(stored.Height, 240);
  EXPECT_STREQ(frames[1].attribute("fitxer").value(), "clip.jpg");
  EXPECT_STREQ(frames[1].parent().attribute("rotate_historic").value(), "1@");
}

// Red eyes and automatic levels need the pixels, so they take the decoding path even where the
// crop could be lossless. The regions are the parameter the album saves them under.
TEST_F(ProductionExport, CorrectionsAreAppliedToThePixels) {
  TRgbImage dull = Gradient();
  for (size_t i = 0; i < dull.Pixels.size(); ++i)
    dull.Pixels[i] = static_cast<uint8_t>(100 + dull.Pixels[i] / 5);
  Photo("dull.jpg", dull);
  Photo("eyes.jpg");
  TDefinitionFrame levels("dull.jpg", 1.5f, 0.2f, 0.1f);
  levels.Effects = "<preefecte nom=\"Auto\" clase=\"TStretchHistogramEffect\"/>";
  TDefinitionFrame eyes("eyes.jpg", 1.5f, 0.2f, 0.1f);
  eyes.Effects =
      "<efecte nom=\"redeye\" clase=\"TRedEye\"><param name=\"RedEyeStr\" "
      "value=\"0.000#0.000#1.000#1.000#0#0@\"/></efecte>";
  Write({AlbumPage({levels, eyes})});
  ASSERT_TRUE(Export(true).Success);
  const pugi::xml_document tree = Produced();
  const std::vector<pugi::xml_node> frames = Frames(tree);
  ASSERT_EQ(frames.size(), 2u);

  const TRgbImage stretched = Image(frames[0]);
  ASSERT_EQ(stretched.Width, 400);  // resampled, not cut to 427 x 320
  int lowest = 255, highest = 0;
  for (int y = 0; y < stretched.Height; y += 7)
    for (int x = 0; x < stretched.Width; x += 7) {
      lowest = std::min(lowest, stretched.At(x, y)[0]);
      highest = std::max(highest, stretched.At(x, y)[0]);
    }
  EXPECT_LT(lowest, 40);  // the source's red spans 101 .. 151
  EXPECT_GT(highest, 215);

  const TRgbImage corrected = Image(frames[1]);
  ASSERT_EQ(corrected.Width, 400);
  const std::array<int, 3> right = corrected.At(390, 150);  // strongly red in the source
  EXPECT_LT(right[0], RedAt(134 + 390 * 427 / 400) - 40);
}

// A photo too large for a full-size bitmap is decoded again at a reduced scale: its header
// claims 20000 x 20000 pixels over a few bytes of data, the rest decoding mid-grey.
TEST_F(ProductionExport, DecodesAPhotoTooLargeForABitmapAtAReducedScale) {
  std::string huge = testsupport::EncodeJpegWithTurbo(Gradient(16, 16), 90);
  const std::vector<std::string> frames = JpegHeaderSegments(huge, kBaselineFrame);
  ASSERT_EQ(frames.size(), 1u);
  const size_t sizeAt = huge.find(frames[0]) + 1;  // after the sample precision
  for (size_t i : {sizeAt, sizeAt + 2}) {
    huge[i] = static_cast<char>(20000 >> 8);
    huge[i + 1] = static_cast<char>(20000 & 0xFF);
  }
  // As many bytes as such a picture needs at the least (one bit a block), or it is refused.
  huge.append(size_t{20000 / 8} * (20000 / 8) / 8, '\0');
  testsupport::WriteFileBytes(Source("huge.jpg"), huge);
  TDefinitionFrame square("huge.jpg");
  square.Width = square.Height = 30;
  Write({AlbumPage({square})});
  const TProductionResult result = Export(false);
  ASSERT_TRUE(result.Success) << result.ErrorText;
  const pugi::xml_document tree = Produced();
  const TRgbImage image = Image(Frames(tree).at(0));
  EXPECT_EQ(image.Width, 300);
  EXPECT_EQ(image.Height, 300);
}

std::vector<uint32_t> Argb(const TRgbImage& image) {
  std::vector<uint32_t> pixels;
  for (size_t i = 0; i + 2 < image.Pixels.size(); i += 3)
    pixels.push_back(0xFF000000u | uint32_t(image.Pixels[i]) << 16 |
                     uint32_t(image.Pixels[i + 1]) << 8 | image.Pixels[i + 2]);
  return pixels;
}

// A press photo kept with its 187 KB CMYK profile (three markers) prints as Little CMS turns its
// ink into sRGB; the lossless crop, which would keep CMYK and lose the profile, is not taken.
TEST_F(ProductionExport, PressPhotosPrintThroughTheirProfile) {
  using namespace testsupport;
  testsupport::WriteFileBytes(
      Source("press.jpg"),
      WithSegmentsAfterSoi(InkPatchJpeg(PressInks(), kPressColumns, kPressCell, false),
                           IccSegments(SystemProfile("ghostscript/default_cmyk.icc"))));
  TDefinitionFrame frame("press.jpg");
  frame.Width = 160;  // 1600 x 1200 pixels at 254 dpi: the photo's own size
  frame.Height = 120;
  Write({AlbumPage({frame})});
  ASSERT_TRUE(Export(true).Success);
  const TRgbImage image = Image(Frames(Produced()).at(0));
  ASSERT_EQ(image.Width, 1600);
  ASSERT_EQ(image.Height, 1200);
  EXPECT_LE(WorstPressPatch(Argb(image).data(), image.Width), 3);
}

// Where a picture in a frame is transparent, the print shows paper white.
TEST_F(ProductionExport, TransparentPartsOfAPicturePrintWhite) {
  platform::TBitmap32 clip(400, 300);
  clip.Clear(0x00000000u);
  for (int y = 0; y < 300; ++y)
    for (int x = 200; x < 400; ++x) clip.SetPixel(x, y, 0xFF204080u);
  engine::SaveBitmap32ToPngFile(clip, Source("clip.png"), true, 6);
  Write({AlbumPage({{"clip.png"}})});
  ASSERT_TRUE(Export(false).Success);
  const TRgbImage image = Image(Frames(Produced()).at(0));
  for (int channel : image.At(image.Width / 8, image.Height / 2)) EXPECT_GE(channel, 250);
  EXPECT_NEAR(image.At(image.Width * 7 / 8, image.Height / 2)[2], 0x80, 4);
}

// A definition written whole: it parses and holds every frame of the album.
bool IsWholeDefinition(const std::string& bytes, size_t frames) {
  pugi::xml_document tree;
  return tree.load_buffer(bytes.data(), bytes.size()) &&
         tree.select_nodes("//TBitmapShape").size() == frames;
}

// Every write of the export fails in turn: the definition is the last good one or, once the new
// one is in place (a failed sync of its folder), the whole new one; never a part of it.
TEST_F(ProductionExport, AFailedWriteLeavesNoHalfWrittenDefinition) {
  Photo("a.jpg");
  Write({AlbumPage({{"a.jpg"}, {"a.jpg", 2}})});
  ASSERT_TRUE(Export(false).Success);
  const std::string good = testsupport::ReadFileBytes(ProducedDefinition());
  Write({AlbumPage({{"a.jpg", 1.5f}, {"a.jpg"}, {"a.jpg"}})});
  int failures = 0;
  for (int n = 0;; ++n) {
    testsupport::TFailingNth failing(n);
    bool thrown = false;
    {
      platform::TScopedFileOps scope(failing);
      try {
        Export(false);
      } catch (const std::exception&) {
        thrown = true;
      }
    }
    const std::string now = testsupport::ReadFileBytes(ProducedDefinition());
    if (!failing.Failed()) {
      EXPECT_FALSE(thrown);
      EXPECT_TRUE(IsWholeDefinition(now, 3));
      break;
    }
    ++failures;
    EXPECT_TRUE(thrown) << n;
    EXPECT_TRUE(now == good || IsWholeDefinition(now, 3)) << n;
    for (const fs::directory_entry& entry : fs::directory_iterator(packages::TNVB::GetWorkDir()))
      EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "album.def")
          << n << ": " << entry.path();
  }
  EXPECT_GT(failures, 12);  // three images and the definition, each opened, written, synced, put
}

// A photo of fine grain, whose every decoded pixel depends on its neighbours.
TRgbImage Grain(int width, int height) {
  TRgbImage image{width, height, {}};
  uint32_t state = 12345;
  for (int i = 0; i < width * height * 3; ++i) {
    state = state * 1664525 + 1013904223;
    image.Pixels.push_back(static_cast<uint8_t>(state >> 24));
  }
  return image;
}

// An unturned photo is decoded only around its crop, and the image is still the very bytes of
// one made from the whole decoded photo: at the photo's edges, inside, enlarged and reduced.
TEST_F(ProductionExport, DecodingOnlyTheCropMakesTheSameImage) {
  Photo("grain.jpg", Grain(1203, 905));
  const std::string bytes = testsupport::ReadFileBytes(Source("grain.jpg"));
  struct TCase {
    float Zoom, InitX, InitY, Width, Height;
  };
  const TCase cases[] = {{1, 0, 0, 40, 30},        {3.1f, 0.41f, 0.37f, 40, 30},
                         {2, 0.5f, 0.5f, 40, 30},  {1.7f, 0.03f, 0.4f, 150, 100},
                         {5, 0.79f, 0.8f, 20, 20}, {1.3f, 0.2f, 0.01f, 12, 40}};
  int number = 0;
  for (const TCase& c : cases) {
    TProductionImageJob job;
    job.Source = Source("grain.jpg");
    job.Shape.Zoom = c.Zoom;
    job.Shape.InitX = c.InitX;
    job.Shape.InitY = c.InitY;
    job.ShapeWidth = c.Width;
    job.ShapeHeight = c.Height;
    job.PageDpi = 254;
    const fs::path output = dir_ / (std::to_string(number++) + ".jpg");
    TProductionImage(job).Render([&] { return output; });

    platform::TBitmap32 whole;
    platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    engine::TJpegImageSize size;
    engine::LoadJpegStreamToBitmap32(stream, whole, size);
    platform::TMemoryStream encoded;
    engine::SaveBitmap32ToJpegStream(TProductionImage(job).CropAndSize(whole), encoded,
                                     TProductionImage::kQuality);
    const std::vector<uint8_t>& expected = encoded.Bytes();
    EXPECT_EQ(testsupport::ReadFileBytes(output), std::string(expected.begin(), expected.end()))
        << c.Zoom << " " << c.InitX << " " << c.InitY;
  }
}

// The images of the produced folder by name, and the definition.
std::map<std::string, std::string> ProducedFiles() {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(packages::TNVB::GetWorkDir() / "IMA_SRC"))
    files[entry.path().filename().string()] = testsupport::ReadFileBytes(entry.path());
  files["album.def"] = testsupport::ReadFileBytes(packages::TNVB::GetWorkDir() / "album.def");
  return files;
}

// Several images made at a time are the very bytes of the images made one after another, under
// the same names, and so is the definition that names them.
TEST_F(ProductionExport, ImagesMadeAtATimeEqualThoseMadeOneAfterAnother) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) Photo(name);
  Photo("small.jpg", Gradient(320, 200));
  Write({AlbumPage({{"a.jpg", 1.5f, 0.2f, 0.1f}, {"b.jpg", 1.2f, 0.05f, 0.3f, 1}, {"c.jpg"}}),
         AlbumPage({{"small.jpg", 2}, {"a.jpg", 1, 0, 0, 3, "1@2@"}}),
         AlbumPage({{"c.jpg", 1.5f, 0.21f, 0.1f}, {"b.jpg"}, {"small.jpg"}})});
  std::map<std::string, std::map<std::string, std::string>> produced;
  for (unsigned workers : {1u, 2u, 8u}) {
    TProductionExport production(workers);
    ASSERT_TRUE(production
                    .ExportForProduction(nullptr, {}, {".JPG"}, Header(), events_, Project(),
                                         "recursos", false, true)
                    .Success);
    produced[std::to_string(workers)] = ProducedFiles();
  }
  EXPECT_EQ(produced["1"].size(), 9u);
  EXPECT_EQ(produced["1"], produced["2"]);
  EXPECT_EQ(produced["1"], produced["8"]);
}

// Every write fails in turn while several images are made at a time: the export fails, the last
// good definition stays, and no image of a frame after the failed one is left behind.
TEST_F(ProductionExport, AFailedWriteAmongImagesMadeAtATimeLeavesNoImageBeyondIt) {
  Photo("a.jpg");
  const std::vector<TDefinitionFrame> frames(6, TDefinitionFrame("a.jpg", 1.2f, 0.1f, 0.1f));
  Write({AlbumPage(frames)});
  TProductionExport production(4);
  const auto exportOnce = [&] {
    return production.ExportForProduction(nullptr, {}, {".JPG"}, Header(), events_, Project(),
                                          "recursos", false, false);
  };
  ASSERT_TRUE(exportOnce().Success);
  const std::string good = testsupport::ReadFileBytes(ProducedDefinition());
  for (int n = 0;; ++n) {
    testsupport::TFailingNth failing(n);
    const int before = production.Production().ImageCounter;
    bool thrown = false;
    {
      platform::TScopedFileOps scope(failing);
      try {
        exportOnce();
      } catch (const std::exception&) {
        thrown = true;
      }
    }
    if (!failing.Failed()) break;
    EXPECT_TRUE(thrown) << n;
    const std::map<std::string, std::string> files = ProducedFiles();
    EXPECT_TRUE(files.at("album.def") == good || IsWholeDefinition(files.at("album.def"), 6)) << n;
    // Only the names the export had taken, each image whole.
    const int after = production.Production().ImageCounter;
    for (const auto& [name, bytes] : files) {
      if (name == "album.def") continue;
      const int number = std::stoi(name);
      EXPECT_TRUE(number >= before && number < after) << n << ": " << name;
      EXPECT_EQ(DecodeJpegWithTurbo(bytes).Width, 400) << n << ": " << name;
    }
  }
}

}  // namespace
}  // namespace persist
