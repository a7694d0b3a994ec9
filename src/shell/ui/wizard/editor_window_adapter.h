#pragma once

#include <memory>

#include "shell/wizard/editor_window.h"

class QWidget;

namespace editor {
class TFormDocHE2;
class TQtFacadeDialogs;
class TQtProgressView;
}  // namespace editor

namespace shell {

class TQtPurchaseConfirmation;

// The album editor's window as the wizard controller drives it: the controller's load request,
// the product and the exit notification reach the editor window TFormDocHE2, which reaches the
// order's purchase confirmation through the shell, and a cancelled automatic composition the
// product selection window again.
class TEditorWindowAdapter : public IEditorWindow {
 public:
  TEditorWindowAdapter();
  ~TEditorWindowAdapter() override;
  TEditorWindowAdapter(const TEditorWindowAdapter&) = delete;
  TEditorWindowAdapter& operator=(const TEditorWindowAdapter&) = delete;

  void SetResourceUrls(const TResourceUrls& urls) override;
  void SetResourceTabs(const TDistributorSwitches& switches) override;
  void SetProduct(const TAlbum& album, const TSubAlbum& variant) override;
  std::string ChosenProductId() const override;
  std::string ChosenProductCode() const override;
  void SetProject(const std::filesystem::path& file, const std::string& productId,
                  const std::string& productCode, TEditorOpenMode mode) override;
  TEditorOpenMode OpenMode() const override;
  void OpenProject(bool batchMode, const std::filesystem::path& templatesDir) override;
  bool ProjectFileExists(const std::filesystem::path& templatesDir,
                         const std::filesystem::path& file, bool batchMode) override;
  void BringToFront() override;
  void Hide() override;
  void CloseDocument() override;
  std::filesystem::path CurrentProjectFile() const override;
  bool CopiedFirst() const override;
  void WritePdf(const std::filesystem::path& file) override;

  // The editor window, made the first time it is needed: its panels take longer to build than
  // the rest of the program's start.
  editor::TFormDocHE2& Window() const;
  // The window a cancelled automatic composition shows again.
  void SetProductSelection(QWidget& window) { FProductSelection = &window; }

 private:
  std::unique_ptr<editor::TQtProgressView> FProgress;
  std::unique_ptr<editor::TQtFacadeDialogs> FDialogs;
  std::unique_ptr<TQtPurchaseConfirmation> FConfirmation;
  std::unique_ptr<editor::TFormDocHE2> MakeWindow() const;

  mutable std::unique_ptr<editor::TFormDocHE2> FWindow;
  QWidget* FProductSelection = nullptr;
};

}  // namespace shell
