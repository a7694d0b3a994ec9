/*
 * Turns a category list and an album list into a strip of buttons and pagers of sub-category
 * pages, then moves the choice among them. The buttons must be built before the pages, because a
 * page is placed in the pager of a button that already exists. A choice runs from button to pager
 * to sub-category to product through the indexes FChosen, Shown and ShownProduct; kNone at one
 * step ends the chain, and the getters then return nullptr. Albums are borrowed from the album
 * list, which must outlive the pages.
 */
#include "shell/selection/catalogue_pages.h"

#include <algorithm>

#include "platform/name_case.h"

namespace shell {

namespace {

// Albums of one category text, in order of first appearance.
struct TGroup {
  std::string Category, ProductType;
  std::vector<TAlbum*> Albums;
};

// The group's product type is that of its first album. Categories A, B, A give two groups: A with
// two albums, then B with one.
std::vector<TGroup> GroupByCategory(const TAlbumList& albums) {
  std::vector<TGroup> groups;
  for (const auto& album : albums) {
    auto group = std::ranges::find(groups, album->Category, &TGroup::Category);
    // The iterator is taken anew from insert, since growing the vector invalidates the one find
    // returned.
    if (group == groups.end())
      group = groups.insert(groups.end(), TGroup{album->Category, album->ProductType, {}});
    group->Albums.push_back(album.get());
  }
  return groups;
}

bool AllDiscontinued(const std::vector<TAlbum*>& albums) {
  return std::ranges::all_of(albums, [](const TAlbum* album) { return album->Discontinued; });
}

}  // namespace

void TCataloguePages::BuildCategoryButtons(const TCategoryList& categories, int stripWidth,
                                           int stripHeight) {
  // An empty category list leaves no buttons, so a later call may still build them, but not once
  // the pages are built.
  if (FPagesBuilt || !FButtons.empty()) return;
  for (const TCategoria& category : categories) {
    TButton button;
    button.Category = category;
    button.Caption = Translate(category.Name);
    button.Height = stripHeight - 2;
    // Buttons stand 155 apart from 1: the first three start at 1, 156 and 311.
    button.Left = static_cast<int>(FButtons.size()) * (kButtonWidth + kButtonGap) + 1;
    // Links get no pager, so pager and button indexes can differ: with a link in second place, the
    // third button has pager 1.
    if (!category.Link) {
      button.Pager = static_cast<int>(FPagers.size());
      FPagers.emplace_back();
    }
    FButtons.push_back(std::move(button));
  }
  // Three buttons end at 311 + 150 = 461, so a strip of 460 grows and one of 461 does not.
  FStripGrows = !FButtons.empty() && FButtons.back().Left + kButtonWidth > stripWidth;
}

// The stable sort keeps albums whose names differ only in case in their incoming order.
std::vector<TAlbum*> TCataloguePages::Ordered(std::vector<TAlbum*> albums, bool sortByName) {
  if (sortByName)
    std::ranges::stable_sort(albums, [](const TAlbum* a, const TAlbum* b) {
      return platform::CompareNameNoCase(a->Name, b->Name) < 0;
    });
  return albums;
}

void TCataloguePages::BuildCategoryPages(const TAlbumList& albums, bool sortByName,
                                         const std::function<std::string()>& nextServiceUrl) {
  if (FPagesBuilt) return;
  for (TGroup& group : GroupByCategory(albums)) {
    // The group's product type is matched with the category's id, not its translated caption. A
    // group without a button is skipped before it can take a service address.
    const auto button = std::ranges::find_if(FButtons, [&](const TButton& b) {
      return b.Pager != kNone && b.Category.Name == group.ProductType;
    });
    if (button == FButtons.end()) continue;
    TSubCategory page;
    page.Caption = group.Category;
    page.ServiceUrl = nextServiceUrl();
    page.Book = button->Category.Book;
    page.Albums = Ordered(std::move(group.Albums), sortByName);
    // Reads the page's albums because the group's own list has been moved from by now.
    page.TabVisible = !AllDiscontinued(page.Albums);
    FPagers[button->Pager].Pages.push_back(std::move(page));
  }
  FPagesBuilt = true;
  // A category chosen before the pages existed had nothing to show then, so its first sub-category
  // is shown now.
  if (TPager* pager = Chosen(); pager != nullptr && !pager->Pages.empty()) ShowSubCategory(0);
}

bool TCataloguePages::SelectCategory(const std::string& id) {
  const auto button =
      std::ranges::find(FButtons, id, [](const TButton& b) { return b.Category.Name; });
  if (button == FButtons.end()) return false;
  SelectCategoryButton(static_cast<int>(button - FButtons.begin()));
  return true;
}

// The index must be that of an existing button. Choosing a link still changes FChosen, after which
// no sub-category counts as shown.
TCataloguePages::TChoice TCataloguePages::SelectCategoryButton(int index) {
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i].Enabled = static_cast<int>(i) != index;
  FChosen = index;
  const TButton& button = FButtons[index];
  if (button.Pager == kNone) return TChoice::Link;
  TPager& pager = FPagers[button.Pager];
  // The first visit opens the first sub-category with a visible tab; later visits return to the
  // one left open. A pager without pages shows nothing, yet the result is still Shown.
  if (pager.Shown == kNone && !pager.Pages.empty()) {
    const auto visible = std::ranges::find(pager.Pages, true, &TSubCategory::TabVisible);
    // Shown stays kNone here, so the next click on this category searches again.
    if (visible == pager.Pages.end()) return TChoice::NoActiveProducts;
    ShowSubCategory(static_cast<int>(visible - pager.Pages.begin()));
  } else if (pager.Shown != kNone) {
    ShowPage(pager.Pages[pager.Shown]);
  }
  return TChoice::Shown;
}

