/*
 * Orders an album through the real send window and checks the package, the messages and the
 * catalogue data that result. The fixture saves an album made from a template, and the adapter
 * joins that project to the window. Preparation finishes through the queued dispatcher, so a test
 * calls InitializeSend and then pumps until Prepared() before it relies on the window. Answers to
 * dialogs and messages are queued in dialogs_ ahead of ShowSendDialog, because the scripts run
 * while that call is in progress. The catalogue test at the end needs no window or fixture.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "../../foundation/ui/ui_test_app.h"
#include "editor/facade/facade_fixture.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "order/ui/send/frm_send_album.h"
#include "persist/persist_manager.h"
#include "platform/queued_dispatcher.h"
#include "send/send_fixture.h"
#include "shell/catalogue/album.h"
#include "shell/catalogue/distributor_switches.h"
#include "shell/ui/send_window_adapter.h"
#include "support/files.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using foundation::Child;
using std::chrono::milliseconds;

// The package's trailer: its six texts of 11 bytes after the entry count, before the header
// size and the CRC.
std::vector<std::string> TrailerTexts(const std::string& package) {
  // 8 + 66 + 8 + 4 makes 86 bytes, so the first text starts 78 bytes before the end of the package
  // and the sixth 23 bytes before it.
  constexpr size_t kTrailer = 8 + 6 * 11 + 8 + 4;
  std::vector<std::string> texts;
  // Without this check the subtraction below would wrap around for a short package; an empty list
  // makes the caller's comparison fail instead.
  if (package.size() < kTrailer) return texts;
  for (size_t i = 0; i < 6; ++i) {
    std::string text = package.substr(package.size() - kTrailer + 8 + i * 11, 11);
    // A text that fills all 11 bytes has no terminator: find then gives npos and substr keeps the
    // whole field.
    texts.push_back(text.substr(0, text.find('\0')));
  }
  return texts;
}

// An album opened from a template and saved, as the editor has it at "Encargar", ordered
// through the real send window against the lab stand-in.
class WebOrderPathTest : public editortest::FacadeFixture {
 protected:
  WebOrderPathTest() {
    foundation::App();
    // The facade's placeholder picture, in the send installation the test now runs in.
    const fs::path udocument = installation_.Bin() / ".." / "recursos" / "udocument";
    // copy_file creates no parent folders and throws without them, so this has to come first.
    fs::create_directories(udocument);
    fs::copy_file(Installation.Bin() / ".." / "recursos" / "udocument" / "voidima.png",
                  udocument / "voidima.png");
    fs::create_directories(Desktop());
  }

  fs::path Desktop() const { return dir_ / "Escritorio"; }

  // extraPages: how many pages the chosen variant has beyond the album's.
  void OpenSavedAlbum(int extraPages = 0) {
    Facade.OpenTemplate(MakeTemplate("boda", "id=T-1\r\n"), &Host, nullptr);
    editor::TProductSelection product;
    // The count comes from the document just opened, so 0 always matches the album and 2 asks for
    // two pages more than it has.
    product.Chosen.Pages = Facade.GetDocument()->GetEditablePageCount() + extraPages;
    product.Chosen.TemplateFileName = "boda.nvt";
    Facade.SetProduct(product);
    // A failed assertion here leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(Facade.SaveProject(project_, false));
  }

  std::unique_ptr<TSendWindowAdapter> Adapter() {
    // The last argument reads project_ when it is called, through this, so the job must not
    // outlive the fixture.
    auto job = std::make_unique<TSendJobBuilder>(
        Facade, persist::TPersistManager::GetInstance(),
        TSendJobPlaces{dir_ / "temp", Desktop(), ".nvb3", "3.2.1"}, [this] { return project_; });
    return std::make_unique<TSendWindowAdapter>(
        std::make_unique<order::TfrmSendAlbum>(installation_.ConnectFile(),
                                               installation_.UserData()),
        std::move(job), [] { return false; });
  }

  // The scope takes the dispatcher by name and has to be declared after it, which also destroys it
  // first.
  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher scope_{dispatcher_};
  order::SendInstallation installation_;
  foundation::TScriptedDialogRunner dialogs_;
  fs::path project_ = dir_ / "boda-pedido.nvc2";
};

TEST_F(WebOrderPathTest, AWebPageOrderOfTheOpenAlbumEndsAsThePackageOnTheDesktop) {
  OpenSavedAlbum();
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  send->InitializeSend(true, {});
  // Pumping runs the queued work on this thread; the 20 seconds are only a limit for a preparation
  // that never ends.
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  int sent = 0;
  send->SetOrder("ALB2020", "ALB2020-24", "QUIRN", [&] {
    ++sent;
    return true;
  });
  std::string opened;
  // Replacing the handler keeps the address in a string for the check on copies below.
  send->Window().OpenUrl = [&](const std::string& url) { opened = url; };
  dialogs_.AnswerMessage(QMessageBox::Ok);
  QString generated;
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    Child<QRadioButton>(dialog, "CBEnvioWeb")->click();
    Child<QPushButton>(dialog, "BNext")->click();
    Child<QPushButton>(dialog, "BtnSendWeb")->click();
    // Sending also needs the dispatcher, so the script pumps inside the open dialog until its
    // result becomes 2.
    EXPECT_TRUE(
        dispatcher_.ProcessUntil([&] { return dialog.result() == 2; }, milliseconds(60000)));
    // The label belongs to the dialog, so its text is copied out here and compared after the
    // window has closed.
    generated = Child<QLabel>(dialog, "GProgresWeb")->text();
    return dialog.result();
  });

  // The web page keeps the editor open: not the order-done result.
  EXPECT_NE(send->ShowSendDialog(true, true, true, false), ISendWindow::kOrderDone);
  EXPECT_EQ(generated, "Fichero generado.");
  EXPECT_EQ(sent, 1);
  EXPECT_NE(opened.find("copies=1"), std::string::npos) << opened;
  const std::string package = testsupport::ReadFileBytes(Desktop() / "pedido.nvb3");
  // The names are searched for in the raw bytes of the package, without unpacking it.
  for (const char* piece : {"album.zef", "thumbs.zip", "FONTS.DAT"})
    EXPECT_NE(package.find(piece), std::string::npos) << piece;
  // The order of the trailer differs from that of SetOrder: the product comes fourth, SetOrder's
  // third argument fifth and the variant code last.
  EXPECT_EQ(TrailerTexts(package),
            (std::vector<std::string>{"2051", "?", "0", "ALB2020", "QUIRN", "ALB2020-24"}));
}

// The album the lab could not bind: the variant has other pages than the open album.
TEST_F(WebOrderPathTest, AnAlbumWithoutTheVariantsPagesIsRefusedAndNothingIsWritten) {
  // Two pages too many make the product disagree with the album while the project itself still
  // saves.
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
    // No result of 2 is awaited in this case, so the script closes the window itself; reject()
    // sets the result to 0.
    dialog.reject();
    return dialog.result();
  });
  EXPECT_NE(send->ShowSendDialog(true, true, true, false), ISendWindow::kOrderDone);
  // Must be fatal, since the next check reads element 0.
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  EXPECT_TRUE(dialogs_.ShownMessages[0].Text.startsWith("El trabajo parece erroneo"))
      << dialogs_.ShownMessages[0].Text.toStdString();
  EXPECT_EQ(sent, 0);
  EXPECT_FALSE(fs::exists(Desktop() / "pedido.nvb3"));
}

// The controller decides the channels by the send window's own copy of the distributor.
TEST_F(WebOrderPathTest, ThePreparedWindowHandsTheControllerItsDistributor) {
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  // Before preparation there is no distributor to hand over.
  EXPECT_FALSE(send->Distributor());
  send->InitializeSend(true, {});
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  // Stand-in's 2051: every switch on but the invitation.
  EXPECT_EQ(TDistributorSwitches::From(send->Distributor()),
            (TDistributorSwitches{true, true, true, true, false, true, true, true, true}));
}

// A distributor the lab does not know leaves the controller to the catalogue's switches.
TEST_F(WebOrderPathTest, AnInvalidDistributorAnswerIsNoDistributor) {
  // Rewritten before Adapter() passes ConnectFile() to the window.
  installation_.WriteConnect("9999");
  std::unique_ptr<TSendWindowAdapter> send = Adapter();
  send->InitializeSend(true, {});
  // Preparation still completes with an unknown distributor, so Prepared() alone does not tell
  // that one was found.
  ASSERT_TRUE(dispatcher_.ProcessUntil([&] { return send->Prepared(); }, milliseconds(20000)));
  EXPECT_FALSE(send->Distributor());
}

TEST(SendWindowAdapter, TheCatalogueNamesEachProductWithItsVariantsCodes) {
  TAlbumList albums;
  for (const char* id : {"ALB2020", "CAL2021"}) {
    albums.push_back(std::make_unique<TAlbum>("2051", "", ""));
    albums.back()->ProductId = id;
    // Gives each product two codes, such as ALB2020-20 and ALB2020-24.
    for (const char* size : {"-20", "-24"})
      albums.back()->AddVariant().ProductCode = id + std::string(size);
  }
  const std::vector<foundation::dbinterface::albumData> catalogue =
      TSendWindowAdapter::Catalogue(albums);
  ASSERT_EQ(catalogue.size(), 2u);
  for (size_t i = 0; i < catalogue.size(); ++i) {
    EXPECT_EQ(catalogue[i].errorCode, 0);
    EXPECT_EQ(catalogue[i].idProducto, albums[i]->ProductId);
    // This and the size check are fatal because the last line dereferences the pointer and reads
    // its second entry.
    ASSERT_TRUE(catalogue[i].catalogo);
    ASSERT_EQ(catalogue[i].catalogo->size(), 2u);
    // Entry 1 must be the variant added second, so the order of the variants is kept.
    EXPECT_EQ((*catalogue[i].catalogo)[1].codigoProducto, albums[i]->ProductId + "-24");
  }
}

}  // namespace
}  // namespace shell
