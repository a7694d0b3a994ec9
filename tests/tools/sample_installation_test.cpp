// The sample installation as `make run` stages it, read back through the program's own readers:
// the resource collections' indexes, the pictures the windows load, the registration conditions
// and the product template the lab stand-in's catalogue offers over its FTP side.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/document/document.h"
#include "engine/metafile/metafile_player.h"
#include "engine/raster/jpeg_helpers.h"
#include "foundation/ftp/tcp_ftp_client.h"
#include "foundation/images/image_files.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/settings.h"
#include "packages/package.h"
#include "packages/resource_package.h"
#include "packages/template_index.h"
#include "packages/template_package.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"
#include "platform/bitmap32.h"
#include "platform/cp1252.h"
#include "shell/catalogue/package_catalog.h"
#include "sources/clipart/clipart_manager.h"
#include "support/files.h"
#include "support/labsim_ftp.h"
#include "support/labsim_server.h"
#include "support/sample_stage.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSources = PB_SOURCE_DIR;

class SampleInstallation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    staged_ = std::make_unique<testsupport::TempDir>();
    stageStatus_ = testsupport::StageSample(Dist(), PB_PBTOOL_EXECUTABLE);
  }
  static void TearDownTestSuite() { staged_.reset(); }
  // Checked by each test: a failure in the suite's set-up alone would only skip them.
  void SetUp() override { ASSERT_EQ(stageStatus_, 0) << "staging the sample failed"; }

  SampleInstallation() {
    foundation::TAppFolders::SetExecutableDir(Dist() / "bin");
    foundation::InitSettings();
  }
  ~SampleInstallation() override { foundation::TAppFolders::SetExecutableDir(previous_); }

  static fs::path Dist() { return staged_->path() / "dist"; }
  static fs::path Resources() { return Dist() / "recursos"; }
  static fs::path Albums() { return Dist() / "labsim-ftp" / "albums"; }

  static inline std::unique_ptr<testsupport::TempDir> staged_;
  static inline int stageStatus_ = -1;
  fs::path previous_ = foundation::TAppFolders::ExecutableDir();
  testsupport::TempDir work_;
};

struct TCollectionCase {
  const char* Folder;
  std::vector<std::string> Extensions;
  std::vector<std::string> Items;
  int Width;
};

// The item's width as the program reads it: vector shapes through the metafile player, the
// rest through the picture readers.
int ItemWidth(const fs::path& item) {
  if (item.extension() == ".emf")
    return engine::TMetafilePlayer(testsupport::ReadFileBytes(item)).Width();
  platform::TBitmap32 picture;
  return foundation::LoadFileToBitmap32(item, picture, false) ? picture.Width() : 0;
}

TEST_F(SampleInstallation, EachResourceFolderListsItsSignedPicturesAsPredefined) {
  const std::vector<TCollectionCase> cases = {
      {"cliparts", {".PNG", ".JNG"}, {"corazon.png", "estrella.png", "sol.png"}, 200},
      {"frames", {".PNG", ".JNG", ".MNG"}, {"marco_clasico.png", "marco_moderno.png"}, 200},
      {"masks", {".PNG", ".JNG"}, {"mascara_oval.png", "mascara_redonda.png"}, 200},
      {"metafiles", {".WMF", ".EMF"}, {"elipse_azul.emf", "elipse_roja.emf"}, 200},
  };
  for (const TCollectionCase& c : cases) {
    const fs::path folder = Resources() / c.Folder;
    ASSERT_TRUE(fs::exists(folder / "index.rec")) << c.Folder;
    const sources::Tclipartmanager manager(folder, c.Extensions);
    EXPECT_EQ(manager.ListCollections(true), std::vector<std::string>{"predefinidos"}) << c.Folder;
    EXPECT_TRUE(manager.ListCollections(false).empty()) << c.Folder;
    std::vector<std::string> items = manager.ListCollectionFiles("predefinidos");
    std::ranges::sort(items);
    EXPECT_EQ(items, c.Items) << c.Folder;
    for (const std::string& item : items) {
      EXPECT_TRUE(foundation::FileHasPictureSignature(folder / item)) << item;
      EXPECT_EQ(ItemWidth(folder / item), c.Width) << item;
    }
  }
}

