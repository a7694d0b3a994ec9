#include <gtest/gtest.h>
#include <zlib.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <sstream>

#include "../../foundation/ui/ui_test_app.h"
#include "album/document/page.h"
#include "album/shapes/bitmap_shape.h"
#include "editor/facade/facade_fixture.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "order/ui/send/frm_send_album.h"
#include "persist/persist_manager.h"
#include "platform/queued_dispatcher.h"
#include "send/send_fixture.h"
#include "shell/catalogue/album.h"
#include "shell/catalogue/distributor_switches.h"
#include "shell/ui/order/send_window_adapter.h"
#include "sources/sources_test_support.h"
#include "support/files.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using foundation::Child;
using std::chrono::milliseconds;

// The package's trailer: its six texts of 11 bytes after the entry count, before the header
// size and the CRC.
std::vector<std::string> TrailerTexts(const std::string& package) {
  constexpr size_t kTrailer = 8 + 6 * 11 + 8 + 4;
  std::vector<std::string> texts;
  if (package.size() < kTrailer) return texts;
  for (size_t i = 0; i < 6; ++i) {
    std::string text = package.substr(package.size() - kTrailer + 8 + i * 11, 11);
    texts.push_back(text.substr(0, text.find('\0')));
  }
  return texts;
}

// An album opened from a template and saved, as the editor has it at "Encargar", ordered
// through the real send window against the lab stand-in and its FTP inbox.
class OrderPathTest : public editortest::FacadeFixture {
 protected:
  OrderPathTest() {
    foundation::App();
    // The facade's placeholder picture, in the send installation the test now runs in.
    const fs::path udocument = installation_.Bin() / ".." / "recursos" / "udocument";
    fs::create_directories(udocument);
    fs::copy_file(Installation.Bin() / ".." / "recursos" / "udocument" / "voidima.png",
                  udocument / "voidima.png");
    fs::create_directories(Desktop());
  }

  fs::path Desktop() const { return dir_ / "Escritorio"; }

  // extraPages: how many pages the chosen variant has beyond the album's; with a photo, the
  // cover shows one in a frame.
  void OpenSavedAlbum(int extraPages = 0, bool withPhoto = false) {
    Facade.OpenTemplate(MakeTemplate("boda", "id=T-1\r\n"), &Host, nullptr);
    if (withPhoto) PutPhotoOnTheCover(*Facade.GetDocument());
    editor::TProductSelection product;
    product.Chosen.Pages = Facade.GetDocument()->GetEditablePageCount() + extraPages;
    product.Chosen.TemplateFileName = "boda.nvt";
    Facade.SetProduct(product);
    ASSERT_TRUE(Facade.SaveProject(project_, false));
  }

  void PutPhotoOnTheCover(album::TDocument& album) {
    album::TPage& cover = *album.GetPage(0);
    auto made = album.NewPhotoFrame(false);
    album::TBitmapShape& frame = *made;
    cover.AddShape(std::move(made));
    frame.SetDocBounds(cover.DocWidth() / 10, cover.DocHeight() / 10, cover.DocWidth() / 5,
                       cover.DocHeight() / 5);
    // Enough pixels for the frame: no resolution warning.
    sources::WritePicture(dir_ / "foto.jpg", 1600, 1200);
    frame.SetFileName(album.ImportImageFile((dir_ / "foto.jpg").string(), true, true).WorkingPath);
    ASSERT_FALSE(frame.GetEmpty());
  }

  std::unique_ptr<TSendWindowAdapter> Adapter() {
    auto job = std::make_unique<TSendJobBuilder>(
        Facade, persist::TPersistManager::GetInstance(),
        TSendJobPlaces{dir_ / "temp", Desktop(), ".nvb3", "3.2.1"}, [this] { return project_; });
    return std::make_unique<TSendWindowAdapter>(
        [this] {
          return std::make_unique<order::TfrmSendAlbum>(installation_.ConnectFile(),
                                                        installation_.UserData());
        },
        std::move(job), [] { return false; });
  }

