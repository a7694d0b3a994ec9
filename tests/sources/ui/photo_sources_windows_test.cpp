/*
 * Works the photo-source windows through their real widgets: a test clicks or fills a control,
 * then checks the model behind it, or changes the model and checks the widgets. The tests share a
 * fixture holding a temporary directory, three user folders and the folder picker's model. Message
 * boxes and modal windows go through a scripted runner, so an answer is queued before the call
 * that opens one. The map window gets a recording widget in place of its web view, and only the
 * last test loads a page in the real engine.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <filesystem>
#include <memory>

#include "installation_fixture.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/map/map_test_support.h"
#include "sources/picker/frm_select_carpeta.h"
#include "sources/sources_test_support.h"
#include "sources/ui/frame_explorer_imas2_view.h"
#include "sources/ui/frm_picasa_view.h"
#include "sources/ui/frm_select_carpeta_dialog.h"
#include "sources/ui/web_engine_map_view.h"
#include "sources/ui/wnd_google_maps.h"
#include "sources/websearch/frm_picasa.h"
#include "support/temp_dir.h"
#include "ui/ui_test_app.h"

namespace sources {
namespace {

namespace fs = std::filesystem;
using foundation::Child;

class PhotoSourcesWindowsTest : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so the picker is constructed while its three folders
  // are only names; they exist on disk by the time a test body starts.
  void SetUp() override {
    foundation::App();
    for (const fs::path& folder : {folders_.Documents, folders_.Pictures, folders_.Desktop})
      fs::create_directories(folder);
  }
  // The order of these three is needed: folders_ builds its paths from dir_, and picker_ takes
  // folders_, so each must be initialised after the one it reads.
  testsupport::TempDir dir_;
  TFrmSelectCarpeta::TUserFolders folders_{dir_ / "docs", dir_ / "pics", dir_ / "desk"};
  TFrmSelectCarpeta picker_{{"/"}, folders_};
};

TEST_F(PhotoSourcesWindowsTest, ThePickersComboChoosesAFolderAndOkClosesWithIt) {
  // Two pictures in the folder make the two tiles expected once it is chosen.
  WritePicture(folders_.Pictures / "a.jpg", 20, 10);
  WritePicture(folders_.Pictures / "b.jpg", 10, 20);
  std::vector<fs::path> drives{"/"};
  // The dialog gets a function that reads the drives by reference, so a drive added after
  // construction can still appear.
  TFrmSelectCarpetaDialog dialog(picker_, [&drives] { return drives; });
  auto* combo = Child<QComboBox>(dialog, "spSkinDriveComboBox1");
  ASSERT_NE(combo, nullptr);
  // One drive and the three user folders make four entries; the pictures folder stands at index 2,
  // and moves to 3 when a second drive takes index 1.
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(2), QString::fromUtf8("Mis imágenes"));
  EXPECT_TRUE(Child<QPushButton>(dialog, "btnsend") != nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Seleccionar carpeta"));

  drives.push_back(dir_ / "usb");  // plugged in before the window shows
  foundation::TScriptedDialogRunner dialogs;
  // The lambda is only queued here; it runs while Execute below has the window open.
  dialogs.AnswerDialog([&](QDialog&) {
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(1), QString::fromStdString((dir_ / "usb").string()));
    combo->setCurrentIndex(3);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself.
    emit combo->activated(3);
    EXPECT_EQ(picker_.Tiles().size(), 2u);
    EXPECT_EQ(dialog.DTV->currentIndex().data().toString(), QStringLiteral("pics"));
    EXPECT_EQ(combo->currentIndex(), 3) << "the chosen place stays while the tree shows it";
    return int(QDialog::Accepted);
  });
  // Execute is called on the model, yet the dialog built over it is what opens, and the accepted
  // code comes back as true.
  EXPECT_TRUE(picker_.Execute());
  EXPECT_EQ(picker_.GetFolder(), folders_.Pictures.string());
  EXPECT_EQ(dialogs.ShownDialogs, std::vector<QString>{QStringLiteral("TFrmSelectCarpeta")});
}

TEST_F(PhotoSourcesWindowsTest, TheExplorersPanelFollowsItsModel) {
  TFrameExplorerImas2::TSetup setup{dir_ / "config_perm.ini", "/proc/self/mounts",
                                    folders_.Desktop};
  TFrameExplorerImas2 explorer(picker_, setup);
  TFrameExplorerImas2View view(explorer);
  auto* sort = Child<QComboBox>(view, "cmbSortKind");
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->count(), 3);
  EXPECT_EQ(sort->itemText(1), QString::fromUtf8("Tamaño"));
  // Changing the index is enough here: the model follows without an activated signal, unlike the
  // picker's combo.
  sort->setCurrentIndex(2);
  EXPECT_EQ(explorer.SortIndex(), 2);
  Child<QCheckBox>(view, "CBShowNames")->click();
  EXPECT_FALSE(explorer.ShowNames());
  // One click up gives 2; the two clicks down then end at 1 and not 0, so the zoom is held at its
  // lower limit.
  Child<QPushButton>(view, "BZoomMes")->click();
  EXPECT_EQ(explorer.FrameEntradaSingle1().Zoom(), 2);
  Child<QPushButton>(view, "BZoomMenys")->click();
  Child<QPushButton>(view, "BZoomMenys")->click();
  EXPECT_EQ(explorer.FrameEntradaSingle1().Zoom(), 1);
  // From here the control runs the other way: the layout is set on the model and the view must
  // move its own widgets. Going back to 0 shows that the change can be undone.
  explorer.SetLayout(1);
  EXPECT_EQ(view.BZoomMes->pos(), QPoint(112, 125));
  EXPECT_EQ(view.P->size(), QSize(150, 160));
  explorer.SetLayout(0);
  EXPECT_EQ(view.BZoomMenys->pos(), QPoint(152, 82));
  EXPECT_EQ(view.LPath->width(), 267);
}

TEST_F(PhotoSourcesWindowsTest, AnEmptyWebSearchAsksForAWord) {
  // Loopback port 1 is expected to have no listener, so a search that does send a request fails at
  // once.
  TFrmPicasa search("http://127.0.0.1:1", dir_ / "work");
  TFrmPicasaView view(search);
  foundation::TScriptedDialogRunner dialogs;
  dialogs.AnswerMessage(QMessageBox::Ok);
  Child<QPushButton>(view, "BPicasaSearch")->click();
  EXPECT_EQ(foundation::MessageTexts(dialogs),
            QStringList{QString::fromUtf8("Introduce primero un término a buscar")});
  dialogs.AnswerMessage(QMessageBox::Ok);
  view.EPicasaSearch->setText(QStringLiteral("mar"));
  view.BPicasaSearch->click();
  // The count includes the first message. The search model throws when the service cannot be
  // reached, so the second message shows that the view catches this and tells the user.
  EXPECT_EQ(dialogs.ShownMessages.size(), 2u) << "an unreachable service is told, not thrown";
}

// The map window's web view stands in for Qt WebEngine: it records what the window asks.
class TMapWidgetStandIn : public IMapViewWidget {
 public:
  explicit TMapWidgetStandIn(TFakeMapView& record) : FRecord(record) {}
  QWidget* Widget() override { return &FWidget; }
  void Navigate(const QString& address) override {
    Address = address;
    // Completion is reported inside Navigate itself, so no event loop is needed; the handler must
    // be set before navigating, or the completion is lost.
    if (OnDocumentComplete) OnDocumentComplete();
  }
  void WriteHtml(const std::string& html, const std::string& base) override {
    FRecord.WriteHtml(html, base);
  }
  void RunJavaScript(const std::string& code) override { FRecord.RunJavaScript(code); }
  bool Grab(platform::TBitmap32& picture) override { return FRecord.Grab(picture); }
  QString Address;

 private:
  TFakeMapView& FRecord;
  QWidget FWidget;
};

TEST_F(PhotoSourcesWindowsTest, TheMapWindowSearchesShowsControlsAndTakesItsSnapshot) {
  TGeocodeServer geocode;
  TFakeMapView record;
  TWNDGoogleMaps window({geocode.Address(), kMapTestKey, dir_ / "recursos"}, [&record](QWidget*) {
    return std::make_unique<TMapWidgetStandIn>(record);
  });
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Captura el mapa"));
  ASSERT_EQ(record.pages.size(), 1u) << "the page is written at the blank page's completion";
  Child<QLineEdit>(window, "ESearch")->setText(QStringLiteral("Plaza Mayor, Madrid"));
  Child<QPushButton>(window, "BSearch")->click();
  Child<QPushButton>(window, "BControls")->click();
  // Scripts are compared in order, the map's loading before the controls, with the coordinates
  // passed as quoted strings and the zoom as a number.
  EXPECT_EQ(record.scripts, (std::vector<std::string>{
                                "load_IEmap(\"map_canvas\", \"40.4167754\", \"-3.7037902\", 10);",
                                "addControl(1);", "addControl(2);"}));
  EXPECT_EQ(geocode.Places(), std::vector<std::string>{"Plaza Mayor, Madrid"});

  foundation::TScriptedDialogRunner dialogs;
  // With this answer the same button ends in one message box, for which a reply must already be
  // queued.
  geocode.SetAnswer("602,0,0");
  dialogs.AnswerMessage(QMessageBox::Ok);
  window.BSearch->click();
  EXPECT_EQ(dialogs.ShownMessages.size(), 1u);

  dialogs.AnswerDialog([&window](QDialog&) {
    window.BOk->click();
    // Returning the window's own result, not a fixed code, makes the check on Execute depend on
    // what the OK button did.
    return window.result();
  });
  EXPECT_EQ(window.Execute(), QDialog::Accepted);
  EXPECT_TRUE(window.SaveSnapshot(dir_ / "map.jpg"));
  EXPECT_TRUE(fs::exists(dir_ / "map.jpg"));
}

TEST_F(PhotoSourcesWindowsTest, TheMapWindowIsOneUntilItIsDeleted) {
  foundation::TestInstallation installation;
  // GetInstance takes nothing but the factory, so the key and the geocoding address are put in the
  // installation's files before the first call.
  installation.WriteSecrets("[MAPS]\r\nKEY=" + kMapTestKey + "\r\n");
  testsupport::WriteFileBytes(installation.Bin() / "connect.cfg",
                              "[MAPS]\r\nGEOCODE=http://127.0.0.1:1/geo\r\n");
  TFakeMapView record;
  const TMapViewFactory factory = [&record](QWidget*) {
    return std::make_unique<TMapWidgetStandIn>(record);
  };
  TWNDGoogleMaps* first = &TWNDGoogleMaps::GetInstance(factory);
  EXPECT_EQ(&TWNDGoogleMaps::GetInstance(factory), first);
  delete first;
  TWNDGoogleMaps* second = &TWNDGoogleMaps::GetInstance(factory);
  // Pages are counted because a new window may get the freed one's address, so comparing pointers
  // would prove nothing. Two pages for three calls also show that the repeated call built no
  // window.
  EXPECT_EQ(record.pages.size(), 2u) << "each window writes its page";
  delete second;
}

// Waits for the view's next completed document; false after the time-out.
bool WaitForDocument(bool& complete, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  // A flag that is already set ends the wait at once; otherwise events are processed until the
  // time is up, which the last round may overrun a little.
  while (!complete && timer.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Reading the flag also clears it, so the next wait needs a new completion.
  return std::exchange(complete, false);
}

// Chromium refuses to start as root with its sandbox and ends the process; the test loads only
// its own page, so it runs without the sandbox there, and skips where the view never starts.
TEST_F(PhotoSourcesWindowsTest, TheWebEngineViewWritesThePageAndGrabsIt) {
  // The variable has to be set before the view is built, because Chromium reads it as it starts.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  TWebEngineMapView view(nullptr);
  bool complete = false;
  view.OnDocumentComplete = [&complete] { complete = true; };
  view.Widget()->resize(50, 40);
  view.Widget()->show();
  view.Navigate(QStringLiteral("about:blank"));
  // Only this first wait may skip the test; once the engine has loaded a page, a later time-out is
  // a failure.
  if (!WaitForDocument(complete, 15000)) GTEST_SKIP() << "Qt WebEngine did not start here";
  view.WriteHtml("<html><body style='background:#ff0000'></body></html>", "file:///");
  ASSERT_TRUE(WaitForDocument(complete, 15000));
  // The result is ignored: if no further document completes, this processes events for the full
  // 1.5 seconds, in which the page can be painted before the view is hidden.
  WaitForDocument(complete, 1500);
  view.Widget()->hide();  // the editor takes the snapshot once the window has closed
  platform::TBitmap32 picture;
  ASSERT_TRUE(view.Grab(picture));
  EXPECT_EQ(picture.Width(), 50);
  EXPECT_EQ(picture.Height(), 40);
  // The mask drops the alpha byte, leaving red, green and blue; (25, 20) is the middle of the 50 x
  // 40 picture.
  EXPECT_EQ(picture.Pixel(25, 20) & 0x00FFFFFF, 0x00FF0000u);
}

}  // namespace
}  // namespace sources
