// An album with one shape of every kind, every effect and pre-effect, masks, frames, a vector
// shape and red-eye regions, through the manager's own calls: saved, reopened, saved as a
// template and applied, and exported for production.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "album/calendar/calendar_shape.h"
#include "album/effects/auto_contrast.h"
#include "album/effects/black_white.h"
#include "album/effects/blur.h"
#include "album/effects/effects_manager.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/pre_effect.h"
#include "album/effects/sepia.h"
#include "album/effects/texture_effect.h"
#include "album/effects/virtual_image.h"
#include "album/shapes/background.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/document/dtp_page.h"
#include "engine/raster/bmp_codec.h"
#include "packages/project_package.h"
#include "packages/project_photo_store.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "persist/persist_doc.h"
#include "persist/persist_manager.h"
#include "persist/production/production_export.h"
#include "persist_manager_fixture.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/jpeg_inspection.h"
#include "support/mng_bytes.h"

namespace persist {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kImageExtensions{".JPG", ".PNG", ".JNG"};

std::string Metafile() {
  return testsupport::ReadFileBytes(testsupport::FixturesDir() / "metafile" / "clipart.emf");
}

// The definition as written, but for the values that follow the view: a frame's proportional
// size (widthProp, heightProp) is known only once the frame was painted.
std::string WithoutViewValues(std::string definition) {
  for (const std::string name : {" widthProp=\"", " heightProp=\""})
    for (size_t at = definition.find(name); at != std::string::npos; at = definition.find(name))
      definition.erase(at, definition.find('"', at + name.size()) + 1 - at);
  return definition;
}

class AlbumRoundTrip : public persisttest::PersistManagerFixture {
 protected:
  AlbumRoundTrip() {
    // The installation's resource folders are lower case, as the program's own are.
    packages::TNVT::SetResourcesDir(dir_ / "recursos");
    const fs::path resources = dir_ / "recursos";
    for (const char* folder : {"metafiles", "masks", "masks2", "frames"})
      fs::create_directories(resources / folder);
    testsupport::WriteFileBytes(resources / "metafiles" / "elipse_azul.emf", Metafile());
    platform::TBitmap32 picture(8, 6);
    picture.Clear(0x80FF8000);
    engine::SaveBitmap32ToPngFile(picture, resources / "masks" / "mascara.png", true, 6);
    engine::SaveBitmap32ToPngFile(picture, resources / "frames" / "marco_alfa.png", true, 6);
    platform::TMemoryStream png;
    engine::SaveBitmap32ToPngStream(picture, png, true, 6);
    const std::vector<uint8_t> mng = testsupport::MngOf({png.Bytes(), png.Bytes()});
    testsupport::WriteFileBytes(resources / "masks2" / "doble.mng",
                                std::string(mng.begin(), mng.end()));
  }

  fs::path Store(const std::string& name = "viaje") const {
    return dir_ / (name + packages::TNVC::GetProjectExt());
  }
  fs::path Definition(const album::TDocument& document) const {
    return document.WorkFolder() / (document.DefName() + ".def");
  }
  void Save(album::TDocument& document, const fs::path& store) {
    Manager.SaveProject(document, store, Info(), false, false, false);
  }
  std::unique_ptr<album::TDocument> Open(const fs::path& store) {
    auto opened = std::make_unique<album::TDocument>();
    opened->SetPackageFileName(store);
    opened->SetDefName(store.stem().string());
    // As the editor opens a project: the photos stay in the store.
    opened->SetPhotoStore(std::make_shared<packages::TProjectPhotoStore>(store));
    int32_t resultCode = 0;
    Manager.UnpackProject(store, resultCode);
    Manager.OpenProject(store.stem().string(), *opened, nullptr, true, false);
    return opened;
  }