  // The customer sends the order by FTP, logged in, and goes on without paying; sent(window) looks
  // at the send window once the order is through.
  void OrderDirectly(const std::function<void(QDialog&)>& sent) {
    dialogs_.AnswerDialog([&, sent](QDialog& dialog) {
      Child<QRadioButton>(dialog, "CBEnvioFTP")->click();
      Child<QPushButton>(dialog, "BNext")->click();
      Child<QLineEdit>(dialog, "EMail")->setText("lucia.martin@example.com");
      Child<QLineEdit>(dialog, "EPassword")->setText("Pilar2024");
      Child<QPushButton>(dialog, "BNextLogin")->click();
      EXPECT_TRUE(
          dispatcher_.ProcessUntil([&] { return dialog.result() == 1; }, milliseconds(60000)));
      sent(dialog);
      return dialog.result();
    });
    dialogs_.AnswerDialog([](QDialog& basket) {
      Child<QRadioButton>(basket, "RBSeguir")->click();
      Child<QPushButton>(basket, "BAceptar")->click();
      return basket.result();
    });
  }

  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher scope_{dispatcher_};
  // The stand-in serves the orders' FTP inbox itself.
  static std::vector<std::string> LabArgs(const fs::path& root) {
    fs::create_directories(root / "inbox");
    return {"--hang-ms", "20000", "--ftp-port", "0", "--ftp-root", root.string()};
  }

  testsupport::TempDir ftpRoot_;
  order::SendInstallation installation_{LabArgs(ftpRoot_.path())};
  foundation::TScriptedDialogRunner dialogs_;
  fs::path project_ = dir_ / "boda-pedido.nvc2";
};

TEST_F(OrderPathTest, AWebPageOrderOfTheOpenAlbumEndsAsThePackageOnTheDesktop) {
  OpenSavedAlbum();
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  send->InitializeSend(true, {});
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  int sent = 0;
  send->SetOrder("ALB2020", "ALB2020-24", "QUIRN", [&] {
    ++sent;
    return true;
  });
  std::string opened;
  send->Window().OpenUrl = [&](const std::string& url) { opened = url; };
  dialogs_.AnswerMessage(QMessageBox::Ok);
  QString generated;
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    Child<QPushButton>(dialog, "BtnSendWeb")->click();
    EXPECT_TRUE(
        dispatcher_.ProcessUntil([&] { return dialog.result() == 2; }, milliseconds(60000)));
    generated = Child<QLabel>(dialog, "GProgresWeb")->text();
    return dialog.result();
  });

  // The web page keeps the editor open: not the order-done result.
  EXPECT_NE(send->ShowSendDialog(true, true, true, false), ISendWindow::kOrderDone);
  EXPECT_EQ(generated, "Fichero generado.");
  EXPECT_EQ(sent, 1);
  EXPECT_NE(opened.find("copies=1"), std::string::npos) << opened;
  const std::string package = testsupport::ReadFileBytes(Desktop() / "pedido.nvb3");
  for (const char* piece : {"album.zef", "thumbs.zip", "FONTS.DAT"})
    EXPECT_NE(package.find(piece), std::string::npos) << piece;
  EXPECT_EQ(TrailerTexts(package),
            (std::vector<std::string>{"2051", "?", "0", "ALB2020", "QUIRN", "ALB2020-24"}));
}

// A direct order: the customer logs in, the album's package goes into the lab's inbox, the lab
// confirms it, the controller's callback runs and the window ends with the order done.
TEST_F(OrderPathTest, ADirectOrderOfTheOpenAlbumReachesTheInboxAndTheController) {
  OpenSavedAlbum();
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  send->InitializeSend(true, {});
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  int sent = 0;
  send->SetOrder("ALB2020", "ALB2020-24", "QUIRN", [&] { return ++sent > 0; });
  OrderDirectly([](QDialog&) {});
  EXPECT_EQ(send->ShowSendDialog(true, false, true, false), ISendWindow::kOrderDone);
  EXPECT_EQ(sent, 1);
  // Every file the lab was told of lies in the order's folder with the CRC it was told.
  const nlohmann::json reported = installation_.LastArgs("pedidoEnviado");
  const fs::path folder =
      ftpRoot_.path() / "inbox" / ("2051_" + reported["id_pedido"].get<std::string>());
  std::stringstream files(reported["ficheros"].get<std::string>());
  int count = 0;
  for (std::string file; std::getline(files, file, ',');) {
    const size_t dash = file.rfind('-');
    const std::string bytes = testsupport::ReadFileBytes(folder / file.substr(0, dash));
    EXPECT_EQ(
        std::to_string(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size())),
        file.substr(dash + 1))
        << file;
    ++count;
  }
  EXPECT_GT(count, 0);
}