TEST_F(SampleInstallation, StandInShapesLeaveTheirTransparencyWhereTheProgramLooksThrough) {
  platform::TBitmap32 frame, clipart;
  ASSERT_TRUE(
      foundation::LoadFileToBitmap32(Resources() / "frames" / "marco_clasico.png", frame, false));
  ASSERT_TRUE(foundation::LoadFileToBitmap32(Resources() / "cliparts" / "sol.png", clipart, false));
  EXPECT_EQ(frame.Pixel(100, 40) >> 24, 0u) << "a frame's middle shows the photo";
  EXPECT_EQ(frame.Pixel(5, 100) >> 24, 0xFFu);
  EXPECT_EQ(clipart.Pixel(2, 2) >> 24, 0u) << "a clipart's corners show the page";
  EXPECT_EQ(clipart.Pixel(100, 20) >> 24, 0xFFu);
}

TEST_F(SampleInstallation, EveryPictureTheWindowsLoadIsThereAndDecodes) {
  const char* const pictures[] = {"ico/manual.png",
                                  "ico/mail.png",
                                  "ico/arrow_prior.png",
                                  "ico/arrow_next.png",
                                  "ico/a_mano.png",
                                  "ico/automatico.png",
                                  "ico/grabar_cd.png",
                                  "ico/grabaar_unidad.png",
                                  "ico/enviar_internet.png",
                                  "ico/aceptar.png",
                                  "ico/primera.png",
                                  "ico/siguiente.png",
                                  "ico/siguiente_1.png",
                                  "ico/ultima.png",
                                  "ico/deshacer.png",
                                  "ico/rehacer.png",
                                  "ico/comprar.png",
                                  "ico/guardar.png",
                                  "ico/guardar_como.png",
                                  "ico/salir.png",
                                  "ico/zoom_in.png",
                                  "ico/zoom_out.png",
                                  "ico/previsualizar.png",
                                  "ico/fotos_propias.png",
                                  "ico/tapas.png",
                                  "ico/plantillas.png",
                                  "ico/fondos.png",
                                  "ico/cliparts.png",
                                  "ico/marcos.png",
                                  "ico/forma.png",
                                  "ico/mascaras.png",
                                  "ico/nueva_casilla.png",
                                  "ico/paginas.png",
                                  "ico/opciones.png",
                                  "ico/entera.png",
                                  "ico/ancho_pagina.png",
                                  "ico/guia.png",
                                  "ico/guies.png",
                                  "ico/numero_paginas.png",
                                  "ico/ajustar_a_guia.png",
                                  "ico/rotacion_pasos.png",
                                  "ico/real.png",
                                  "ico/eliminar.png",
                                  "ico/bordes.png",
                                  "ico/atras.png",
                                  "ico/adelante.png",
                                  "ico/bloquear.png",
                                  "ico/derecha.png",
                                  "ico/izquierda.png",
                                  "maquetador/minimizar.png",
                                  "maquetador/minimizar2.png",
                                  "maquetador/cerrar.png",
                                  "maquetador/cerrar2.png",
                                  "maquetador/barra_prog.png",
                                  "maquetador/alert1.jpg",
                                  "maquetador/alert2.jpg",
                                  "principal/abrir.png",
                                  "principal/logo.png",
                                  "logos/logo.png",
                                  "logos/logo2.png",
                                  "textures/lino.jpg",
                                  "textures/papel.jpg",
                                  "textures/madera.jpg",
                                  "intro.jpg",
                                  "udocument/voidima.png",
                                  "select_led.png",
                                  "trash.png"};
  for (const char* name : pictures) {
    platform::TBitmap32 picture;
    EXPECT_TRUE(foundation::LoadFileToBitmap32(Resources() / name, picture, false)) << name;
  }
}

