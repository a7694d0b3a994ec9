#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <string>

#include "shell/selection/product_selection.h"
#include "shell/wizard/product_selection_window.h"

namespace foundation {
class TFrameBarraSup;
class TLinkedTranslator;
}  // namespace foundation

namespace shell {

class TCatalogueSession;
class TFBrowserView;

// "Crear un nuevo álbum": the catalogue browser under the program's title bar. "Siguiente"
// asks for the manual or automatic composition of a book and downloads the chosen product's
// template, showing its progress; then the wizard controller takes the product. It also
// downloads the missing template of a project being opened. Closing it ends the program once
// a running download has stopped.
class TFormSelProds : public QWidget, public IProductSelectionWindow {
  Q_OBJECT

 public:
  explicit TFormSelProds(TCatalogueSession& catalogue);

  void ShowCatalog(const std::string& category, const TCategoryList& categories) override;
  void Hide() override { hide(); }
  bool DownloadTemplateFor(const std::string& productId, const std::string& productCode,
                           const std::string& fileName) override;
  std::filesystem::path TemplateFile() const override { return FSelection.TemplatePath(); }
  std::string ChosenProductId() const override;
  std::string ChosenProductCode() const override;
  // The distributor's e-mail address, empty when unknown.
  std::string GetDistributorMail() const;

  TFBrowserView& Browser() const { return *FBrowser1; }
  TProductSelection& Model() { return FSelection; }

  // Asked for the composition of a book: 0 manual, 1 automatic.
  std::function<int()> ChooseComposition;
  // Lets pending messages run while closing waits for a download (tests replace it).
  std::function<void()> ProcessMessages = [] { QCoreApplication::processEvents(); };

  foundation::TFrameBarraSup* FrameBarraSup1;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void NextClick();
  void CatalogLoaded(bool failed);
  void DownloadStarting();
  void DownloadProgress(int percent, bool& abort, const std::string& remaining, double speed);
  void DownloadEnded(TProductSelection::TDownloadEnd end);
  void ShowProgress(const QString& title);

  TCatalogueSession& FCatalogue;
  TFBrowserView* FBrowser1;
  foundation::TLinkedTranslator* FTexts;
  TProductSelection FSelection;
};

}  // namespace shell
