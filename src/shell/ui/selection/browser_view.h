#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "shell/selection/catalogue_pages.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QTabWidget;

namespace foundation {
class TJvXPButton;
class TLinkedTranslator;
}  // namespace foundation

namespace shell {

class TFBrowser;
class TFrmProdOptions;

// The visible half of the catalogue browser: the strip of category buttons, a pager of
// sub-categories per category and a pager of products per sub-category, each product page
// with its options frame; below them the instruction, the customer-area button, "Anterior"
// and "Siguiente". Its decisions are TCataloguePages'.
class TFBrowserView : public QWidget {
  Q_OBJECT

 public:
  explicit TFBrowserView(TFBrowser& browser, QWidget* owner = nullptr);

  // Once each.
  void BuildCategoryButtons(const TCategoryList& categories);
  void BuildCategoryPages();
  void SelectCategory(const std::string& id);
  void SelectCategoryButton(int index);

  TAlbum* SelectedAlbum() const { return FPages.SelectedAlbum(); }
  const TTapaEx* SelectedExtraCover() const { return FPages.SelectedExtraCover(); }
  // The book flag of the shown product's sub-category.
  bool SelectedBook() const;
  // The shown frame shows its template's availability again.
  void ShowAvailability();
  TCataloguePages& Model() { return FPages; }
  TFrmProdOptions* ShownFrame() const;

  // The customer logged in on the splash (the wizard controller's flag).
  std::function<bool()> CustomerLoggedIn = [] { return false; };
  // The category captions in a language.
  std::function<std::string(const std::string& language, const std::string& id)> Translate;

  QLabel* LInstrucciones;
  foundation::TJvXPButton* JvXPButton1;
  foundation::TJvXPButton* btnback;
  foundation::TJvXPButton* btnnext;
  foundation::TLinkedTranslator* Texts;

 private:
  void MakePagers();
  void CategoryPagerChange(int pager, int page);
  void ProductPageChange(int index);
  void ShowProductFrames();
  void DropProductTabs(int pager);
  void CustomerAreaClick();
  static std::string LanguageCode();

  TFBrowser& FBrowser;
  TCataloguePages FPages;
  QScrollArea* FStrip;
  QWidget* FButtonBox;
  std::vector<QWidget*> FButtons;
  QStackedWidget* FCentre;
  std::vector<QTabWidget*> FPagerTabs;
  std::vector<std::vector<QTabWidget*>> FProductTabs;
};

}  // namespace shell
