/*
 * Drives the wizard controller through its callbacks, with fake windows in place of the real ones
 * and a local lab server behind connect.cfg. A test writes connect.cfg, makes a controller and
 * calls Start, then plays the user by calling the callbacks that sit on the fakes. The fakes write
 * their steps into one shared list, so a check can compare what ran and in what order, while
 * requests that reached the lab are read from its journal. The list grows until a test clears it,
 * so a clear marks where the checked part begins.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "packages/template_package.h"
#include "platform/file_ops.h"
#include "shell_fixture.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "wizard_fakes.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Labs and controllers live inside the test bodies, so they are destroyed before the fakes, the
// session and the folders held here, which a controller is given by pointer, reference or path.
class WizardControllerTest : public ::testing::Test {
 protected:
  // The resources folder is set on the class, not on an object, so it would outlast the test; the
  // destructor empties it again so that the next test does not inherit a deleted folder. The empty
  // last element gives the path its trailing separator.
  WizardControllerTest() { packages::TNVT::SetResourcesDir(user_.path() / "resources" / ""); }
  ~WizardControllerTest() override { packages::TNVT::SetResourcesDir({}); }

  // connect.cfg of the sample installation pointed at the lab (IP2 empty), with extra lines.
  void WriteConnect(const testsupport::LabsimServer& lab, const std::string& distributor,
                    const std::string& extra = "") const {
    // The extra lines come after [LITE] and so belong to that section, which is where the tests
    // put the batch settings ON, FORMAT, DIRSCAN and DIROUTPUT.
    testsupport::WriteFileBytes(
        installation_.Bin() / "connect.cfg",
        "[IDS]\r\nidProd=\r\nidDiST=" + distributor + "\r\nIP=" + lab.HostPort() +
            "\r\nIP2=\r\nDBINTERFACE=/dbinterface.asmx\r\nADRESSMANAGER=/addressmanager.asmx\r\n"
            "[LITE]\r\n" +
            extra);
  }
  // The user's folders all lie under user_, so a test begins without cached answers, projects or
  // leftovers; only connect.cfg and the executable's folder come from the sample installation.
  TWizardEnvironment Environment(std::vector<std::string> arguments = {}) const {
    TWizardEnvironment environment;
    environment.ConnectFile = installation_.Bin() / "connect.cfg";
    environment.ExecutableDir = installation_.Bin();
    environment.DocumentsDir = user_.path() / "Documents";
    environment.UserAppDir = user_.path() / "app";
    environment.ProfileDir = user_.path();
    environment.TempDir = user_.path() / "app.tmp";
    environment.ApplicationName = "photobook";
    environment.VersionText = version_;
    environment.Arguments = std::move(arguments);
    return environment;
  }
  // Each call replaces the catalogue session and thereby destroys the one handed to the previous
  // controller. After a second call, work only with the newest controller.
  std::unique_ptr<TWizardController> Controller(std::vector<std::string> arguments = {}) {
    catalogue_ = std::make_unique<TCatalogueSession>(installation_.Bin() / "connect.cfg");
    return std::make_unique<TWizardController>(fakes_.Windows(), *catalogue_,
                                               Environment(std::move(arguments)));
  }
  // The journal goes into this test's own folder, so Operations never sees requests made in
  // another test.
  testsupport::LabsimOptions Lab() const {
    testsupport::LabsimOptions options = installation_.Lab();
    options.journal = user_.path() / "journal.jsonl";
    return options;
  }
  std::vector<std::string> Operations(const testsupport::LabsimServer& lab) const {
    std::vector<std::string> operations;
    // An entry is named by its operation if it has one, otherwise by its path, and by "?" if it
    // has neither, so an unexpected request still shows up in a comparison.
    for (const nlohmann::json& entry : lab.Journal())
      operations.push_back(entry.value("operation", entry.value("path", std::string("?"))));
    return operations;
  }

  ShellInstallation installation_;
  testsupport::TempDir user_;
  // Tests can change this before they call Controller, which hands the current value to the new
  // environment.
  std::string version_ = "v.0.1.0";
  FakeWizardWindows fakes_;
  std::unique_ptr<TCatalogueSession> catalogue_;
};

TEST_F(WizardControllerTest, StartShowsTheCategoriesOfTheServiceAndShrinksTheSplash) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  // This is the TempDir of Environment(). A file is planted there to show that a start empties the
  // folder yet leaves the folder itself in place.
  fs::create_directories(user_.path() / "app.tmp");
  testsupport::WriteFileBytes(user_.path() / "app.tmp" / "left-over", "x");
  const auto controller = Controller();
  controller->Start("101");
  // The indexes 0 and 2 used below need all three entries, so a wrong count has to end the test
  // here.
  ASSERT_EQ(fakes_.startPage.categories.size(), 3u) << "two categories and one link";
  EXPECT_EQ(fakes_.startPage.categories[0].Name, "Álbumes");
  EXPECT_TRUE(fakes_.startPage.categories[0].Book);
  // The picture's path points into the user's own folder, under the file name the service gave,
  // and not at the lab.
  EXPECT_EQ(fakes_.startPage.categories[0].ImagePath,
            (user_.path() / "app" / "MAIN_CATEGORIES" / "cat_albumes.png").string());
  EXPECT_TRUE(fakes_.startPage.categories[2].Link);
  EXPECT_EQ(fakes_.startPage.categories[2].Url, lab.BaseUrl() + "/pay/movil?id_distribuidor=2051");
  EXPECT_TRUE(fs::exists(user_.path() / "app" / "MAIN_CATEGORIES" / "cat_albumes.png"))
      << "a missing category picture is fetched";
  EXPECT_TRUE(fakes_.events.Has("manual service 1 2051")) << "the empty IP2 is skipped";
  EXPECT_TRUE(fakes_.events.Has("start page service data 101"));
  EXPECT_FALSE(fs::exists(user_.path() / "app.tmp" / "left-over"));
  EXPECT_TRUE(fs::is_directory(user_.path() / "app.tmp"));
  const auto& events = fakes_.events.list;
  // With fewer than two events, size() - 2 would wrap around to a huge index, because the size is
  // unsigned.
  ASSERT_GE(events.size(), 2u);
  // The order matters: the splash shrinks first and the start page comes last, with nothing after
  // it.
  EXPECT_EQ(events[events.size() - 2], "shrink splash");
  EXPECT_EQ(events.back(), "start page");
  EXPECT_FALSE(controller->StartFailed());
  // The version check leaves no event when there is nothing newer to offer, so the lab's journal
  // is the place to see that it was made.
  const std::vector<std::string> operations = Operations(lab);
  EXPECT_NE(std::find(operations.begin(), operations.end(), "checkNewVersion"), operations.end());
}

TEST_F(WizardControllerTest, TheProjectsFolderGetsItsDesktopIniOnce) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  const fs::path ini = user_.path() / "Documents" / "Mis proyectos photobook" / "desktop.ini";
  // The controller is a temporary that is gone at the end of this line; the second start below
  // therefore relies on what lies on disk, not on anything remembered.
  Controller()->Start("");
  EXPECT_EQ(testsupport::ReadFileBytes(ini),
            TProjectsFolder::DesktopIni("photobook", installation_.Bin()));
  EXPECT_NE(testsupport::ReadFileBytes(ini).find("InfoTip=Mis proyectos photobook\r\n"),
            std::string::npos);
  // Contents that the program would never write itself make a rewrite visible; with the original
  // text, a second write of the same bytes would go unnoticed.
  testsupport::WriteFileBytes(ini, "mine");
  Controller()->Start("");
  EXPECT_EQ(testsupport::ReadFileBytes(ini), "mine") << "an existing file is never rewritten";
  // Each start comes by: nor is it written aside and flushed to find out.
  testsupport::TFailingNth anyFileOperation(0);
  {
    // The seam holds only inside these braces, so that the file is read back below with the normal
    // operations.
    platform::TScopedFileOps seam(anyFileOperation);
    TProjectsFolder::Ensure(user_.path() / "Documents", "photobook", installation_.Bin());
  }
  EXPECT_FALSE(anyFileOperation.Failed());
  EXPECT_EQ(testsupport::ReadFileBytes(ini), "mine");
}

TEST_F(WizardControllerTest, ANewVersionStopsTheStartUnlessTheUserGoesOn) {
  // The lab offers distributor 2077 a newer version, 0.2.0 against the 0.1.0 given here; the other
  // tests use distributor 2051 and reach the start page without a prompt.
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2077");
  version_ = "v.0.1.0";
  // The fake prompt answers kStop unless told otherwise, which makes this first start the one that
  // ends in a quit.
  Controller()->Start("");
  EXPECT_TRUE(fakes_.events.Has("new version " + lab.BaseUrl() +
                                "/pay/descargas/photobook-0.2.0-setup.run 279 mandatory"))
      << testing::PrintToString(fakes_.events.list);
  EXPECT_TRUE(fakes_.events.Has("quit"));
  EXPECT_FALSE(fakes_.events.Has("start page")) << "the start page is not shown";
  EXPECT_FALSE(fakes_.events.Has("shrink splash"));

  // Has searches the whole list, so the "quit" of the first start would make the check below fail
  // if it stayed.
  fakes_.events.list.clear();
  // The same offer, flagged mandatory above, can still be passed over: kContinue leads to the
  // start page.
  fakes_.newVersion.answer = INewVersionPrompt::kContinue;
  Controller()->Start("");
  EXPECT_FALSE(fakes_.events.Has("quit"));
  EXPECT_TRUE(fakes_.events.Has("start page"));
}

TEST_F(WizardControllerTest, TheBatchModeAsksNoWebService) {
  testsupport::LabsimServer lab(Lab());
  const fs::path scan = user_.path() / "scan";
  // Each folder inside DIRSCAN becomes one category, named after the folder. No logo.png is made,
  // and the category still carries the path where one would be.
  fs::create_directories(scan / "Calendarios");
  fs::create_directories(scan / "Posters");
  WriteConnect(lab, "2051",
               "ON=1\r\nDIRSCAN=" + scan.string() +
                   "\r\nDIROUTPUT=" + (user_.path() / "salida").string() + "\r\n");
  const auto controller = Controller();
  controller->Start("");
  ASSERT_EQ(fakes_.startPage.categories.size(), 2u);
  // The names are gathered in a set because the order in which a folder lists its entries is not
  // fixed.
  std::set<std::string> names;
  for (const TCategoria& category : fakes_.startPage.categories) {
    names.insert(category.Name);
    EXPECT_EQ(category.ImagePath, (scan / category.Name / "logo.png").string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"Calendarios", "Posters"}));
  // Choosing a category is included before the journal is read, so that opening the catalogue is
  // also shown to ask nothing of the service.
  fakes_.startPage.OnChoice(1, "Posters");
  EXPECT_EQ(Operations(lab), std::vector<std::string>{"GET /"}) << "only the server probe";

  fakes_.events.list.clear();
  // The output takes its name from the project's stem: /p/boda.nvc2 becomes boda.pdf inside
  // DIROUTPUT.
  fakes_.editor.project = "/p/boda.nvc2";
  bool allow = false;
  // Code 2 is the one for ordering. In batch mode it brings up neither the channel chooser nor the
  // send window, as the exact list below shows.
  fakes_.editor.OnExit(2, allow);
  EXPECT_TRUE(allow);
  EXPECT_EQ(fakes_.events.list,
            (std::vector<std::string>{"pdf " + (user_.path() / "salida" / "boda.pdf").string(),
                                      "close document", "hide editor", "start page"}))
      << "an order in the batch mode is written to the output folder, and the editor goes";
  // The test never made this folder, so the controller has to create it before the output is
  // written.
  EXPECT_TRUE(fs::is_directory(user_.path() / "salida"));

  // A format the program does not write, or a failed write, is told; the start page returns.
  const struct {
    const char* format;
    const char* error;
    const char* told;
  } cases[] = {{"TIFF", "", "error: Formato de salida no disponible: TIFF"},
               {"pdf", "disco lleno", "error: No se pudo escribir la salida del pedido "}};
  // The format comes from connect.cfg, so each case rewrites the file and then starts a new
  // controller.
  for (const auto& c : cases) {
    WriteConnect(lab, "2051",
                 std::string("ON=1\r\nFORMAT=") + c.format + "\r\nDIRSCAN=" + scan.string() +
                     "\r\nDIROUTPUT=" + (user_.path() / "salida").string() + "\r\n");
    const auto again = Controller();
    again->Start("");
    fakes_.editor.pdfError = c.error;
    fakes_.events.list.clear();
    fakes_.editor.OnExit(2, allow);
    ASSERT_FALSE(fakes_.events.list.empty());
    bool told = false;
    // The message need not be the first event, and more text may follow its beginning, so the
    // whole list is searched by prefix.
    for (const std::string& event : fakes_.events.list) told |= event.starts_with(c.told);
    EXPECT_TRUE(told) << c.format << ": " << testing::PrintToString(fakes_.events.list);
    EXPECT_EQ(fakes_.events.list.back(), "start page") << c.format;
  }
  fakes_.editor.pdfError.clear();
}

TEST_F(WizardControllerTest, WithoutCategoriesTheProgramEnds) {
  testsupport::LabsimServer lab(Lab());
  // An empty DIRSCAN is a simple way to get a category list with nothing in it and no failure on
  // the way.
  const fs::path scan = user_.path() / "empty";
  fs::create_directories(scan);
  WriteConnect(lab, "2051", "ON=1\r\nDIRSCAN=" + scan.string() + "\r\n");
  Controller()->Start("");
  // An empty catalogue is told and ends the program, unlike a failed service, which has its own
  // message in the next test.
  EXPECT_TRUE(fakes_.events.Has("error: No hay productos en catálogo"));
  EXPECT_TRUE(fakes_.events.Has("quit"));
  EXPECT_FALSE(fakes_.events.Has("start page"));
}

TEST_F(WizardControllerTest, AFailingCategoryServiceWithoutCacheEndsTheProgram) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  // Only the category service fails. The user's folder is new, so no earlier answer can stand in
  // for it.
  lab.SetFault("http500", "getNewServicios", 0);
  const auto controller = Controller();
  controller->Start("");
  ASSERT_FALSE(fakes_.events.list.empty());
  bool told = false;
  // Only the fixed beginning is compared, because the text after the colon tells the particular
  // failure.
  for (const std::string& event : fakes_.events.list)
    told |= event.starts_with(
        "error: La aplicación no puede arrancar debido a un problema interno en el servidor.\r\n"
        "Por favor, vuelve a intentarlo en unos minutos:");
  EXPECT_TRUE(told);
  EXPECT_TRUE(fakes_.events.Has("quit"));
  // StartFailed tells the caller that the start broke off; the quit on the host is only a request,
  // and Start still returns normally.
  EXPECT_TRUE(controller->StartFailed());
  EXPECT_FALSE(fakes_.events.Has("start page"));
}

// A user who has never been online: no answer cached, no server; the installation's shipped
// answer of the services gives the start page its categories.
TEST_F(WizardControllerTest, AFreshUserStartsOfflineFromTheInstallationsAnswer) {
  // The shipped answer is put in by hand, since the test stands for an installation that has it,
  // while the user's own cache stays empty.
  fs::create_directories(installation_.InstallCache());
  fs::copy_file(fs::path(PB_SOURCE_DIR) / "resources" / "XMLSOAP" / "install_servdisp.xml",
                installation_.InstallCache() / "install_servdisp.xml");
  uint16_t closedPort = 0;
  {
    // A port that answered once and is closed now: nothing listens there.
    testsupport::LabsimServer gone(Lab());
    // The port must be kept before the block ends, because the server closes with it.
    closedPort = static_cast<uint16_t>(gone.port());
  }
  // WriteConnect takes its address from a running lab, and here there is none, so the file is
  // written by hand.
  testsupport::WriteFileBytes(
      installation_.Bin() / "connect.cfg",
      "[IDS]\r\nidProd=\r\nidDiST=2051\r\nIP=127.0.0.1:" + std::to_string(closedPort) +
          "\r\nDBINTERFACE=/dbinterface.asmx\r\nADRESSMANAGER=/addressmanager.asmx\r\n");
  const auto controller = Controller();
  controller->Start("");
  EXPECT_FALSE(controller->StartFailed()) << testing::PrintToString(fakes_.events.list);
  ASSERT_FALSE(fakes_.startPage.categories.empty());
  EXPECT_EQ(fakes_.startPage.categories[0].Name, "Álbumes");
  // Being without a server leaves no trace in the outcome: the start page still comes last, as in
  // a start with a connection.
  EXPECT_EQ(fakes_.events.list.back(), "start page");
  EXPECT_FALSE(fakes_.events.Has("quit"));
}

TEST_F(WizardControllerTest, AProjectOnTheCommandLineOpensOnlyOnce) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  // The file is left empty on purpose: SelectFile of the fake fills it in, so the path the editor
  // opens must have come from the command line.
  fakes_.openProject.selected = {"", "ALB2020", "ALB2020-24", -1};
  // The extension is in capitals to show that it is recognised whatever its case. No such file
  // exists, and the fakes only record the path.
  const auto controller = Controller({"/home/u/Viaje.NVC2"});
  controller->Start("");
  EXPECT_TRUE(fakes_.events.Has("select /home/u/Viaje.NVC2"));
  EXPECT_TRUE(fakes_.events.Has("product ALB2020-24"));
  EXPECT_EQ(fakes_.events.Count("editor opens /home/u/Viaje.NVC2"), 1u);
  // A project from the command line opens as a saved project, not as a new album made from a
  // template.
  EXPECT_EQ(fakes_.editor.mode, TEditorOpenMode::SavedProject);
  EXPECT_FALSE(fakes_.events.Has("start page"));
  EXPECT_TRUE(fakes_.events.Has("send prepared with 3 products"));

  bool allow = false;
  // Code 0 goes back from the editor to the start page. The argument is still in the environment
  // at this point, so the controller must remember that it has been used.
  fakes_.editor.OnExit(0, allow);
  EXPECT_TRUE(fakes_.events.Has("start page"));
  EXPECT_EQ(fakes_.events.Count("editor opens /home/u/Viaje.NVC2"), 1u)
      << "returning to the start page does not open it again";
}

TEST_F(WizardControllerTest, AProjectTheFrameDoesNotSelectLeavesTheStartPage) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  // The fake then leaves the selected file empty, which is how the controller learns that there is
  // nothing to open.
  fakes_.openProject.selectable = false;
  Controller({"/home/u/Viaje.nvc2"})->Start("");
  EXPECT_TRUE(fakes_.events.Has("start page"));
  EXPECT_FALSE(fakes_.events.Has("editor opens /home/u/Viaje.nvc2"));
}

TEST_F(WizardControllerTest, CallbackCodesLeadFromWindowToWindow) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  const auto controller = Controller();
  controller->Start("");
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  // The cases are one walk through the program: each begins in the window where the one before it
  // ended, so their order cannot be changed freely.
  const std::vector<Case> cases = {
      {"start page 0: open project",
       [&] { fakes_.startPage.OnChoice(0, ""); },
       {"send prepared with 3 products", "open project", "hide start page"}},
      {"open project 1: back", [&] { fakes_.openProject.OnChoice(1); }, {"start page"}},
      {"start page 1: catalogue",
       [&] { fakes_.startPage.OnChoice(1, "Álbumes"); },
       {"catalogue Álbumes", "hide start page"}},
      {"product selection 1: back",
       [&] { fakes_.productSelection.OnSelectionDone(1, false); },
       {"start page"}},
      {"product selection 0: the template opens as the chosen variant",
       [&] { fakes_.productSelection.OnSelectionDone(0, true); },
       {"product ALB2020-24", "editor opens alb2020.nvt2"}},
  };
  for (const Case& c : cases) {
    fakes_.events.list.clear();
    c.act();
    // How often the busy state is switched is not what this test is about, so those events are
    // dropped before the exact comparison.
    std::erase_if(fakes_.events.list,
                  [](const std::string& e) { return e == "busy" || e == "idle"; });
    EXPECT_EQ(fakes_.events.list, c.expected) << c.name;
  }
  // This is the mode left by the last case, whose second argument was true; it has to be read
  // after the whole walk.
  EXPECT_EQ(fakes_.editor.mode, TEditorOpenMode::AutomaticAlbum);
  EXPECT_EQ(fakes_.editor.urls[0], lab.BaseUrl() + "/recursos/cliparts/");
}

TEST_F(WizardControllerTest, EditorExitCodes) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  const auto controller = Controller();
  controller->Start("");
  // Ordering needs a chosen product, so the catalogue is opened and a product taken before the
  // exit codes are tried.
  fakes_.startPage.OnChoice(1, "Álbumes");
  fakes_.productSelection.OnSelectionDone(0, false);
  struct Case {
    const char* name;
    int code;
    int channel;
    int sendAnswer;
    int burnAnswer;
    bool allow;
    std::vector<std::string> expected;
  };
  // Code 0 goes back, code 2 orders and code 1 does nothing but allow the exit. A cancelled
  // chooser or send window keeps the editor open, while a cancelled burn lets it close without
  // bringing up the start page.
  const std::vector<Case> cases = {
      {"back", 0, 0, 0, 0, true, {"start page"}},
      {"chooser cancelled", 2, IChannelChooser::kCancelled, 0, 0, false, {"choose channel"}},
      {"sent by Internet",
       2,
       kChannelInternet,
       ISendWindow::kOrderDone,
       0,
       true,
       {"choose channel", "order ALB2020 ALB2020-24", "send dialog", "close document",
        "hide editor", "start page"}},
      {"send window cancelled",
       2,
       kChannelInternet,
       0,
       0,
       false,
       {"choose channel", "order ALB2020 ALB2020-24", "send dialog"}},
      {"burnt",
       2,
       kChannelBurn,
       0,
       IBurnWindow::kBurnt,
       true,
       {"choose channel", "burn temp.burn", "start page"}},
      {"burn cancelled", 2, kChannelBurn, 0, 0, true, {"choose channel", "burn temp.burn"}},
      {"another code", 1, 0, 0, 0, true, {}},
  };
  for (const Case& c : cases) {
    fakes_.events.list.clear();
    fakes_.chooser.answer = c.channel;
    fakes_.send.answer = c.sendAnswer;
    fakes_.burn.answer = c.burnAnswer;
    // Starting from the opposite of the expected value proves that the handler sets it; a handler
    // that left it alone would fail in every case.
    bool allow = !c.allow;
    fakes_.editor.OnExit(c.code, allow);
    EXPECT_EQ(allow, c.allow) << c.name;
    EXPECT_EQ(fakes_.events.list, c.expected) << c.name;
  }
  // The fake burn window records only the file name, so the full path, the profile folder followed
  // by the application's name, is checked here.
  EXPECT_EQ(controller->BurnCustomerFile(), user_.path() / "photobook" / "temp.burn");
}

// The customer changes the page count in the editor: the lab is asked for what is ordered.
TEST_F(WizardControllerTest, TheOrderGoesOutAsTheVariantTheAlbumStandsAtInTheEditor) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  const auto controller = Controller();
  controller->Start("");
  fakes_.startPage.OnChoice(1, "Álbumes");
  fakes_.productSelection.OnSelectionDone(0, false);
  // This is the variant the editor was opened with. Without it, the change to 40 below would prove
  // nothing.
  ASSERT_TRUE(fakes_.events.Has("product ALB2020-24"));
  // Overwrites what SetProduct stored in the fake, as if the customer had picked another page
  // count after opening the album.
  fakes_.editor.chosenCode = "ALB2020-40";
  fakes_.chooser.answer = kChannelInternet;
  fakes_.events.list.clear();
  bool allow = false;
  fakes_.editor.OnExit(2, allow);
  EXPECT_TRUE(fakes_.events.Has("order ALB2020 ALB2020-40"))
      << testing::PrintToString(fakes_.events.list);

  // A saved project reopened at one variant and changed to another, likewise.
  fakes_.openProject.selected = {"viaje.nvc2", "ALB2020", "ALB2020-40", -1};
  // Code 0 opens the selected project, which replaces both the product and the chosen variant from
  // the first part. The chooser still answers with the Internet channel.
  fakes_.openProject.OnChoice(0);
  ASSERT_TRUE(fakes_.events.Has("product ALB2020-40"));
  fakes_.editor.chosenCode = "ALB2020-24";
  fakes_.events.list.clear();
  fakes_.editor.OnExit(2, allow);
  EXPECT_TRUE(fakes_.events.Has("order ALB2020 ALB2020-24"))
      << testing::PrintToString(fakes_.events.list);
}

TEST_F(WizardControllerTest, SendDoneDeletesTheProjectOnlyAfterACopyFirstSave) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  const auto controller = Controller();
  controller->Start("");
  // A real file is needed, since deletion is checked on disk and not through an event.
  const fs::path project = user_.path() / "Viaje.nvc2";
  testsupport::WriteFileBytes(project, "project");
  fakes_.editor.project = project;
  // The fake's copiedFirst is false by default, so the project counts as the customer's only copy
  // and has to stay.
  EXPECT_FALSE(controller->OnSendDone());
  EXPECT_TRUE(fs::exists(project));
  fakes_.editor.copiedFirst = true;
  // The return value goes with the deletion: true when the project was removed, false when it was
  // kept.
  EXPECT_TRUE(controller->OnSendDone());
  EXPECT_FALSE(fs::exists(project));
}

TEST_F(WizardControllerTest, AnEditorThatCannotOpenTheFileReturnsToTheStartPage) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  const auto controller = Controller();
  controller->Start("");
  fakes_.events.list.clear();
  // The fake editor records the opening and then throws this text, which the controller appends to
  // its message.
  fakes_.editor.openError = "bad header";
  fakes_.productSelection.OnSelectionDone(0, false);
  // The whole list is compared, so it also proves that the exception goes no further and that the
  // error is told before the editor is hidden and its document closed.
  EXPECT_EQ(fakes_.events.list,
            (std::vector<std::string>{
                "editor opens alb2020.nvt2",
                "error: El fichero parece dañado y no se puede abrir. Error:bad header",
                "hide editor", "close document", "start page"}));
}

TEST_F(WizardControllerTest, ASavedProjectWhoseProductIsGoneGetsTheRetryBox) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  const auto controller = Controller();
  controller->Start("");
  // Opening the project window also loads the products, so the lookup of GONE runs against a
  // filled list.
  fakes_.startPage.OnChoice(0, "");
  fakes_.openProject.selected = {user_.path() / "old.nvc2", "GONE", "GONE-1", -1};
  fakes_.events.list.clear();
  // The callback returns true even though no project was opened.
  EXPECT_TRUE(fakes_.openProject.OnChoice(0));
  ASSERT_GE(fakes_.events.list.size(), 2u);
  EXPECT_TRUE(fakes_.events.list[0].starts_with(
      "retry: El producto GONE no está en el servidor. Intentelo de nuevo o pongase en contacto "
      "con su distribuidor ("));
  EXPECT_EQ(fakes_.events.list[1], "start page") << "Cancel returns to the start page";
}

TEST_F(WizardControllerTest, AMissingTemplateOffersItsDownload) {
  testsupport::LabsimServer lab(Lab());
  WriteConnect(lab, "2051");
  const auto controller = Controller();
  controller->Start("");
  fakes_.startPage.OnChoice(0, "");
  // The fake editor now says that the project's template is not on this computer, and the notice
  // is answered with OK, which asks for the download.
  fakes_.editor.templatePresent = false;
  fakes_.notices.missingTemplateOk = true;
  fakes_.openProject.selected = {user_.path() / "old.nvc2", "ALB2020", "ALB2020-24", -1};
  fakes_.events.list.clear();
  EXPECT_TRUE(fakes_.openProject.OnChoice(0));
  EXPECT_TRUE(fakes_.events.Has("missing template"));
  // The project window is locked while the download runs, so that no second project can be chosen
  // before the first is settled.
  EXPECT_TRUE(fakes_.events.Has("open project disabled"));
  EXPECT_FALSE(fakes_.events.Has("editor opens " + (user_.path() / "old.nvc2").string()));
  // The fake download never finishes by itself, so the test reports its end. The fake still says
  // that the template is absent, which means that the opening rests on this report.
  fakes_.productSelection.OnTemplateReady(true);
  EXPECT_TRUE(fakes_.events.Has("open project enabled"));
  EXPECT_TRUE(fakes_.events.Has("editor opens " + (user_.path() / "old.nvc2").string()));

  fakes_.events.list.clear();
  // A download that cannot even start is taken to mean that the lab no longer offers the product.
  fakes_.productSelection.downloadStarts = false;
  fakes_.openProject.OnChoice(0);
  EXPECT_TRUE(fakes_.events.Has("product withdrawn"));
}

TEST(WizardHelpersTest, ExtractHost) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://lab.example:8080/dbinterface.asmx", "lab.example"},
      {"lab.example/dbinterface.asmx", "lab.example"},
      {"lab.example", "lab.example"},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(TWizardController::ExtractHost(url), host) << url;
}

// The values use backslashes as in a Windows configuration file, and the result must be a usable
// path on this platform.
TEST(WizardHelpersTest, BatchFoldersBeginningWithADotBecomeAbsolute) {
  const fs::path bin = "/opt/photobook/bin";
  // Two dots lead to the same place as one: ..\scan gives /opt/photobook/bin/scan and not the
  // folder above bin. An absolute path is kept, and an empty value stays empty instead of turning
  // into bin.
  const std::pair<const char*, fs::path> cases[] = {
      {".\\scan", bin / "scan"},
      {"..\\scan", bin / "scan"},
      {"/data/scan", "/data/scan"},
      {"", ""},
  };
  for (const auto& [value, folder] : cases)
    EXPECT_EQ(TWizardSettings::BatchFolder(value, bin), folder) << value;
}

}  // namespace
}  // namespace shell
