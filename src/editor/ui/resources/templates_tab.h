#pragma once

#include "editor/templates/templates_panel.h"
#include "editor/ui/window/qt_editor_messages.h"

class QWidget;

namespace album {
class TDocument;
}

namespace sources {
class TFrameEntradaSingle;
}

namespace editor {

class ApplicationFacadeHE;
class TTemplatesPanelView;

// The tab "Plantillas": the templates panel over the facade's two template browsers, bound to
// each album the window opens.
class TTemplatesTab {
 public:
  TTemplatesTab(QWidget& tab, ApplicationFacadeHE& facade);
  ~TTemplatesTab();
  TTemplatesTab(const TTemplatesTab&) = delete;
  TTemplatesTab& operator=(const TTemplatesTab&) = delete;

  // The panels the predefined and the user's browsers show in.
  QWidget& PredefinedHost() const;
  QWidget& UserHost() const;

  // An album opened: the template, both browsers and the filters of its template.
  void Bind(album::TDocument& document, sources::TFrameEntradaSingle* predefined,
            sources::TFrameEntradaSingle* mine);
  void Release();
  // The current page or the pages changed: the type list follows the page.
  void PagesChanged();
  // Back to "Predefinidas" when "Mis plantillas" is chosen.
  void ChoosePredefined();

  TTemplatesPanel& Model() { return FModel; }
  TTemplatesPanelView& View() { return *FView; }

 private:
  ApplicationFacadeHE& FFacade;
  TQtEditorMessages FMessages;
  TTemplatesPanel FModel;
  TTemplatesPanelView* FView;
};

}  // namespace editor
