#pragma once

#include <functional>
#include <string>

#include "editor/options/product_options_panel.h"
#include "editor/ui/window/busy_window_progress.h"
#include "editor/ui/window/qt_editor_messages.h"
#include "editor/window/facade_progress.h"

class QWidget;

namespace album {
class TDocument;
}

namespace editor {

class ApplicationFacadeHE;
class TProductOptionsView;

// The tab "Opciones del producto": the product options panel over the facade's product
// selection, bound to each album the window opens.
class TOptionsTab {
 public:
  TOptionsTab(QWidget& tab, ApplicationFacadeHE& facade);
  ~TOptionsTab();
  TOptionsTab(const TOptionsTab&) = delete;
  TOptionsTab& operator=(const TOptionsTab&) = delete;

  // The chosen variant's options; a saved project lists every variant's values.
  void Bind(album::TDocument& document, bool savedProject, const std::string& projectName);
  void Release();

  TProductOptionsPanel& Model() { return FModel; }
  // A variant switch retitles the window: the display name and the product text.
  std::function<void(const std::string& name, const std::string& product)> OnTitle;

 private:
  TProductSelection& FProduct;
  TQtEditorMessages FMessages;
  TFacadeProgress FProgress;
  TBusyWindowProgress FBusyProgress;
  TProductOptionsPanel FModel;
  TProductOptionsView* FView;
};

}  // namespace editor