// The buttons' and title bars' pictures are an icon theme's, licence beside them: a mark on a
// transparent ground, as wide or as tall as half the picture at least, where a stand-in was an
// opaque square whose label shrank to nothing on a button.
TEST_F(SampleInstallation, TheButtonPicturesAreMarksOfAnIconThemeWithItsLicence) {
  const auto expectMark = [](const fs::path& file) {
    platform::TBitmap32 picture;
    ASSERT_TRUE(foundation::LoadFileToBitmap32(file, picture, false)) << file;
    int left = picture.Width(), right = -1, top = picture.Height(), bottom = -1, clear = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        if ((picture.Pixel(x, y) >> 24) < 0x20) {
          ++clear;
          continue;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    EXPECT_GT(clear, 0) << file << ": a mark on a transparent ground";
    EXPECT_GE(2 * std::max(right - left + 1, bottom - top + 1), picture.Height())
        << file << ": a mark one can see";
  };
  for (const char* folder : {"ico", "maquetador", "principal"})
    EXPECT_NE(testsupport::ReadFileBytes(Resources() / folder / "ICONOS-LICENCIA.txt")
                  .find("CC-BY-SA-3.0"),
              std::string::npos)
        << folder;
  for (const char* folder : {"ico", "maquetador"})
    for (const auto& entry : fs::directory_iterator(Resources() / folder)) {
      const fs::path& file = entry.path();
      if (file.extension() == ".png" && file.filename() != "barra_prog.png") expectMark(file);
    }
  // The start page's open-project button; the folder's logo is the shop's own picture.
  expectMark(Resources() / "principal" / "abrir.png");
}

TEST_F(SampleInstallation, TheRegistrationConditionsAreSpanishText) {
  const std::string text =
      platform::DecodeStoredText(testsupport::ReadFileBytes(Resources() / "conditions.txt"));
  EXPECT_TRUE(text.starts_with("Condiciones de registro")) << text;
  EXPECT_NE(text.find("instalación de muestra"), std::string::npos);
}

// The first product of the stand-in's catalogue whose template the albums tree holds.
pugi::xml_node OfferedProduct(const pugi::xml_document& catalogue, const fs::path& albums) {
  for (const pugi::xml_node product : catalogue.child("catalog").children("albumData"))
    if (fs::exists(albums / product.child_value("ficheroPlantilla"))) return product;
  return {};
}

TEST_F(SampleInstallation, TheCatalogueOffersATemplateThatDownloadsAndOpens) {
  pugi::xml_document catalogue;
  ASSERT_TRUE(catalogue.load_file((kSources / "resources" / "labsim" / "catalog.xml").c_str()));
  const pugi::xml_node product = OfferedProduct(catalogue, Albums());
  ASSERT_TRUE(product) << "no product's template is in the albums tree";
  const std::string file = product.child_value("ficheroPlantilla");

  testsupport::LabsimOptions options;
  options.executable = PB_LABSIM_EXECUTABLE;
  options.args = {"--ftp-port", "0", "--ftp-root", (Dist() / "labsim-ftp").string()};
  testsupport::LabsimServer lab(options);
  foundation::TFtpSettings settings;
  settings.Host = "127.0.0.1";
  settings.Port = lab.ftp_port();
  settings.User = testsupport::LabsimFtp::kAlbumsUser;
  settings.Password = testsupport::LabsimFtp::kAlbumsPassword;
  foundation::TTcpFtpClient ftp(settings);
  ftp.Connect();
  std::string bytes;
  ftp.Retrieve(file, [&](const char* data, size_t size) { bytes.append(data, size); });
  ftp.Disconnect();
  ASSERT_EQ(bytes, testsupport::ReadFileBytes(Albums() / file));

  const fs::path downloaded = work_ / file;
  testsupport::WriteFileBytes(downloaded, bytes);
  packages::TNVT nvt;
  int32_t result = -1;
  nvt.Unpack(downloaded, work_ / "cache", result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(packages::TNVT::ReadFolderId(nvt.UnpackedFolder), product.child_value("idProducto"));
  EXPECT_TRUE(fs::is_regular_file(nvt.ResourcePackage));
  EXPECT_TRUE(fs::is_directory(nvt.GetTemplatesDir()));
  EXPECT_FALSE(packages::TNVB::FilesWithExt(nvt.GetBackgroundsDir(), ".nvr").empty());
}

// Each catalogue product of the sample with its template: a cover and two spreads of photo
// frames at the product's size.
TEST_F(SampleInstallation, EachTemplatesAlbumOpensWithItsCoverSpreadsAndPhotoFrames) {
  const struct {
    const char* Stem;
    float Width;
  } cases[] = {{"alb2020", 200}, {"alb3030", 300}};
  album::InitAlbum();
  for (const auto& c : cases) {
    const fs::path work = work_ / c.Stem;
    packages::TNVT nvt;
    int32_t result = -1;
    nvt.Unpack(Albums() / (std::string(c.Stem) + ".nvt2"), work / "cache", result);
    packages::TPackage resources;
    resources.Unpack(nvt.ResourcePackage, work / "album", result);
    ASSERT_EQ(result, 0) << c.Stem;
    EXPECT_FALSE(fs::is_empty(work / "album" / "thumbs")) << c.Stem;

    album::TDocument document;
    persist::TPersistXML source((work / "album" / (std::string(c.Stem) + ".def")).string());
    source.Kind = persist::TPersists::kOpenProject;
    persist::TPersistDoc adapter(&document);
    source.Transfer(adapter, source);
    EXPECT_EQ(document.GetPageCount(), 3) << c.Stem;
    EXPECT_EQ(document.CountEmptyPhotoFrames(), 7) << c.Stem << ": frames for the customer";
    EXPECT_FLOAT_EQ(document.GetPage(0)->GetPageWidth(), c.Width) << c.Stem;
  }
}

// The batch mode's catalogue is the folder of product packages: the sample's two products in
// one category, each package also holding the template the batch mode opens.
TEST_F(SampleInstallation, TheBatchFolderIsACatalogueOfTheSampleProducts) {
  const fs::path category = Dist() / "batch" / "Álbumes";
  fs::create_directories(work_ / "pictures");
  const shell::TAlbumList albums =
      shell::TPackageCatalog::Load(Dist() / "batch", "2051", work_ / "pictures");
  ASSERT_EQ(albums.size(), 2u);
  for (const auto& album : albums) {
    EXPECT_EQ(album->Category, "Álbumes");
    ASSERT_FALSE(album->Variants.empty()) << album->Name;
    EXPECT_EQ(album->Variants.front()->Pages, 24) << album->Name;
    packages::TNVT nvt;
    int32_t result = -1;
    nvt.Unpack(category / album->TemplateFileName, work_ / album->Name, result);
    EXPECT_EQ(result, 0) << album->Name;
    EXPECT_EQ(packages::TNVT::ReadFolderId(nvt.UnpackedFolder), album->Name);
  }
}

// The stand-in photo's light blue, give or take the JPEG coding.
bool NearPhotoBlue(platform::TColor32 c) {
  const auto near = [](int value, int wanted) { return std::abs(value - wanted) < 24; };
  return near((c >> 16) & 0xFF, 0x9F) && near((c >> 8) & 0xFF, 0xC5) && near(c & 0xFF, 0xE8);
}

// A stroke of a stand-in picture's black label.
bool Dark(platform::TColor32 c) {
  return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 110;
}

// A thumbnail of a design with a photo in its frames, as a lab's: the stand-in photo's light blue
// covers a good part of it (a design saved with empty frames draws none of them).
bool ShowsAPhoto(const fs::path& thumbnail) {
  platform::TBitmap32 picture;
  engine::TJpegImageSize size;
  engine::LoadJpegFileToBitmap32(thumbnail, picture, size);
  int blue = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (NearPhotoBlue(picture.Pixel(x, y))) ++blue;
  return blue * 10 > picture.Width() * picture.Height();
}

// The bounds and the size of the patch of photo blue at (x0, y0), its pixels marked seen.
std::pair<platform::TRect, int> BluePatch(const platform::TBitmap32& picture, int x0, int y0,
                                          std::vector<bool>& seen) {
  const int w = picture.Width(), h = picture.Height();
  platform::TRect patch{x0, y0, x0 + 1, y0 + 1};
  int area = 0;
  std::vector<std::pair<int, int>> todo{{x0, y0}};
  seen[y0 * w + x0] = true;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    ++area;
    patch = {std::min(patch.Left, x), std::min(patch.Top, y), std::max(patch.Right, x + 1),
             std::max(patch.Bottom, y + 1)};
    for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] ||
          !NearPhotoBlue(picture.Pixel(nx, ny)))
        continue;
      seen[ny * w + nx] = true;
      todo.push_back({nx, ny});
    }
  }
  return {patch, area};
}

