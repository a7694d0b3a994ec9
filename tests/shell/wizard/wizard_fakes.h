/*
 * Replaces the windows and services around the wizard controller with objects that record calls
 * and give preset answers. The fakes hold a reference to one shared event list, which gives calls
 * to different windows a single order. Tests set the public fields before an action and read the
 * list after it. The callbacks a test invokes come from the interfaces, so a fake never acts by
 * itself: a download or a user's choice happens only when the test calls for it. Calls that record
 * nothing are invisible to tests that compare the whole list.
 */
#pragma once

#include <string>
#include <vector>

#include "shell/wizard/wizard_controller.h"

namespace shell {

// Stand-ins of the controller's windows that answer as told and write what was asked of them
// into one shared list, so a test reads the order of the steps.
struct WizardEvents {
  std::vector<std::string> list;
  void Add(std::string event) { list.push_back(std::move(event)); }
  // Matches the whole text, so "start page" is not found in "hide start page". Tests that know
  // only the beginning of a message search the list themselves.
  bool Has(const std::string& event) const {
    for (const std::string& e : list)
      if (e == event) return true;
    return false;
  }
  size_t Count(const std::string& event) const {
    size_t n = 0;
    // The comparison yields 0 or 1, which is added to the count.
    for (const std::string& e : list) n += e == event;
    return n;
  }
};

class FakeHost : public IShellHost {
 public:
  explicit FakeHost(WizardEvents& e) : events(e) {}
  // Only records the request; the program goes on, so the controller has to return properly after
  // asking to quit.
  void Quit() override { events.Add("quit"); }
  void ProcessMessages() override {}
  // These two events come around many steps, and a test that compares exact lists may need to
  // remove them first.
  void SetBusy(bool busy) override { events.Add(busy ? "busy" : "idle"); }
  void ShrinkSplash() override { events.Add("shrink splash"); }
  WizardEvents& events;
};

class FakeNotices : public IShellNotices {
 public:
  explicit FakeNotices(WizardEvents& e) : events(e) {}
  void Error(const std::string& text) override { events.Add("error: " + text); }
  void Information(const std::string& text) override { events.Add("info: " + text); }
  // Always answers as if the user had cancelled, so an operation that offers another attempt ends
  // after the first one.
  bool Retry(const std::string& text) override {
    events.Add("retry: " + text);
    return false;
  }
  bool DamagedProject() override {
    events.Add("damaged project");
    return true;
  }
  bool MissingTemplate() override {
    events.Add("missing template");
    // Decided by the test: false refuses the download of the template, true asks for it.
    return missingTemplateOk;
  }
  void ProductWithdrawn() override { events.Add("product withdrawn"); }
  void DistributorWithoutProducts(const std::string& url) override {
    events.Add("distributor notice " + url);
  }
  WizardEvents& events;
  bool missingTemplateOk = false;
};

class FakeStartPage : public IStartPage {
 public:
  explicit FakeStartPage(WizardEvents& e) : events(e) {}
  // Keeps a copy and records no event, so tests read the categories from the field and not from
  // the list.
  void SetCategories(const TCategoryList& list) override { categories = list; }
  void SetServiceData(const std::vector<std::string>&, const std::string&, const std::string&,
                      const std::string& customerId) override {
    // Only the customer's id is recorded; the servers and the other texts are ignored.
    events.Add("start page service data " + customerId);
  }
  void Initialize(bool) override {}
  void ShowAndRaise() override { events.Add("start page"); }
  void Hide() override { events.Add("hide start page"); }
  WizardEvents& events;
  TCategoryList categories;
};

class FakeOpenProject : public IOpenProjectWindow {
 public:
  explicit FakeOpenProject(WizardEvents& e) : events(e) {}
  void ShowAndRaise() override { events.Add("open project"); }
  // Records nothing, unlike the start page's Hide, so going back from this window shows only
  // "start page" in the list.
  void Hide() override {}
  void SetEnabled(bool enabled) override {
    events.Add(enabled ? "open project enabled" : "open project disabled");
  }
  void SelectFile(const std::filesystem::path& file) override {
    events.Add("select " + file.string());
    // When this is switched off, the file stays as it was, empty by default, as if the path had
    // not been found in the window.
    if (selectable) selected.File = file;
  }
  TSelectedProject Selected() const override { return selected; }
  WizardEvents& events;
  TSelectedProject selected;
  bool selectable = true;
};

class FakeProductSelection : public IProductSelectionWindow {
 public:
  explicit FakeProductSelection(WizardEvents& e) : events(e) {}
  void ShowCatalog(const std::string& category, const TCategoryList&) override {
    events.Add("catalogue " + category);
  }
  void Hide() override {}
  // Tells only whether the download has begun. The end comes later, when the test calls
  // OnTemplateReady.
  bool DownloadTemplateFor(const std::string& id, const std::string& code,
                           const std::string&) override {
    events.Add("download template " + id + " " + code);
    return downloadStarts;
  }
  // The template and the product below are fixed, so each selection made through this fake ends
  // with ALB2020-24 unless the editor's variant is changed.
  std::filesystem::path TemplateFile() const override { return "alb2020.nvt2"; }
  std::string ChosenProductId() const override { return "ALB2020"; }
  std::string ChosenProductCode() const override { return "ALB2020-24"; }
  WizardEvents& events;
  bool downloadStarts = true;
};

class FakeEditor : public IEditorWindow {
 public:
  explicit FakeEditor(WizardEvents& e) : events(e) {}
  void SetResourceUrls(const TResourceUrls& u) override { urls = u; }
  void SetResourceTabs(const TDistributorSwitches&) override {}
  // Besides the event, the variant is stored, since the controller asks the editor for it again
  // when an order goes out.
  void SetProduct(const TAlbum&, const TSubAlbum& variant) override {
    events.Add("product " + variant.ProductCode);
    chosenId = variant.ProductId;
    chosenCode = variant.ProductCode;
  }
  std::string ChosenProductId() const override { return chosenId; }
  std::string ChosenProductCode() const override { return chosenCode; }
  // Records no event of its own; the file shows up in the event of OpenProject, which must
  // therefore come after this call.
  void SetProject(const std::filesystem::path& file, const std::string&, const std::string&,
                  TEditorOpenMode m) override {
    project = file;
    mode = m;
  }
  TEditorOpenMode OpenMode() const override { return mode; }
  void OpenProject(bool, const std::filesystem::path&) override {
    // The event is written before the exception, so a failed opening can still be seen in the
    // list.
    events.Add("editor opens " + project.string());
    if (!openError.empty()) throw std::runtime_error(openError);
  }
  bool ProjectFileExists(const std::filesystem::path&, const std::filesystem::path&,
                         bool) override {
    // The answer does not depend on the paths passed in, and no disk is touched.
    return templatePresent;
  }
  void BringToFront() override {}
  void Hide() override { events.Add("hide editor"); }
  // The project's path is kept after closing, so CurrentProjectFile still returns it.
  void CloseDocument() override { events.Add("close document"); }
  std::filesystem::path CurrentProjectFile() const override { return project; }
  bool CopiedFirst() const override { return copiedFirst; }
  WizardEvents& events;
  std::filesystem::path project;
  TEditorOpenMode mode = TEditorOpenMode::NewAlbum;
  TResourceUrls urls;
  // The variant the album stands at: the one handed in, until a test changes it as the
  // editor's options panel would.
  std::string chosenId, chosenCode;
  // Empty means that opening succeeds; any other text is thrown as the error.
  std::string openError;
  bool templatePresent = true;
  bool copiedFirst = false;
};

class FakeChannelChooser : public IChannelChooser {
 public:
  explicit FakeChannelChooser(WizardEvents& e) : events(e) {}
  int ChooseSendMode(bool, bool, bool, int& channel) override {
    events.Add("choose channel");
    // The channel is written even when the answer is kCancelled, so one field serves for both the
    // return value and the output. Any other answer counts as accepted and returns 1.
    channel = answer;
    return answer == kCancelled ? kCancelled : 1;
  }
  WizardEvents& events;
  int answer = kCancelled;
};

class FakeSend : public ISendWindow {
 public:
  explicit FakeSend(WizardEvents& e) : events(e) {}
  void InitializeSend(bool, const TAlbumList& albums) override {
    events.Add("send prepared with " + std::to_string(albums.size()) + " products");
  }
  // Always ready, so a send is never held up by a missing preparation.
  bool Prepared() const override { return true; }
  std::optional<foundation::dbinterface::distribuidorData> Distributor() const override {
    return std::nullopt;
  }
  void SetOrder(const std::string& id, const std::string& code, const std::string&,
                std::function<bool()> done) override {
    events.Add("order " + id + " " + code);
    // The function is kept but not called by this fake, so showing the dialog does not run the
    // step that follows a completed order.
    onDone = std::move(done);
  }
  int ShowSendDialog(bool, bool, bool, bool) override {
    events.Add("send dialog");
    // The default is a completed order; a test that needs a cancelled one sets 0.
    return answer;
  }
  WizardEvents& events;
  int answer = kOrderDone;
  std::function<bool()> onDone;
};

class FakeBurn : public IBurnWindow {
 public:
  explicit FakeBurn(WizardEvents& e) : events(e) {}
  int ShowBurnDialog(const std::filesystem::path&, const std::filesystem::path& customer,
                     bool) override {
    // Only the file name is recorded, because the folder differs from run to run.
    events.Add("burn " + customer.filename().string());
    return answer;
  }
  WizardEvents& events;
  int answer = kBurnt;
};

class FakeNewVersion : public INewVersionPrompt {
 public:
  explicit FakeNewVersion(WizardEvents& e) : events(e) {}
  int ShowVersion(const std::string& url, int64_t bytes, bool mandatory) override {
    events.Add("new version " + url + " " + std::to_string(bytes) +
               (mandatory ? " mandatory" : " optional"));
    return answer;
  }
  WizardEvents& events;
  // Stops by default, so a test that meets a new version by accident ends in a quit instead of
  // passing unnoticed.
  int answer = kStop;
};

class FakeManual : public IManualService {
 public:
  explicit FakeManual(WizardEvents& e) : events(e) {}
  void SetManualService(const std::vector<std::string>& servers, const std::string&,
                        const std::string& distributor) override {
    // The number of servers is recorded instead of their addresses, which hold a port that changes
    // with each lab.
    events.Add("manual service " + std::to_string(servers.size()) + " " + distributor);
  }
  bool OpenManual(bool) override { return false; }
  WizardEvents& events;
};

// Every window of the controller, faked.
struct FakeWizardWindows {
  // Must stay the first member: the fakes below bind a reference to it when they are built. A copy
  // of this struct would still write into the original's list.
  WizardEvents events;
  FakeHost host{events};
  FakeNotices notices{events};
  FakeStartPage startPage{events};
  FakeOpenProject openProject{events};
  FakeProductSelection productSelection{events};
  FakeEditor editor{events};
  FakeChannelChooser chooser{events};
  FakeSend send{events};
  FakeBurn burn{events};
  FakeNewVersion newVersion{events};
  FakeManual manual{events};

  TWizardWindows Windows() {
    // The pointers are given by position and lead to members of this object, so it has to outlive
    // the controller and stay where it is.
    return {&host, &notices, &startPage,  &openProject, &productSelection, &editor, &chooser,
            &send, &burn,    &newVersion, &manual};
  }
};

}  // namespace shell
