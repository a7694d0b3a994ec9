#pragma once

#include <QObject>
#include <memory>

#include "editor/window/composition_windows.h"

class QWidget;

namespace sources {
class TFrameExplorerImas2;
}

namespace editor {

class ApplicationFacadeHE;
class IAutoFillEditor;
class TFormAutoFill;
class TFormAutoFillOld;

// The composition wizards' Qt windows over the editor window, each made on its first use with
// the facade's progress window of that time. The editor waits hidden for the newer wizard, so
// closing that window while it runs asks IDS_41 and ends the program on Yes.
class TQtCompositionWindows : public QObject, public ICompositionWindows {
 public:
  static constexpr const char* kCloseQuestion = "¿Desea cerrar la aplicación?";  // IDS_41

  TQtCompositionWindows(IAutoFillEditor& editor, const ApplicationFacadeHE& facade, QWidget& window,
                        sources::TFrameExplorerImas2& explorer);
  ~TQtCompositionWindows() override;

  std::filesystem::path PickerFolder() const override;
  void RunWizard(const std::filesystem::path& folder, album::TDocument& document,
                 std::vector<TProductVariant> variants, TProductVariant chosen) override;
  // Where the wizard's folder tree was left.
  std::filesystem::path WizardFolder() const override;
  int RunOldWizard(const std::filesystem::path& folder, album::TDocument& document,
                   std::vector<int> pageCounts) override;
  void ExplorePhotos(const std::filesystem::path& folder) override;
  void FocusEditor() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  IAutoFillEditor& FEditor;
  const ApplicationFacadeHE& FFacade;
  QWidget& FWindow;
  sources::TFrameExplorerImas2& FExplorer;
  std::unique_ptr<TFormAutoFill> FWizard;
  std::unique_ptr<TFormAutoFillOld> FOldWizard;
};

}  // namespace editor