// What is wrong with the label inside a frame's patch: none of it shows, or it reaches the edge.
std::string LabelFault(const platform::TBitmap32& picture, const platform::TRect& patch) {
  int label = 0, atEdge = 0;
  for (int y = patch.Top; y < patch.Bottom; ++y)
    for (int x = patch.Left; x < patch.Right; ++x) {
      if (!Dark(picture.Pixel(x, y))) continue;
      ++label;
      if (x < patch.Left + 2 || y < patch.Top + 2 || x >= patch.Right - 2 || y >= patch.Bottom - 2)
        ++atEdge;
    }
  if (label > 0 && atEdge == 0) return {};
  return "the frame at (" + std::to_string(patch.Left) + ", " + std::to_string(patch.Top) + ") " +
         std::to_string(patch.Width()) + " x " + std::to_string(patch.Height()) + " shows " +
         std::to_string(label) + " label pixels, " + std::to_string(atEdge) + " at its edge\n";
}

// The photo frames of a design thumbnail whose stand-in photo's label is missing or cut by the
// frame's edge, one line each: empty when every frame shows its whole label. A frame is a patch
// of the photo's light blue, its label the dark pixels within the patch's bounds.
std::string FramesCuttingTheirLabel(const fs::path& thumbnail) {
  platform::TBitmap32 picture;
  engine::TJpegImageSize size;
  engine::LoadJpegFileToBitmap32(thumbnail, picture, size);
  std::vector<bool> seen(static_cast<size_t>(picture.Width()) * picture.Height());
  std::string faults;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      if (seen[y * picture.Width() + x] || !NearPhotoBlue(picture.Pixel(x, y))) continue;
      const auto [patch, area] = BluePatch(picture, x, y, seen);
      // Smaller patches are JPEG's stray pixels, not frames.
      if (area >= 100) faults += LabelFault(picture, patch);
    }
  return faults;
}

