#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/startup/start_up_plan.h"

class QWidget;

namespace foundation {
class TLocalInstanceChannel;
}

namespace shell {

class TCatalogueSession;
class TEditorWindowAdapter;
struct TOpenProjectSetup;
class TFormSelProds;
class TFrmNewOpen;
class TOpenProjectWindowOnDemand;
class TBurnWindowAdapter;
class TChannelChooserAdapter;
class TQtManualService;
class TQtShellHost;
class TQtShellNotices;
class TSendWindowAdapter;
class TSplash;
class TWizardController;

// The program's start: one copy per user (a second one asks the first to come to the front and
// ends), the screen check, the windows made at start, the way in by edition and distributor.
// The caller then runs the event loop; this object lives as long as it runs.
class TProgramStart {
 public:
  // Starts reading the splash's picture, which Run() shows first.
  explicit TProgramStart(std::vector<std::string> arguments);
  ~TProgramStart();
  TProgramStart(const TProgramStart&) = delete;
  TProgramStart& operator=(const TProgramStart&) = delete;

  // Raises with ":" + the message when the way in fails.
  void Run();
  bool SecondCopy() const { return FSecondCopy; }
  TSplash& Splash() { return *FSplash; }

 private:
  void CheckScreen();
  void RaiseFirstCopy();
  void ListenForOtherCopies();
  void BuildController();
  void EnterTheWayIn(const TStartUpPlan& plan);
  // The open-project window's folders; the projects folder is made at start.
  static TOpenProjectSetup OpenProjectSetup();

  std::vector<std::string> FArguments;
  bool FSecondCopy = false;
  std::unique_ptr<foundation::TLocalInstanceChannel> FChannel;
  std::unique_ptr<TSplash> FSplash;
  std::unique_ptr<TCatalogueSession> FCatalogue;
  std::unique_ptr<TQtShellHost> FHost;
  std::unique_ptr<TQtShellNotices> FNotices;
  std::unique_ptr<TQtManualService> FManual;
  std::unique_ptr<TFrmNewOpen> FStartPage;
  std::unique_ptr<TEditorWindowAdapter> FEditor;
  std::unique_ptr<TChannelChooserAdapter> FChannelChooser;
  std::unique_ptr<TSendWindowAdapter> FSend;
  std::unique_ptr<TBurnWindowAdapter> FBurn;
  std::unique_ptr<TFormSelProds> FSelProds;
  std::unique_ptr<TOpenProjectWindowOnDemand> FOpenProject;
  std::unique_ptr<TWizardController> FController;
};

}  // namespace shell
