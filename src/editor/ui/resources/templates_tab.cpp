/*
 * Puts the templates panel's view on a tab page and ties it to the album that is open. The
 * constructor joins model and view and gives the two host panels their layouts. Bind then supplies
 * template, browsers and document, and Release clears them; the remaining methods pass straight
 * through to the view.
 */
#include "editor/ui/resources/templates_tab.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/facade/application_facade_he.h"
#include "editor/ui/resources/templates_panel_view.h"
#include "persist/persist_manager.h"
#include "sources/drag/drag_object_classes.h"

namespace editor {

namespace {

void GiveLayout(QWidget& host) {
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
}

}  // namespace

TTemplatesTab::TTemplatesTab(QWidget& tab, ApplicationFacadeHE& facade)
    : FFacade(facade), FModel(FMessages, persist::TPersistManager::GetInstance()) {
  FModel.UserViewerClass = sources::DragObjectClassByName("TDOPageTemplate");
  FView = new TTemplatesPanelView(FModel, &tab);
  // The tab page must already have a layout, since the view is added to it here.
  tab.layout()->addWidget(FView);
  GiveLayout(FView->contPlant());
  GiveLayout(FView->contmyplant());
}

// The view reaches the panel model, which goes with this object.
TTemplatesTab::~TTemplatesTab() { delete FView; }

QWidget& TTemplatesTab::PredefinedHost() const { return FView->contPlant(); }

QWidget& TTemplatesTab::UserHost() const { return FView->contmyplant(); }

void TTemplatesTab::Bind(album::TDocument& document, sources::TFrameEntradaSingle* predefined,
                         sources::TFrameEntradaSingle* mine) {
  // The model is filled before the view receives the document, so the view finds template and
  // browsers in place.
  FModel.SetTemplate(FFacade.GetTemplatePackage());
  FModel.SetBrowsers(predefined, mine);
  FView->SetDocument(&document);
}

void TTemplatesTab::Release() {
  FView->SetDocument(nullptr);
  FModel.SetTemplate(nullptr);
  FModel.SetBrowsers(nullptr, nullptr);
}

void TTemplatesTab::PagesChanged() { FView->PagesChanged(); }

void TTemplatesTab::ChoosePredefined() { FView->ShowPredefined(); }

}  // namespace editor
