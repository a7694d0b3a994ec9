#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/util/util.h"
#include "shell/projects/project_shortcuts.h"
#include "shell/wizard/open_project_window.h"

class QLabel;
class QPushButton;

namespace foundation {
class TMRU;
}
namespace persist {
class TPersistManager;
}

namespace shell {

class TFrameOpenDocXML;

// Where the open-project window finds its folders and services.
struct TOpenProjectSetup {
  std::filesystem::path ExecutableDir;
  TShortcutFolders Folders;
  std::string ApplicationName;
  std::filesystem::path MountTable = "/proc/self/mounts";
};

// "Abrir un proyecto guardado": the window in which the customer picks a saved project. The
// wizard controller opens it through OnChoice; the window tells of conversions, deletes,
// compacts and repairs stores (Ctrl+R in the file list) and restores the previous save of a
// store that failed to open. Closing it ends the program.
class TFormOpenAlb : public QWidget, public IOpenProjectWindow {
  Q_OBJECT

 public:
  TFormOpenAlb(TOpenProjectSetup setup, persist::TPersistManager& manager, foundation::TMRU& mru);

  void ShowAndRaise() override;
  void Hide() override { hide(); }
  void SetEnabled(bool enabled) override { setEnabled(enabled); }
  void SelectFile(const std::filesystem::path& file) override;
  TSelectedProject Selected() const override;

  void btnNextClick();
  void btnBackClick();
  void BDeleteClick();
  void CompactarReparar2Click();
  void JvXPButton1Click();

  // Whether the customer logged in at start-up; the customer area then gets the login.
  std::function<bool()> CustomerLoggedIn = [] { return false; };
  // Opens an address in the desktop browser; tests replace it.
  std::function<void(const std::string& url)> OpenUrl = foundation::TUtil::OpenInInternetExplorer;

  TFrameOpenDocXML* FrameOpenDocXML1;
  QPushButton* btnNext;
  QPushButton* btnBack;
  QPushButton* BDelete;
  QPushButton* JvXPButton1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillDriveList();
  void ShowDeleteForSelection();
  void OfferRestore(const std::filesystem::path& file);
  void Repair(const std::filesystem::path& file);
  bool SelectedFileExists() const;

  TOpenProjectSetup FSetup;
  foundation::TMRU& FMru;
  QLabel* FPageCaption;
  QLabel* FHint;
};

}  // namespace shell
