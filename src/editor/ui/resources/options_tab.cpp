#include "editor/ui/resources/options_tab.h"

#include <QLayout>
#include <QWidget>

#include "editor/facade/application_facade_he.h"
#include "editor/ui/resources/product_options_view.h"

namespace editor {

TOptionsTab::TOptionsTab(QWidget& tab, ApplicationFacadeHE& facade)
    : FProduct(facade.GetProduct()),
      FProgress(facade),
      FBusyProgress(FProgress, tab),
      FModel(FProduct, FMessages, FBusyProgress) {
  FView = new TProductOptionsView(FModel, &tab);
  tab.layout()->addWidget(FView);
  FView->setEnabled(false);
  FModel.OnTitle = [this](const std::string& name, const std::string& product) {
    if (OnTitle) OnTitle(name, product);
  };
}

// The view reaches the panel model, which goes with this object.
TOptionsTab::~TOptionsTab() { delete FView; }

void TOptionsTab::Bind(album::TDocument& document, bool savedProject,
                       const std::string& projectName) {
  // A product without variants has no options to offer.
  if (FProduct.Variants.empty()) return;
  FModel.ProjectName = projectName;
  FView->setEnabled(true);
  FView->Bind(&document, savedProject);
}

void TOptionsTab::Release() {
  FModel.Unbind();
  FView->setEnabled(false);
}

}  // namespace editor