// The upload's bar is full once the last file has gone, though the pages' images that went
// before it count only to the cover: the other pages hold no photo.
TEST_F(OrderPathTest, TheUploadBarIsFullWhenTheOrderIsSent) {
  OpenSavedAlbum(0, true);
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  send->InitializeSend(true, {});
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  send->SetOrder("ALB2020", "ALB2020-24", "QUIRN", [] { return true; });
  QString said;
  int value = -1, maximum = -1;
  OrderDirectly([&](QDialog& dialog) {
    said = Child<QLabel>(dialog, "GProgres")->text();
    const auto* bar = Child<QProgressBar>(dialog, "GProgresBar");
    value = bar->value();
    maximum = bar->maximum();
  });
  EXPECT_EQ(send->ShowSendDialog(true, false, true, false), ISendWindow::kOrderDone);
  EXPECT_TRUE(said.startsWith(QStringLiteral("Fichero enviado"))) << said.toStdString();
  EXPECT_GT(maximum, 0);
  EXPECT_EQ(value, maximum) << "of " << maximum;
}

// The album the lab could not bind: the variant has other pages than the open album.
TEST_F(OrderPathTest, AnAlbumWithoutTheVariantsPagesIsRefusedAndNothingIsWritten) {
  OpenSavedAlbum(2);
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  send->InitializeSend(true, {});
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  int sent = 0;
  send->SetOrder("ALB2020", "ALB2020-24", "QUIRN", [&] { return ++sent > 0; });
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    Child<QPushButton>(dialog, "BtnSendWeb")->click();
    dialog.reject();
    return dialog.result();
  });
  EXPECT_NE(send->ShowSendDialog(true, true, true, false), ISendWindow::kOrderDone);
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  EXPECT_TRUE(dialogs_.ShownMessages[0].Text.startsWith("El trabajo parece erroneo"))
      << dialogs_.ShownMessages[0].Text.toStdString();
  EXPECT_EQ(sent, 0);
  EXPECT_FALSE(fs::exists(Desktop() / "pedido.nvb3"));
}

// The controller decides the channels by the send window's own copy of the distributor.
TEST_F(OrderPathTest, ThePreparedWindowHandsTheControllerItsDistributor) {
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  EXPECT_FALSE(send->Distributor());
  send->InitializeSend(true, {});
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  // Stand-in's 2051: every switch on but the invitation.
  EXPECT_EQ(TDistributorSwitches::From(send->Distributor()),
            (TDistributorSwitches{true, true, true, true, false, true, true, true, true}));
}

// A distributor the lab does not know leaves the controller to the catalogue's switches.
TEST_F(OrderPathTest, AnInvalidDistributorAnswerIsNoDistributor) {
  installation_.WriteConnect("9999");
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  send->InitializeSend(true, {});
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  EXPECT_FALSE(send->Distributor());
}

TEST(SendWindowAdapter, TheCatalogueNamesEachProductWithItsVariantsCodes) {
  TAlbumList albums;
  for (const char* id : {"ALB2020", "CAL2021"}) {
    albums.push_back(std::make_unique<TAlbum>("2051", "", ""));
    albums.back()->ProductId = id;
    for (const char* size : {"-20", "-24"})
      albums.back()->AddVariant().ProductCode = id + std::string(size);
  }
  const std::vector<foundation::dbinterface::albumData> catalogue =
      TSendWindowAdapter::Catalogue(albums);
  ASSERT_EQ(catalogue.size(), 2u);
  for (size_t i = 0; i < catalogue.size(); ++i) {
    EXPECT_EQ(catalogue[i].errorCode, 0);
    EXPECT_EQ(catalogue[i].idProducto, albums[i]->ProductId);
    ASSERT_TRUE(catalogue[i].catalogo);
    ASSERT_EQ(catalogue[i].catalogo->size(), 2u);
    EXPECT_EQ((*catalogue[i].catalogo)[1].codigoProducto, albums[i]->ProductId + "-24");
  }
}

}  // namespace
}  // namespace shell
