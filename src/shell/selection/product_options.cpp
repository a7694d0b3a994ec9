/*
 * Narrows a product's available variants to one through dependent option lists and keeps the
 * matching price text. Each choice follows the same path: store it, refill the lists from that
 * kind, then look up the variant and its price. The extra cover is chosen apart from the lists and
 * adds to the price. The album is held by reference and must outlive the object.
 */
#include "shell/selection/product_options.h"

#include <cstdio>

#include "editor/options/price_text.h"
#include "shell/catalogue/product_image.h"
#include "shell/selection/extra_covers.h"

namespace shell {

namespace {

// Two decimals with a comma: 12.5 gives "12,50".
std::string Centimetres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  std::string shown = text;
  for (char& c : shown)
    if (c == '.') c = ',';
  return shown;
}

}  // namespace

TProductOptions::TProductOptions(TAlbum& album, TProductOptionsSetup setup)
    : FetchCoverPicture(TExtraCovers::FetchPicture), FAlbum(album), FSetup(std::move(setup)) {}

editor::TVariantOptions::TVariants TProductOptions::VisibleVariants() const {
  editor::TVariantOptions::TVariants visible;
  for (const foundation::TSubAlbum* variant : FAlbum.VariantList())
    if (variant->Available) visible.push_back(variant);
  return visible;
}

void TProductOptions::Load() {
  RefillOptions(foundation::okPages);
  ShowVariant();
}

void TProductOptions::Choose(int kind, int index) {
  FOptions.List(kind).Choose(index);
  RefillOptions(kind);
  ShowVariant();
}

void TProductOptions::ChooseExtraCover(int index) {
  // 0 means none and n the n-th cover, so with three covers 0 to 3 are valid, while -1 or 4 falls
  // back to 0.
  FExtraCoverIndex = index >= 0 && index <= static_cast<int>(FExtraCovers.size()) ? index : 0;
  RefillOptions(foundation::okCover);
  ShowVariant();
}

void TProductOptions::FetchExtraCoverPicture() {
  if (FExtraCoverIndex == 0) return;
  TTapaEx& option = FExtraCovers[FExtraCoverIndex - 1];
  // If the fetch raises, the picture stays empty and the next call tries again.
  if (option.Picture.empty()) option.Picture = FetchCoverPicture(FSetup.BaseUrl, option.Id);
}

void TProductOptions::RefillOptions(int kind) {
  const editor::TVariantOptions::TVariants visible = VisibleVariants();
  FOptions.Refill(kind, visible, visible);
}

// The lists work with the base type, so the result is matched by address to the album's own
// variant. No match gives nullptr.
TSubAlbum* TProductOptions::FindVariant() {
  const foundation::TSubAlbum* found = FOptions.Find(VisibleVariants(), true);
  for (const auto& variant : FAlbum.Variants)
    if (variant.get() == found) return variant.get();
  return nullptr;
}

bool TProductOptions::ShowVariant() {
  TSubAlbum* variant = FindVariant();
  // The earlier variant and price text stay in place.
  if (variant == nullptr) return false;
  FChosen = variant;
  // The album records the choice as well, because the selection step reads it from there.
  FAlbum.ChosenVariant = variant;
  const TTapaEx* extra = SelectedExtraCover();
  FPriceText =
      editor::TPriceText::Text(variant->Price, extra ? extra->Price : 0, variant->VatPercent);
  return true;
}

std::string TProductOptions::WidthText() const { return Centimetres(FAlbum.Width); }

std::string TProductOptions::HeightText() const { return Centimetres(FAlbum.Height); }

bool TProductOptions::TemplateAvailable() const {
  try {
    return FAlbum.TemplateExists({});
  } catch (const std::exception&) {
    return false;  // a name that would leave the templates folder is never there
  }
}

std::filesystem::path TProductOptions::PicturePath() const {
  std::error_code error;
  try {
    const std::filesystem::path picture =
        TProductImage::Path(FSetup.CacheFolder, FAlbum.ImageFileName);
    // The error-code overload makes a file-system error count as a missing picture instead of
    // raising.
    if (std::filesystem::exists(picture, error)) return picture;
    if (FSetup.LocalMode || !FSetup.FetchPicture) return {};
    FSetup.FetchPicture(FAlbum.ImageFileName);
    // The fetch returns no result, so the file's presence is what tells whether it worked.
    return std::filesystem::exists(picture, error) ? picture : std::filesystem::path();
  } catch (const std::exception&) {
    return {};  // an unsafe picture name shows no picture
  }
}

std::optional<std::string> TProductOptions::LoadExtraCovers(
    const std::function<std::vector<TTapaEx>(const std::string& productId)>& fetch) {
  // Cleared before anything can fail, so an error or another distributor leaves no covers and the
  // choice at none.
  FExtraCovers.clear();
  FExtraCoverIndex = 0;
  if (!ExtraCoversShown()) return std::nullopt;
  try {
    FExtraCovers = fetch(FAlbum.ProductId);
  } catch (const std::exception& error) {
    return error.what();
  }
  return std::nullopt;
}

const TTapaEx* TProductOptions::SelectedExtraCover() const {
  // Points into FExtraCovers, so it is valid only until the covers are loaded again.
  return FExtraCoverIndex > 0 ? &FExtraCovers[FExtraCoverIndex - 1] : nullptr;
}

}  // namespace shell