  // A picture of the album's own, as a template brings its masks and frames.
  fs::path Picture(const std::string& name, const platform::TBitmap32& picture) {
    const fs::path file = Document().GetImaSrcDir() / name;
    engine::SaveBitmap32ToPngFile(picture, file, true, 6);
    return file;
  }
  // The first shape of that class on the page.
  template <class TShape>
  static TShape& First(album::TPage& page) {
    for (int i = 0; i < page.GetShapeCount(); ++i)
      if (auto* shape = dynamic_cast<TShape*>(page.GetShapes(i));
          shape && typeid(*shape) == typeid(TShape))
        return *shape;
    throw std::runtime_error(std::string("no ") + TShape::kClassName);
  }
  // The page as a template, applied to the album's last page.
  album::TPage& AppliedTemplate(album::TPage& page) {
    const fs::path file = dir_ / "plantilla.nvb";
    Manager.SaveTemplate(page, file, false, false, true, false, ".BMP", true, kImageExtensions);
    album::TPage& target = *Document().GetPage(Document().GetPageCount() - 1);
    Manager.onLessBitmapShapes = [](const std::string&) { return true; };
    Manager.ApplyTemplate(target, file, true, nullptr);
    return target;
  }
  // Two pixels per millimetre, as printed.
  static std::unique_ptr<platform::TBitmap32> Printed(engine::TdtpShape& shape) {
    return shape.CreateBitmap32(static_cast<int>(shape.DocWidth() * 2),
                                static_cast<int>(shape.DocHeight() * 2), 0, engine::dtPrinter);
  }

  album::TBitmapShape& EffectsFrame(album::TPage& page) {
    album::TBitmapShape& frame = Frame(page, 20, "a.png");
    for (int step : {1, 3}) frame.RotateStep(step);
    frame.SetMasterAlpha(230);
    frame.SetSatContBrill(300, 10, -5);
    album::TEffectsManager(&frame).SetRedEyeAreas({{3, 4, 0.125f, 0.25f, 0.5f, 0.375f}});
    frame.SetMarc(1, 0x0000FF, 3);
    frame.AddMskForma(Png("forma.png", 0xFF000000).string());
    frame.AddMskMarc(Png("marco.png", 0x80FFFFFF).string());
    album::TISharedUtility::AddShadow(frame);
    album::TEffectsManager::AddEffectToShape(frame, std::make_unique<album::TBlackWhite>());
    album::TEffectsManager::AddEffectToShape(frame, std::make_unique<album::TSepia>());
    album::TEffectsManager::AddEffectToShape(frame, std::make_unique<album::TBlur>());
    auto image = std::make_unique<album::TVirtualImage>();
    image->SetDisabledPreview(true);
    album::TEffectsManager::AddEffectToShape(frame, std::move(image));
    auto gradient = std::make_unique<album::TGradientEffect>();
    gradient->Data().SetPreset(3);
    gradient->Data().SetFillMethod(2);
    album::TEffectsManager::AddEffectToShape(frame, std::move(gradient));
    album::TEffectsManager::AddEffectToShape(frame, std::make_unique<album::TTextureEffect>());
    album::TEffectsManager::AddEffectToShape(frame, std::make_unique<album::TAutoContrast>());
    frame.SetAlphaMask(1, "mascara.png");
    frame.SetAlphaFrame(1, "marco_alfa.png");
    frame.SetAlphaDoubleMask(1, "doble.mng");
    for (const char* name :
         {"TStretchHistogramEffect", "TBlurEffect", "TEmbossEffect", "TAutoContrastEffect"})
      frame.AddPreEffect(album::PreEffectClassByName(name)->Create());
    return frame;
  }