TEST_F(SampleInstallation, TheTemplateOffersPageLayoutsForSpreadsAndHalvesAndACover) {
  packages::TNVT nvt;
  int32_t result = -1;
  nvt.Unpack(Albums() / "alb2020.nvt2", work_ / "cache", result);
  std::vector<packages::TTemplateInfo> spreads;
  nvt.Index->ListTemplates(spreads, 0, true, 3);
  ASSERT_EQ(spreads.size(), 1u);
  EXPECT_EQ(spreads[0].FileName, "doble_3fotos");
  EXPECT_EQ(spreads[0].BShapeCounterH + spreads[0].BShapeCounterV, 3);
  // One half's layout for the template filter "Simples", left out of the automatic composition.
  std::vector<packages::TTemplateInfo> halves, automatic;
  nvt.Index->ListSimples(halves, false, -1);
  ASSERT_EQ(halves.size(), 1u);
  EXPECT_EQ(halves[0].FileName, "simple_1foto");
  EXPECT_EQ(halves[0].BShapeCounterH + halves[0].BShapeCounterV, 1);
  nvt.Index->ListSimples(automatic, true, -1);
  EXPECT_TRUE(automatic.empty());

  // The template and cover browsers list the packages' thumbnails, each showing its design.
  const struct {
    fs::path Folder;
    size_t Count;
  } browsers[] = {{nvt.GetTemplatesDir(), 2}, {nvt.GetCoversDir(), 1}};
  for (const auto& b : browsers) {
    const fs::path thumbs = work_ / "thumbs" / b.Folder.filename();
    packages::TNVB().ExtractThumbsOfFolder(b.Folder, thumbs, true, 0);
    size_t count = 0;
    for (const auto& thumbnail : fs::directory_iterator(thumbs)) {
      ++count;
      EXPECT_TRUE(ShowsAPhoto(thumbnail.path())) << thumbnail.path();
      EXPECT_EQ(FramesCuttingTheirLabel(thumbnail.path()), "") << thumbnail.path();
    }
    EXPECT_EQ(count, b.Count) << b.Folder;
  }
}

TEST_F(SampleInstallation, ADamagedIndexIsRefusedWithItsFileAndKeptAsItWas) {
  const fs::path folder = work_ / "cliparts";
  fs::copy(Resources() / "cliparts", folder);
  const std::string damaged = "<?xml version = \"1.0\"?>\r\n<index>\r\n<predef>\r\n";
  testsupport::WriteFileBytes(folder / "index.rec", damaged);
  try {
    sources::Tclipartmanager manager(folder, {".PNG"});
    FAIL() << "a damaged index opened";
  } catch (const sources::EClipsIndexError& error) {
    EXPECT_NE(std::string(error.what()).find("index.rec"), std::string::npos) << error.what();
  }
  EXPECT_EQ(testsupport::ReadFileBytes(folder / "index.rec"), damaged);
}

