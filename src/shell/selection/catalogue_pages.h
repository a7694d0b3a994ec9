#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/catalogue/catalog_builder.h"
#include "shell/selection/product_options.h"
#include "shell/wizard/categoria.h"

namespace shell {

// The catalogue browser's pages: a strip of category buttons, for each category (not a link) a
// pager of sub-categories, each a pager of products whose page holds the product's options.
// Only the shown sub-category holds product pages; a product's options are made the first
// time its page shows.
class TCataloguePages {
 public:
  static constexpr int kButtonWidth = 150;
  static constexpr int kButtonGap = 5;
  static constexpr int kStripGrowth = 20;
  static constexpr int kNone = -1;

  struct TButton {
    TCategoria Category;
    std::string Caption;
    int Left = 0, Top = 1, Width = kButtonWidth, Height = 0;
    bool Enabled = true;
    int Pager = kNone;  // none for a link
  };
  struct TProductPage {
    TAlbum* Album = nullptr;
    std::unique_ptr<TProductOptions> Options;
  };
  struct TSubCategory {
    std::string Caption;
    std::vector<TAlbum*> Albums;
    bool TabVisible = true;
    bool Filled = false;
    bool Book = false;
    std::string ServiceUrl;
    std::vector<TProductPage> Products;
    int ShownProduct = kNone;
  };
  struct TPager {
    std::vector<TSubCategory> Pages;
    int Shown = kNone;
  };
  // What choosing a category button led to.
  enum class TChoice { Shown, NoActiveProducts, Link };

  // The product pages' setup (its service address is each sub-category's own).
  TProductOptionsSetup Setup;
  // The extra covers of a product from the service at an address.
  std::function<std::vector<TTapaEx>(const std::string& serviceUrl, const std::string& productId)>
      FetchExtraCovers;
  // The category caption in the user's language (the id itself when untranslated).
  std::function<std::string(const std::string& id)> Translate = [](const std::string& id) {
    return id;
  };
  // The extra covers could not be had: the error text.
  std::function<void(const std::string& error)> OnExtraCoversFailed;

  // Once; stripWidth and stripHeight: the button strip's room.
  void BuildCategoryButtons(const TCategoryList& categories, int stripWidth, int stripHeight);
  // Once; each sub-category takes the next service address.
  void BuildCategoryPages(const TAlbumList& albums, bool sortByName,
                          const std::function<std::string()>& nextServiceUrl);
  bool ButtonsBuilt() const { return !FButtons.empty(); }
  bool PagesBuilt() const { return FPagesBuilt; }
  // The strip grows when the last button reaches past its width.
  bool StripGrows() const { return FStripGrows; }

  // Chooses the button whose category id is id; false when none has it.
  bool SelectCategory(const std::string& id);
  TChoice SelectCategoryButton(int button);
  // The chosen category pager shows its page (a sub-category): the other sub-categories drop
  // their product pages and this one is filled.
  void ShowSubCategory(int page);
  // The shown sub-category shows a product page.
  void ShowProduct(int index);

  const std::vector<TButton>& Buttons() const { return FButtons; }
  const std::vector<TPager>& Pagers() const { return FPagers; }
  int ChosenButton() const { return FChosen; }
  const TPager* ChosenPager() const;
  const TSubCategory* ShownSubCategory() const;
  TProductOptions* ShownOptions() const;
  TAlbum* SelectedAlbum() const;
  const TTapaEx* SelectedExtraCover() const;

  // The albums in shown order: by name without regard to case when sorting.
  static std::vector<TAlbum*> Ordered(std::vector<TAlbum*> albums, bool sortByName);

 private:
  TPager* Chosen();
  TSubCategory* Shown();
  void Fill(TSubCategory& page);
  static void Clear(TSubCategory& page);
  void ShowPage(TSubCategory& page);

  std::vector<TButton> FButtons;
  std::vector<TPager> FPagers;
  int FChosen = kNone;
  bool FPagesBuilt = false;
  bool FStripGrows = false;
};

}  // namespace shell
