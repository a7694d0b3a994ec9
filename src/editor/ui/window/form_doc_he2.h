#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/window/editor_window_model.h"
#include "editor/window/editor_window_view.h"

class QAbstractScrollArea;
class QAction;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace editor {

class TEditorViewControls;
class TExplorerDock;
class TWheelRouter;
class TPageListView;
class TResourceTabsPanel;
class TQtCompositionWindows;
class TQtDocumentHost;
class TQtEditorPrompts;

// The album editor's main window: the resource tabs on the left with the page list, the page
// editing area in the centre and the property editor's panel "Edición" on the right; the file
// and order commands in the menu and the toolbar. Its decisions are the model's; the panels
// built elsewhere come in through HostResourceTab, EditionPanel and NavigationPanel.
class TFormDocHE2 : public QMainWindow, public IEditorWindowView {
  Q_OBJECT

 public:
  // How much of the project name the title measures at most.
  static constexpr int kTitleMeasured = 300;

  // arguments: the program's command-line arguments after its name ("/FACEBOOK" first offers
  // the web photo tabs).
  explicit TFormDocHE2(ApplicationFacadeHE& facade,
                       const std::vector<std::string>& arguments = ProgramArguments());
  static std::vector<std::string> ProgramArguments();
  ~TFormDocHE2() override;

  TEditorWindowModel& Model() { return *FModel; }
  // A resource panel built elsewhere, as a tab of the left pager.
  void HostResourceTab(const QString& name, QWidget* panel);
  QWidget* EditionPanel() const { return FEdition; }
  TResourceTabsPanel& ResourceTabs() { return *FResourceTabs; }
  // Drops the tabs of the collection kinds the product lacks.
  void SetResourceTabs(bool cliparts, bool frames, bool masks, bool shapes);
  // The page navigation bar's place under the editing area.
  QWidget* NavigationPanel() const { return FNavigation; }
  // "Guia del usuario": the caller opens the manual.
  std::function<void()> OnUserGuide;
  // "Ir" in "Area de cliente": the caller opens the customer area without the customer's login.
  std::function<void()> OnCustomerArea;

  // IEditorWindowView
  void SetWindowEnabled(bool enabled) override { setEnabled(enabled); }
  bool WindowEnabled() const override { return isEnabled(); }
  // The album needs the whole screen.
  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void SetTitle(const std::string& name, const std::string& productText) override;
  void SetSaveButtonVisible(bool visible) override;
  void SetPageNavigationVisible(bool visible) override;
  void SetBookCommandsVisible(bool visible) override;
  bool PreviewAvailable() const override;
  void ShowPreview() override;
  IDocumentHost& DocumentHost() override;
  std::optional<std::filesystem::path> ChooseSaveFile(const std::filesystem::path& folder,
                                                      const std::string& defaultName,
                                                      const std::string& extension) override;
  void ProcessMessages() override;
  bool Busy() const override;
  bool ReminderChecked() const override;
  bool ApplicationActive() const override;
  ISaveAlert& SaveAlert() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void BuildToolbar();
  void BuildPanels();
  void HostPropertyEditor();
  QAction* MenuAction(QMenu* menu, const char* name, const QString& text);
  QPushButton* ToolButton(const char* name, const QString& text);
  // The browsers the wheel scrolls, in the order they are tried.
  std::vector<QAbstractScrollArea*> WheelBrowsers() const;
  // Runs a command of the window; what it raises is reported, not passed to Qt.
  void Command(const char* where, const std::function<void()>& command);

  std::unique_ptr<TQtEditorPrompts> FPrompts;
  QTabWidget* FResources = nullptr;
  TPageListView* FPageList = nullptr;
  QWidget* FDocumentPanel = nullptr;
  QWidget* FEdition = nullptr;
  QWidget* FNavigation = nullptr;
  QToolBar* FToolbar = nullptr;
  QPushButton* FSaveButton = nullptr;
  QPushButton* FPreviewButton = nullptr;
  QAction* FReminderItem = nullptr;
  std::unique_ptr<TQtDocumentHost> FHost;
  std::unique_ptr<TResourceTabsPanel> FResourceTabs;
  std::unique_ptr<TEditorWindowModel> FModel;
  std::unique_ptr<TQtCompositionWindows> FCompositionWindows;
  TEditorViewControls* FView = nullptr;
  QWidget* FPhotos = nullptr;
  QPushButton* FMaximize = nullptr;
  std::unique_ptr<TExplorerDock> FExplorerDock;
};

}  // namespace editor