  // One shape of every kind on the first spread, the calendar on the second.
  void FillEveryKind() {
    album::TPage& spread = *Document().GetPage(1);
    EffectsFrame(spread);
    auto& background = static_cast<album::TBackGround&>(*spread.GetShapes(0));
    background.SetFileName(Png("fondo.png", 0xFF20A040).string());

    auto clipart = std::make_unique<album::TClipartShape>();
    album::TClipartShape& addedClipart = *clipart;
    spread.AddShape(std::move(clipart));
    addedClipart.SetDocBounds(80, 20, 30, 30);
    addedClipart.SetFileName(Png("clip.png", 0xFFC04000).string());

    auto forma = std::make_unique<album::TFormaShape>();
    album::TFormaShape& addedForma = *forma;
    spread.AddShape(std::move(forma));
    addedForma.SetDocBounds(120, 20, 40, 20);
    addedForma.SetFileName("elipse_azul.emf");
    addedForma.SetBrushColor(0x00FF8000);
    addedForma.SetRotate(1);

    // An empty frame shows the placeholder.
    auto empty = std::make_unique<album::TBitmapShape>();
    album::TBitmapShape& addedEmpty = *empty;
    spread.AddShape(std::move(empty));
    addedEmpty.SetDocBounds(500, 150, 40, 30);
    addedEmpty.SetFileName(album::TBitmapShape::PlaceholderPath());

    auto wavy = std::make_unique<album::TTextShape>();
    album::TTextShape& addedWavy = *wavy;
    spread.AddShape(std::move(wavy));
    addedWavy.SetDocBounds(200, 40, 60, 20);
    addedWavy.Wavex().SetAmplitude(2);
    addedWavy.Wavey().SetAmplitude(1);
    addedWavy.SetTextMode(2);
    addedWavy.SetText("Olas del mar");

    auto curved = std::make_unique<album::TTextShape>();
    album::TTextShape& addedCurved = *curved;
    spread.AddShape(std::move(curved));
    addedCurved.SetDocBounds(200, 100, 60, 20);
    addedCurved.SetCurveAngle(40);
    addedCurved.SetTextMode(1);
    addedCurved.SetText("Arco");

    auto memo = std::make_unique<album::TMemoShape>();
    memo->SetDocBounds(300, 40, 80, 30);
    memo->SetText("Línea 1\r\nLínea 2");
    memo->SetDefaultText("Escriba aquí");
    spread.AddShape(std::move(memo));

    auto bubble = album::TBubbleShape::CreateWithMemo("¡Hola!");
    bubble->SetDocBounds(400, 40, 60, 40);
    spread.AddShape(std::move(bubble));

    auto calendar = std::make_unique<album::TCalendarShape>();
    calendar->SetDocBounds(20, 20, 100, 80);
    calendar->SetYear(2027);
    calendar->SetMonth(3);
    calendar->AddEvent(46827, "Cumpleaños", 1, 0x0000FF, 0x000000, 2);
    calendar->AddHoliday(46830, "Fiesta", 0);
    Document().GetPage(2)->AddShape(std::move(calendar));
  }
};

TEST_F(AlbumRoundTrip, ASavedAlbumReopenedAndSavedAgainGivesTheSameDefinition) {
  FillEveryKind();
  Save(Document(), Store());
  const std::string first = testsupport::ReadFileBytes(Definition(Document()));
  const std::unique_ptr<album::TDocument> opened = Open(Store());
  Save(*opened, Store());
  const std::string second = testsupport::ReadFileBytes(Definition(*opened));
  EXPECT_EQ(WithoutViewValues(second), WithoutViewValues(first));
}

// The shapes of a page as the definition holds them.
std::string PageShapes(const std::string& definition, int page) {
  pugi::xml_document tree;
  EXPECT_TRUE(tree.load_buffer(definition.data(), definition.size()));
  std::ostringstream text;
  tree.select_nodes("/prj/pages/pag")[page].node().child("formes").print(text);
  return WithoutViewValues(text.str());
}

// Numbers to six significant digits.
std::string SixDigits(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || (text[end] == '.' && end > i)))
      ++end;
    if (end == i) {
      out += text[i++];
      continue;
    }
    char rounded[32];
    std::snprintf(rounded, sizeof rounded, "%.6g", std::stod(text.substr(i, end - i)));
    out += rounded;
    i = end;
  }
  return out;
}

// Applying lays the text lines out again from their fonts, so their boxes come back to the
// last digits of a float; everything else comes back as it was.
TEST_F(AlbumRoundTrip, ThePageSavedAsATemplateAndAppliedGivesThePageAgain) {
  FillEveryKind();
  Save(Document(), Store());
  const std::string before = testsupport::ReadFileBytes(Definition(Document()));
  AppliedTemplate(*Document().GetPage(1));
  Save(Document(), Store());
  const std::string after = testsupport::ReadFileBytes(Definition(Document()));
  EXPECT_EQ(SixDigits(PageShapes(after, 2)), SixDigits(PageShapes(before, 1)));
}

// The export for the lab reads what the album saved: every photo gets its print, every other
// shape goes on as it was.
TEST_F(AlbumRoundTrip, TheAlbumOfEveryKindIsExportedForProduction) {
  Document().SetTemplateVersion(Info().TemplateVersion);
  FillEveryKind();
  Save(Document(), Store());
  const TProductionResult result = Manager.ExportForProduction(
      &Document(), Store(), kImageExtensions, {}, {}, Document().GetWorkDir(), "", false, true);
  ASSERT_TRUE(result.Success) << result.ErrorText;
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(Definition(Document()).c_str()));
  pugi::xml_document produced;
  ASSERT_TRUE(produced.load_file((packages::TNVB::GetWorkDir() / "album.def").c_str()));
  for (const char* kind : {"TClipartShape", "TFormaShape", "TTextShape", "TMemoShape",
                           "TBubbleShape", "TCalendarShape"}) {
    const std::string path = std::string("//") + kind;
    EXPECT_EQ(produced.select_nodes(path.c_str()).size(), saved.select_nodes(path.c_str()).size())
        << kind;
  }
  EXPECT_EQ(produced.select_nodes("//efecte").size(), saved.select_nodes("//efecte").size());
  EXPECT_EQ(produced.select_nodes("//preefecte").size(), saved.select_nodes("//preefecte").size());
  for (pugi::xpath_node frame : produced.select_nodes("//TBitmapShape[@fitxer!='']")) {
    const fs::path print =
        packages::TNVB::GetWorkDir() / "IMA_SRC" / frame.node().attribute("fitxer").value();
    EXPECT_TRUE(fs::is_regular_file(print)) << print;
  }
}

