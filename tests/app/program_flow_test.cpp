// The customer's roads through the program, from the login to the order in the stand-in's FTP
// inbox, driven by the controls' object names: an album by hand, one whose page count changes
// in the editor and one composed by the automatic wizard. Each window they reach gets the
// window check: the automatic road's on both screens (the hand-made roads' windows are on it or
// on the window tour), the others' on the small one.
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTreeView>

#include "editor/ui/composition/desktop_folder_model.h"
#include "program_flow.h"

namespace programflow {
namespace {

namespace fs = std::filesystem;

TEST_F(ProgramFlowTest, ACustomerLogsInBuildsSavesReopensAndOrdersAnAlbum) {
  StartAndLogIn();
  NewAlbum("BManual");
  Editor();

  const fs::path project = Projects() / "vacaciones.nvc2";
  AnswerSaveAs(project);
  Press("FormDocHE2", "Guardar");
  ASSERT_TRUE(Until([&] { return fs::exists(project); })) << project;
  BackAndReopen("vacaciones");

  OrderFromTheEditor();
  const std::string definition = OrderedDefinition(OrderedPackage());
  EXPECT_NE(definition.find("ALB2020"), std::string::npos) << definition.substr(0, 400);
}

// The customer changes the page count in the editor's product options: the lab registers,
// receives and is told of the variant ordered, not the one the album was started as.
TEST_F(ProgramFlowTest, ACustomerWhoChangesThePageCountIsChargedForTheVariantOrdered) {
  StartAndLogIn();
  NewAlbum("BManual");
  Editor();
  const fs::path project = Projects() / "cuarenta.nvc2";
  AnswerSaveAs(project);
  Press("FormDocHE2", "Guardar");
  ASSERT_TRUE(Until([&] { return fs::exists(project); })) << project;

  auto& pages = Control<QComboBox>("FormDocHE2", "CBpag");
  ASSERT_EQ(pages.currentText(), QStringLiteral("24"));
  pages.setCurrentIndex(pages.findText(QStringLiteral("40")));
  EXPECT_TRUE(ShownWindow("FormDocHE2")->windowTitle().contains(QStringLiteral("[40 páginas")))
      << ShownWindow("FormDocHE2")->windowTitle().toStdString();

  // The changed album is saved before it is ordered.
  dialogs_.AnswerMessage(QMessageBox::Yes);
  OrderFromTheEditor();
  ASSERT_FALSE(dialogs_.ShownMessages.empty());
  EXPECT_TRUE(dialogs_.ShownMessages.front().Text.startsWith(QStringLiteral("Antes de encargar")));
  dialogs_.ShownMessages.erase(dialogs_.ShownMessages.begin());
  const nlohmann::json registered = LastArgs("nuevoPedido");
  ASSERT_TRUE(registered.is_object()) << "the order was registered";
  EXPECT_EQ(registered.value("codigo_coleccion", ""), "ALB2020-40");
  const order::TReadPackage package = OrderedPackage();
  ASSERT_EQ(package.Texts.size(), 6u);
  EXPECT_EQ(package.Texts[5].substr(0, package.Texts[5].find('\0')), "ALB2020-40");
  const std::string definition = OrderedDefinition(package);
  EXPECT_NE(definition.find("ALB2020-40"), std::string::npos) << definition.substr(0, 400);
  EXPECT_EQ(definition.find("ALB2020-24"), std::string::npos) << definition.substr(0, 400);
}

TEST_P(ProgramFlowOnScreens, ACustomerComposesAnAlbumAutomaticallySavesReopensAndOrdersIt) {
  const std::set<std::string> photos = WritePhotos(root_ / "fotos");
  StartAndLogIn();
  NewAlbum("BAuto");
  QWidget& wizard = Shown("FormAutoFill");
  const auto step = [&](const char* name) {
    const bool shown = Until([&] { return Control<QWidget>(wizard, name).isVisible(); });
    if (shown) CheckWindow(wizard);
    return shown;
  };
  const auto press = [&](const char* button) {
    QAbstractButton& shown = Control<QAbstractButton>(wizard, button);
    ASSERT_TRUE(Until([&] { return shown.isVisible() && shown.isEnabled(); })) << button;
    shown.click();
  };

  // Cover and background as offered, then the photos step's tree on the test's folder.
  ASSERT_TRUE(step("AdvOfficePage7")) << "the cover step";
  // The sample's cover design shows in its tile, a photo in its frame, not as a blank page.
  const QImage design =
      Control<QLabel>(Control<QWidget>(wizard, "cbtapas"), "Image1").pixmap().toImage();
  ASSERT_FALSE(design.isNull());
  EXPECT_NE(design.pixel(design.width() / 2, design.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
  press("JvXPButton1");
  ASSERT_TRUE(step("AdvOfficePage3")) << "the background step";
  AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
  // The galleries read while the progress window shows; the step moves on only after.
  ASSERT_TRUE(Until([&] {
    Control<QAbstractButton>(wizard, "BNext3").click();
    return Control<QWidget>(wizard, "AdvOfficePage5").isVisible();
  })) << "the photos step";
  CheckWindow(wizard);
  auto& tree = Control<QTreeView>(wizard, "DTV");
  auto& folders = static_cast<editor::TDesktopFolderModel&>(*tree.model());
  tree.setCurrentIndex(folders.IndexOf(root_ / "fotos"));
  auto& picked = Control<QLabel>(wizard, "LSelected");
  const QString all = QString::number(photos.size());
  ASSERT_TRUE(Until([&] { return picked.text().endsWith(" de " + all); }))
      << picked.text().toStdString();
  press("BSelectAll");
  // The chosen box's tip on the first photos added, as the background step's on leaving it.
  AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
  press("BAddBody");
  EXPECT_EQ(Control<QLabel>(wizard, "LContCos").text(),
            all + QString::fromUtf8(" imágenes añadidas"));

  // The page count offered, the layout, its preview, then saved from the wizard.
  press("BNext2");
  ASSERT_TRUE(step("AdvOfficePage2")) << "the page count step";
  ASSERT_GT(Control<QComboBox>(wizard, "LVNumPages").count(), 0);
  press("btnok");
  ASSERT_TRUE(step("AdvOfficePage6")) << "the preview";
  ExpectLikeReference(wizard, "composition-preview");
  const fs::path project = Projects() / "automatico.nvc2";
  AnswerSaveAs(project);
  press("BSave");
  Editor();
  ASSERT_TRUE(Until([&] { return fs::exists(project); })) << project;
  EXPECT_EQ(FramedPhotos(), photos) << "every chosen photo, and only those";
  // The editor with the photos on its first spread, for the README; its thumbnails load in the
  // background, so the picture is kept, not compared.
  Press("FormDocHE2", "btnnext");
  KeepPicture(*ShownWindow("FormDocHE2"), "editor");

  BackAndReopen("automatico");
  EXPECT_EQ(FramedPhotos(), photos) << "the saved album's frames";
  OrderFromTheEditor();
  const order::TReadPackage package = OrderedPackage();
  const std::string definition = OrderedDefinition(package);
  EXPECT_NE(definition.find("ALB2020"), std::string::npos) << definition.substr(0, 400);
  // Every photo's frame names a production image that the package holds.
  std::set<std::string> pictures;
  for (const order::TReadPackage::TRecord& record : package.Records)
    if (fs::path(record.Name).extension() == ".jpg") {
      EXPECT_EQ(record.Data.substr(0, 2), "\xFF\xD8") << record.Name << " is a JPEG";
      pictures.insert(record.Name);
    }
  EXPECT_EQ(FramedPictures(definition), pictures);
  EXPECT_EQ(pictures.size(), photos.size());
}

INSTANTIATE_TEST_SUITE_P(Screens, ProgramFlowOnScreens,
                         ::testing::Values(kSmallScreen, kWideScreen));

}  // namespace
}  // namespace programflow
