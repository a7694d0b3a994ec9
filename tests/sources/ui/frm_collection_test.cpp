#include "sources/ui/frm_collection.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QGroupBox>
#include <QTreeWidget>

#include "foundation/settings/app_folders.h"
#include "installation_fixture.h"
#include "packages/package.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/clipart/clipart_test_support.h"
#include "sources/clipart/zip_server.h"
#include "sources/thumbs/drag_object1.h"
#include "sources/ui/web_engine_browser.h"
#include "support/temp_dir.h"
#include "ui/ui_test_app.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

// Stands in for the web view: the test plays the page's downloads.
class TPageStandIn : public IEmbeddedBrowser {
 public:
  QWidget* Widget() override { return &FWidget; }
  void Navigate(const QString& address) override { Address = address; }
  QString Address;

 private:
  QWidget FWidget;
};

class FrmCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::App();
    fs::create_directories(dir_ / "res");
    // This picture is in the folder from the start and gives the tree its one built-in entry,
    // while rosa.png reaches it only through the zip.
    WriteItem(dir_ / "res" / "base.png", true);
    WriteItem(dir_ / "rosa.png", true);
    WriteZip(dir_ / "flores.zip", {{"rosa.png", dir_ / "rosa.png"}});
    server_.Serve("flores.zip", dir_ / "flores.zip");
    // The work folder is static and outlasts the fixture, so TearDown has to set it back for the
    // tests that follow.
    packages::TPackage::SetWorkDir(dir_ / "work");
    browser_.SetViewerClass(ViewerClassOf<TDragObject1>());
    browser_.LoadPhotoFiles({(dir_ / "res" / "base.png").string()});
    frame_ = std::make_unique<TFrmCollection>(nullptr, dir_ / "res", ViewerClassOf<TDragObject1>(),
                                              std::vector<std::string>{".PNG"}, browser_,
                                              [this](QWidget*) {
                                                auto page = std::make_unique<TPageStandIn>();
                                                // The window takes ownership of the page; this plain
                                                // pointer is kept so that the test can call it, and
                                                // is valid only as long as the window is.
                                                page_ = page.get();
                                                return page;
                                              });
  }
  void TearDown() override {
    packages::TPackage::SetWorkDir(foundation::TAppFolders::GetUserAppDir());
  }
  QTreeWidgetItem* Root() { return frame_->TVCollections->topLevelItem(0); }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
  TZipServer server_;
  TFrameEntradaSingle browser_;
  // Declared after the browser it was given, so the window is destroyed first.
  std::unique_ptr<TFrmCollection> frame_;
  TPageStandIn* page_ = nullptr;
};

TEST_F(FrmCollectionTest, TheTreeShowsTheCollectionsUnderItsRoot) {
  ASSERT_EQ(frame_->TVCollections->topLevelItemCount(), 1);
  EXPECT_EQ(Root()->text(0), QStringLiteral("Colecciones"));
  ASSERT_EQ(Root()->childCount(), 1);
  EXPECT_EQ(Root()->child(0)->text(0), QStringLiteral("predefinidos"));
  EXPECT_EQ(frame_->TVCollections->currentItem(), Root()->child(0));
  // The selected entry is the built-in one, which cannot be removed.
  EXPECT_FALSE(frame_->PopupOffersRemove());
}

TEST_F(FrmCollectionTest, APageDownloadInstallsAndTheNewCollectionCanBeRemoved) {
  foundation::TScriptedDialogRunner dialogs;
  frame_->ShowWebPage(QString::fromStdString(server_.Address("")));
  ASSERT_NE(page_, nullptr);
  // The download and installation finish within this call, so the tree can be checked right after
  // it.
  page_->OnFileDownload(QString::fromStdString(server_.Address("flores.zip")));
  EXPECT_TRUE(dialogs.ShownMessages.empty());
  ASSERT_EQ(Root()->childCount(), 2);
  // The new collection is selected on arrival, and the menu now offers to remove it.
  EXPECT_EQ(frame_->TVCollections->currentItem(), Root()->child(1));
  EXPECT_TRUE(frame_->PopupOffersRemove());
  // Again: the overwrite question, answered No.
  dialogs.AnswerMessage(QMessageBox::No);
  // Answering No leaves the installed collection as it was, so there is still one to remove below.
  page_->OnFileDownload(QString::fromStdString(server_.Address("flores.zip")));
  EXPECT_EQ(foundation::MessageTexts(dialogs),
            QStringList{QString::fromUtf8("Esta colecci\xC3\xB3n ya se encuentra disponible. "
                                          "\xC2\xBFSobreescribir?")});
  frame_->MIRemovecollec->trigger();
  EXPECT_EQ(Root()->childCount(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "res" / "rosa.png"));
  // Removal also takes the picture out of the browser, leaving base.png alone.
  EXPECT_EQ(browser_.GetViewerCount(), 1);
}

TEST_F(FrmCollectionTest, ANavigationErrorBeforeThePageLoadedHidesTheDownloadPanel) {
  frame_->show();
  frame_->ShowWebPage(QStringLiteral("http://127.0.0.1:1/"));
  // A finished page takes its error handler away, so that a later failure, such as a broken link,
  // cannot hide a panel that works.
  page_->OnDocumentComplete();
  EXPECT_FALSE(page_->OnNavigationError);
  // Navigating again puts the handler back, and this time the error comes before the page has
  // loaded.
  frame_->ShowWebPage(QStringLiteral("http://127.0.0.1:1/"));
  page_->OnNavigationError();
  EXPECT_TRUE(frame_->P->isHidden());
  frame_->SetDownloadPanelVisible(false);
  EXPECT_TRUE(frame_->PCollections->isHidden());
}

// The offscreen platform (and root) cannot run Qt WebEngine, which would end the process: the
// program's factory gives no browser there, and the window goes without its collections page.
TEST_F(FrmCollectionTest, WithoutABrowserThePageIsLeftOutAndTheDownloadPanelHidden) {
  // Makes sure the premise holds: where the engine does run, the factory would return a browser
  // and the checks below would mean nothing.
  ASSERT_FALSE(TWebEngineBrowser::Runs());
  EXPECT_EQ(WebEngineBrowserFactory()(nullptr), nullptr);
  TFrmCollection frame(nullptr, dir_ / "res", ViewerClassOf<TDragObject1>(),
                       std::vector<std::string>{".PNG"}, browser_, WebEngineBrowserFactory());
  frame.show();
  // With no browser to send there, this call must do no more than leave the panel hidden.
  frame.ShowWebPage(QStringLiteral("http://127.0.0.1:1/"));
  EXPECT_EQ(frame.WebBrowser(), nullptr);
  EXPECT_TRUE(frame.P->isHidden());
  EXPECT_EQ(frame.TVCollections->topLevelItemCount(), 1) << "the installed collections stay";
}

}  // namespace
}  // namespace sources