// A text line's font size is not stored: it follows from the box, which the reading gives back
// whatever the style deforms the text into.
TEST_F(AlbumRoundTrip, ATextLineOfEveryStyleOpensInTheBoxItWasSavedWith) {
  album::TPage& spread = *Document().GetPage(1);
  std::vector<album::TTextShape*> lines;
  for (uint8_t style = 0; style < 4; ++style) {
    auto line = std::make_unique<album::TTextShape>();
    album::TTextShape& added = *line;
    spread.AddShape(std::move(line));
    added.SetDocBounds(20 + 120.0f * style, 40, 60, 20);
    added.SetCurveAngle(40);
    added.Wavex().SetAmplitude(2);
    added.Wavey().SetAmplitude(1);
    added.SetTextMode(style);
    // As the editor places a text line: the user's text and size after its style.
    added.SetText("Olas del mar");
    added.SetFontSizePt(20);
    lines.push_back(&added);
  }
  Save(Document(), Store());
  const std::unique_ptr<album::TDocument> opened = Open(Store());
  album::TPage& page = *opened->GetPage(1);
  int found = 0;
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    auto* line = dynamic_cast<album::TTextShape*>(page.GetShapes(i));
    if (!line) continue;
    const album::TTextShape& saved = *lines.at(found++);
    EXPECT_EQ(line->Style(), saved.Style());
    EXPECT_EQ(line->DocLeft(), saved.DocLeft()) << int(saved.Style());
    EXPECT_EQ(line->DocTop(), saved.DocTop()) << int(saved.Style());
    EXPECT_EQ(line->DocWidth(), saved.DocWidth()) << int(saved.Style());
    EXPECT_EQ(line->DocHeight(), saved.DocHeight()) << int(saved.Style());
    if (saved.Style() != 3) {  // free corners: the figure, not the font, gives the size
      EXPECT_NEAR(line->GetFontHeight(), saved.GetFontHeight(), 0.01) << int(saved.Style());
    }
  }
  EXPECT_EQ(found, 4);
}

// The shape mask keeps the photo where it is opaque (old style: where it is dark) and the frame
// picture covers the top band; both are read from the album's folders when the frame gets them,
// from a project and from a template.
TEST_F(AlbumRoundTrip, MasksAndFramesShowInTheAlbumReopenedAndFromATemplate) {
  platform::TBitmap32 mask(8, 6);
  platform::TBitmap32 band(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      mask.SetPixel(x, y, x < 4 ? 0xFF000000 : 0x00FFFFFF);
      band.SetPixel(x, y, y < 2 ? 0xFF0000FF : 0x00000000);
    }
  album::TBitmapShape& frame = Frame(*Document().GetPage(1), 20, "a.png");
  frame.AddMskForma(Picture("forma.png", mask).string());
  frame.AddMskMarc(Picture("marco.png", band).string());
  const auto expectMasked = [](engine::TdtpShape& shape, const char* where) {
    const std::unique_ptr<platform::TBitmap32> painted = Printed(shape);
    ASSERT_TRUE(painted) << where;
    EXPECT_EQ(painted->Pixel(20, 45) >> 24, 255u) << where << ": the photo under the mask";
    EXPECT_EQ(painted->Pixel(60, 45) >> 24, 0u) << where << ": cut away";
    EXPECT_EQ(painted->Pixel(60, 5), 0xFF0000FFu) << where << ": the frame picture";
  };
  expectMasked(frame, "album");
  Save(Document(), Store());
  const std::unique_ptr<album::TDocument> opened = Open(Store());
  expectMasked(First<album::TBitmapShape>(*opened->GetPage(1)), "reopened");
  album::TPage& applied = AppliedTemplate(*Document().GetPage(1));
  expectMasked(First<album::TBitmapShape>(applied), "template");
}