TEST_F(SampleInstallation, ACutTemplateIsRefusedAndLeavesNoCache) {
  const fs::path cut = work_ / "alb2020.nvt2";
  const std::string bytes = testsupport::ReadFileBytes(Albums() / "alb2020.nvt2");
  testsupport::WriteFileBytes(cut, bytes.substr(0, bytes.size() / 2));
  packages::TNVT nvt;
  int32_t result = 0;
  EXPECT_THROW(nvt.Unpack(cut, work_ / "cache", result), packages::EPackageError);
  EXPECT_FALSE(fs::exists(work_ / "cache"));
}

// A port nobody listens on now: the kernel's pick for a socket that is closed again.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  close(fd);
  return bound ? ntohs(address.sin_port) : 0;
}

// `make run`'s script on ports of its own: the stand-in answers over https under the staged
// certificate, the installation points at those ports for the run only, and the pages the
// stand-in names (here the pre-registration page of "Nuevo registro") are on its port.
TEST_F(SampleInstallation, TheRunScriptPutsTheStandInAndTheInstallationOnTheGivenPorts) {
  const fs::path run = work_ / "dist";
  for (const char* file : {"bin/connect.cfg", "bin/secrets.cfg", "bin/lab-certificate.pem",
                           "labsim-tls/key.pem", "recursos/style.txt"}) {
    fs::create_directories((run / file).parent_path());
    fs::copy_file(Dist() / file, run / file);
  }
  // In the program's place: what it asks first of the server connect.cfg names, over its scheme
  // and trusting its certificate; and the start page's address.
  testsupport::WriteFileBytes(
      run / "bin" / "photobook",
      "#!/bin/sh\n"
      "bin=$(dirname \"$0\")\n"
      "ip=$(sed -n 's/^IP=\\(.*\\)\\r$/\\1/p' \"$bin/connect.cfg\")\n"
      "scheme=$(sed -n 's/^SCHEME=\\(.*\\)\\r$/\\1/p' \"$bin/connect.cfg\")\n"
      "curl -s --noproxy '*' --cacert \"$bin/lab-certificate.pem\" "
      "\"${scheme}${ip}/webservices/folianto.asmx/GetLinksId?idProfesional=2051\"\n"
      "grep '^URL1=' \"$bin/../recursos/style.txt\"\n");
  fs::permissions(run / "bin" / "photobook", fs::perms::owner_all);
  const int port = FreePort(), ftpPort = FreePort();
  ASSERT_NE(port, 0);
  const fs::path output = work_ / "output.txt";
  const std::string command = "bash '" + (kSources / "tools" / "run-sample.sh").string() +
                              "' --port " + std::to_string(port) + " --ftp-port " +
                              std::to_string(ftpPort) + " '" PB_LABSIM_EXECUTABLE "' '" +
                              run.string() + "' >'" + output.string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << testsupport::ReadFileBytes(output);
  const std::string said = testsupport::ReadFileBytes(output);
  const std::string own = "https://127.0.0.1:" + std::to_string(port);
  EXPECT_NE(said.find("<pre_registro>" + own + "/pay/preregistro</pre_registro>"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("URL1=" + own + "/pay/inicio.aspx"), std::string::npos) << said;
  for (const char* file : {"bin/connect.cfg", "recursos/style.txt"}) {
    EXPECT_EQ(testsupport::ReadFileBytes(run / file), testsupport::ReadFileBytes(Dist() / file))
        << file << " is put back";
    EXPECT_FALSE(fs::exists(run / (std::string(file) + ".run-sample"))) << file;
  }
}

TEST_F(SampleInstallation, StagingRefusesAFolderThatIsNoInstallation) {
  const fs::path empty = work_ / "empty";
  fs::create_directories(empty);
  const std::string command = "bash '" + (kSources / "tools" / "stage-sample.sh").string() +
                              "' '" PB_PBTOOL_EXECUTABLE "' '" + empty.string() + "' 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::is_empty(empty));
}

}  // namespace