void TCataloguePages::ShowSubCategory(int index) {
  TPager* pager = Chosen();
  if (pager == nullptr || index < 0 || index >= static_cast<int>(pager->Pages.size())) return;
  // The requested page is cleared too, so showing it again starts with new options. Only the
  // chosen pager is touched: other pagers keep their filled page.
  for (TSubCategory& page : pager->Pages) Clear(page);
  pager->Shown = index;
  TSubCategory& page = pager->Pages[index];
  Fill(page);
  ShowPage(page);
}

// Discontinued albums are left out, so a product index is not an index into Albums: with the
// second of three discontinued, product 1 is the third album.
void TCataloguePages::Fill(TSubCategory& page) {
  if (page.Filled) return;
  for (TAlbum* album : page.Albums)
    if (!album->Discontinued) page.Products.push_back({album, nullptr});
  if (page.Products.empty())
    page.TabVisible = false;
  else
    page.ShownProduct = 0;
  page.Filled = true;
}

// Destroys the options of each product, so pointers got from ShownOptions or SelectedExtraCover on
// this page are no longer valid.
void TCataloguePages::Clear(TSubCategory& page) {
  if (!page.Filled) return;
  page.Products.clear();
  page.ShownProduct = kNone;
  page.Filled = false;
}

void TCataloguePages::ShowPage(TSubCategory& page) {
  if (page.ShownProduct != kNone) ShowProduct(page.ShownProduct);
}

void TCataloguePages::ShowProduct(int index) {
  TSubCategory* page = Shown();
  if (page == nullptr || index < 0 || index >= static_cast<int>(page->Products.size())) return;
  page->ShownProduct = index;
  TProductPage& product = page->Products[index];
  const bool created = product.Options != nullptr;
  if (!created) {
    // Works on a copy so that this page's service address does not end up in the setup shared by
    // all pages.
    TProductOptionsSetup setup = Setup;
    setup.ServiceUrl = page->ServiceUrl;
    product.Options = std::make_unique<TProductOptions>(*product.Album, std::move(setup));
  }
  const std::string serviceUrl = page->ServiceUrl;
  // Must come before the variant is shown: it resets the extra cover, and the price is worked out
  // from that choice.
  const std::optional<std::string> error =
      product.Options->LoadExtraCovers([&](const std::string& productId) {
        return FetchExtraCovers ? FetchExtraCovers(serviceUrl, productId) : std::vector<TTapaEx>{};
      });
  // Existing options keep the customer's list choices and only refresh variant and price; new ones
  // still need their lists filled.
  if (created)
    product.Options->ShowVariant();  // the extra cover is back to none
  else
    product.Options->Load();
  // Reported last, when the page already has its variant and price, so a failed service does not
  // keep the product from showing.
  if (error && OnExtraCoversFailed) OnExtraCoversFailed(*error);
}

TCataloguePages::TPager* TCataloguePages::Chosen() {
  if (FChosen == kNone || FButtons[FChosen].Pager == kNone) return nullptr;
  return &FPagers[FButtons[FChosen].Pager];
}

const TCataloguePages::TPager* TCataloguePages::ChosenPager() const {
  // The cast only shares the lookup; Chosen changes nothing.
  return const_cast<TCataloguePages*>(this)->Chosen();
}

TCataloguePages::TSubCategory* TCataloguePages::Shown() {
  TPager* pager = Chosen();
  if (pager == nullptr || pager->Shown == kNone) return nullptr;
  return &pager->Pages[pager->Shown];
}

const TCataloguePages::TSubCategory* TCataloguePages::ShownSubCategory() const {
  return const_cast<TCataloguePages*>(this)->Shown();
}

TProductOptions* TCataloguePages::ShownOptions() const {
  const TSubCategory* page = ShownSubCategory();
  if (page == nullptr || page->ShownProduct == kNone) return nullptr;
  return page->Products[page->ShownProduct].Options.get();
}

TAlbum* TCataloguePages::SelectedAlbum() const {
  const TSubCategory* page = ShownSubCategory();
  if (page == nullptr || page->ShownProduct == kNone) return nullptr;
  return page->Products[page->ShownProduct].Album;
}

const TTapaEx* TCataloguePages::SelectedExtraCover() const {
  const TProductOptions* options = ShownOptions();
  return options ? options->SelectedExtraCover() : nullptr;
}

}  // namespace shell