// The vector shape's metafile lies in the installation's metafiles folder, not among the
// album's pictures: its name travels as it is and the shape finds the file again.
TEST_F(AlbumRoundTrip, AVectorShapeKeepsItsMetafileReopenedAndFromATemplate) {
  auto forma = std::make_unique<album::TFormaShape>();
  album::TFormaShape& added = *forma;
  Document().GetPage(1)->AddShape(std::move(forma));
  added.SetDocBounds(120, 20, 40, 20);
  added.SetFileName("elipse_azul.emf");
  Save(Document(), Store());
  const std::unique_ptr<album::TDocument> opened = Open(Store());
  album::TFormaShape& reopened = First<album::TFormaShape>(*opened->GetPage(1));
  EXPECT_EQ(reopened.GetFileName(), "elipse_azul.emf");
  EXPECT_FALSE(reopened.MetafileResource().IsEmpty());
  album::TFormaShape& fromTemplate =
      First<album::TFormaShape>(AppliedTemplate(*Document().GetPage(1)));
  EXPECT_EQ(fromTemplate.GetFileName(), "elipse_azul.emf");
  EXPECT_FALSE(fromTemplate.MetafileResource().IsEmpty());
}

// A new bubble is filled with the tooltip background (255, 255, 225), which the definition
// stores as the system colour -16777192.
TEST_F(AlbumRoundTrip, ABubbleIsFilledWithTheTooltipBackgroundStoredAsItsSystemColour) {
  auto bubble = album::TBubbleShape::CreateWithMemo("");
  album::TBubbleShape& added = *bubble;
  Document().GetPage(1)->AddShape(std::move(bubble));
  added.SetDocBounds(400, 40, 60, 40);
  const auto expectFill = [](engine::TdtpShape& shape, const char* where) {
    const std::unique_ptr<platform::TBitmap32> painted = Printed(shape);
    ASSERT_TRUE(painted) << where;
    EXPECT_EQ(painted->Pixel(60, 40), 0xFFFFFFE1u) << where;
  };
  expectFill(added, "new");
  Save(Document(), Store());
  pugi::xml_document definition;
  ASSERT_TRUE(definition.load_file(Definition(Document()).c_str()));
  EXPECT_STREQ(definition.select_node("//TBubbleShape").node().attribute("backcolor").value(),
               "-16777192");
  const std::unique_ptr<album::TDocument> opened = Open(Store());
  album::TBubbleShape& reopened = First<album::TBubbleShape>(*opened->GetPage(1));
  EXPECT_EQ(reopened.FillColor(), platform::clInfoBk);
  expectFill(reopened, "reopened");
}

// Decoded pictures of the same size differ by little more than their JPEG coding.
double MeanDifference(const testsupport::TRgbImage& a, const testsupport::TRgbImage& b) {
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  if (a.Pixels.size() != b.Pixels.size() || a.Pixels.empty()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.Pixels.size(); ++i) sum += std::abs(a.Pixels[i] - b.Pixels[i]);
  return sum / static_cast<double>(a.Pixels.size());
}

// The translucent frame draws through its render buffer: one drawn for a larger zoom serves
// the page thumbnail only when shrunk to the thumbnail's scale.
TEST_F(AlbumRoundTrip, PageThumbnailsAfterALargerPaintMatchAFreshRender) {
  album::TPage& spread = *Document().GetPage(1);
  album::TBitmapShape& frame = Frame(spread, 100, "a.png");
  frame.SetDocBounds(100, 60, 160, 120);
  frame.SetMasterAlpha(200);
  const auto thumbnail = [&] {
    Save(Document(), Store());
    return testsupport::DecodeJpegWithTurbo(
        testsupport::ReadFileBytes(Document().WorkFolder() / "thumbs" /
                                   ("#001@" + TPersistDoc::ThumbnailLabel(Document(), 1))));
  };
  // The editor keeps the buffers of what it painted, here at 4 pixels a millimetre.
  Document().SetPerformance(engine::dpSpeedOverMemory);
  ASSERT_TRUE(engine::CreateShapeBitmap(spread, 2400, false));
  const testsupport::TRgbImage afterZoom = thumbnail();
  spread.FreeBuffers();
  spread.SetModified(true);
  const testsupport::TRgbImage fresh = thumbnail();
  EXPECT_LT(MeanDifference(afterZoom, fresh), 1.5);
}

// "Añadir" saves the current page as a template with a bitmap thumbnail 200 pixels wide: the
// page as a fresh render draws it, whatever zoom the editor painted it at before.
TEST_F(AlbumRoundTrip, ATemplatesThumbnailIsTheFreshPageWithItsWholeSizeInTheHeader) {
  album::TPage& spread = *Document().GetPage(1);
  album::TBitmapShape& frame = Frame(spread, 100, "a.png");
  frame.SetDocBounds(100, 60, 160, 120);
  frame.SetMasterAlpha(200);
  Document().SetPerformance(engine::dpSpeedOverMemory);
  ASSERT_TRUE(engine::CreateShapeBitmap(spread, 2400, false));  // 4 pixels a millimetre
  const fs::path file = dir_ / "mia.nvb";
  Manager.SaveTemplate(spread, file, false, false, true, false, ".BMP", true, kImageExtensions);
  packages::TNVB package;
  int32_t resultCode = 0;
  package.Unpack(file, dir_ / "unpacked", resultCode);
  const std::string bytes = testsupport::ReadFileBytes(dir_ / "unpacked" / "thumbs" / "mia.bmp");
  ASSERT_GT(bytes.size(), 54u);
  uint32_t headerSize = 0;
  for (int i = 3; i >= 0; --i) headerSize = headerSize << 8 | static_cast<uint8_t>(bytes[2 + i]);
  EXPECT_EQ(headerSize, bytes.size());
  platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  platform::TBitmap32 thumbnail;
  engine::LoadBmpFromStream(stream, thumbnail);
  spread.FreeBuffers();
  const std::unique_ptr<platform::TBitmap32> fresh = engine::CreateShapeBitmap(spread, 200, false);
  ASSERT_TRUE(fresh);
  ASSERT_EQ(thumbnail.Width(), fresh->Width());
  ASSERT_EQ(thumbnail.Height(), fresh->Height());
  double difference = 0;
  for (int y = 0; y < fresh->Height(); ++y)
    for (int x = 0; x < fresh->Width(); ++x)
      for (int shift : {0, 8, 16})
        difference += std::abs(static_cast<int>((thumbnail.Pixel(x, y) >> shift) & 0xFF) -
                               static_cast<int>((fresh->Pixel(x, y) >> shift) & 0xFF));
  EXPECT_LT(difference / (3.0 * fresh->Width() * fresh->Height()), 1.0);
}

// The lab's print of a frame with marked eyes is corrected like the page: the regions come from
// the definition the album saved.
TEST_F(AlbumRoundTrip, ProductionImagesGetTheRedEyeCorrectionTheAlbumSaved) {
  Document().SetTemplateVersion(Info().TemplateVersion);  // the customer's photo is no resource
  platform::TBitmap32 eyes(40, 30);
  eyes.Clear(0xFFC82828);  // (200, 40, 40): strongly red
  const fs::path photo = dir_ / "fotos" / "ojos.png";
  fs::create_directories(photo.parent_path());
  engine::SaveBitmap32ToPngFile(eyes, photo, false, 6);
  auto added = std::make_unique<album::TBitmapShape>();
  album::TBitmapShape& frame = *added;
  Document().GetPage(1)->AddShape(std::move(added));
  frame.SetDocBounds(20, 10, 40, 30);
  frame.SetFileName(Document().ImportImageFile(photo.string(), false, false).WorkingPath);
  frame.SetIsResource(false);
  album::TEffectsManager(&frame).SetRedEyeAreas({{0, 0, 0, 0, 0.5f, 1}});
  Save(Document(), Store());
  const TProductionResult result = Manager.ExportForProduction(
      &Document(), Store(), kImageExtensions, {}, {}, Document().GetWorkDir(), "", false, true);
  ASSERT_TRUE(result.Success) << result.ErrorText;
  pugi::xml_document produced;
  ASSERT_TRUE(produced.load_file((packages::TNVB::GetWorkDir() / "album.def").c_str()));
  const std::string output =
      produced.select_node("//TBitmapShape").node().attribute("fitxer").value();
  const testsupport::TRgbImage printed = testsupport::DecodeJpegWithTurbo(
      testsupport::ReadFileBytes(packages::TNVB::GetWorkDir() / "IMA_SRC" / output));
  ASSERT_GT(printed.Width, 20);
  EXPECT_LT(printed.At(printed.Width / 4, printed.Height / 2)[0], 40) << "the marked half";
  EXPECT_GT(printed.At(printed.Width * 3 / 4, printed.Height / 2)[0], 160) << "the other half";
}

}  // namespace
}  // namespace persist
