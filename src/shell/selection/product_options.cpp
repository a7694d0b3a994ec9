#include "shell/selection/product_options.h"

#include <cstdio>

#include "foundation/util/utils.h"
#include "platform/number_text.h"
#include "shell/catalogue/product_image.h"
#include "shell/selection/extra_covers.h"
#include "shell/selection/price_text.h"

namespace shell {

namespace {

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

std::vector<const foundation::TSubAlbum*> TProductOptions::VisibleVariants() const {
  std::vector<const foundation::TSubAlbum*> visible;
  for (const foundation::TSubAlbum* variant : FAlbum.VariantList())
    if (variant->Available) visible.push_back(variant);
  return visible;
}

void TProductOptions::Load() {
  RefillOptions(foundation::okPages);
  ShowVariant();
}

void TProductOptions::Choose(int kind, int index) {
  FLists[kind].Choose(index);
  RefillOptions(kind);
  ShowVariant();
}

void TProductOptions::ChooseExtraCover(int index) {
  FExtraCoverIndex = index >= 0 && index <= static_cast<int>(FExtraCovers.size()) ? index : 0;
  RefillOptions(foundation::okCover);
  ShowVariant();
}

void TProductOptions::FetchExtraCoverPicture() {
  if (FExtraCoverIndex == 0) return;
  TTapaEx& option = FExtraCovers[FExtraCoverIndex - 1];
  if (option.Picture.empty()) option.Picture = FetchCoverPicture(FSetup.BaseUrl, option.Id);
}

void TProductOptions::RefillOptions(int kind) {
  std::array<std::string, kKinds> remembered;
  for (int k = 0; k < kKinds; ++k) {
    if (!FLists[k].IsChosen() && !FLists[k].Empty()) FLists[k].Choose(0);
    remembered[k] = FLists[k].ChosenText();
  }
  for (int k = 0; k < kKinds; ++k)
    if (k != kind) FLists[k].Clear();
  const std::vector<const foundation::TSubAlbum*> visible = VisibleVariants();
  for (const foundation::TSubAlbum* variant : visible)
    FLists[kind].AddOnce(foundation::TUtils::ValueOfKind(*variant, kind));
  if (!FLists[kind].IsChosen() && !FLists[kind].Empty()) {
    FLists[kind].Choose(0);
    remembered[kind] = FLists[kind].ChosenText();
  }
  // Each list in turn, from the changed one round to itself, takes the values that fit the
  // choices fixed before it.
  std::vector<foundation::SelectedOption> fixed;
  for (int step = 0; step < kKinds; ++step) {
    const int t = (kind + step) % kKinds;
    const int next = (t + 1) % kKinds;
    std::vector<foundation::TV> values;
    foundation::TUtils::ListOptionValues(visible, static_cast<uint8_t>(t), remembered[t],
                                         static_cast<uint8_t>(next), fixed, values, true);
    FLists[next].Merge(values);
    remembered[next] = FLists[next].ChoosePreferring(remembered[next]);
    fixed.push_back({static_cast<uint8_t>(t), remembered[t]});
  }
}

std::array<std::string, TProductOptions::kKinds> TProductOptions::ChosenTexts() {
  std::array<std::string, kKinds> values;
  for (int k = 0; k < kKinds; ++k) {
    if (FLists[k].Empty()) {
      values[k] = k == foundation::okPages ? "0" : "";
      continue;
    }
    if (!FLists[k].IsChosen()) FLists[k].Choose(0);
    values[k] = FLists[k].ChosenText();
  }
  return values;
}

TSubAlbum* TProductOptions::FindVariant(const std::array<std::string, kKinds>& values) const {
  const foundation::TSubAlbum* found = foundation::TUtils::FindSubAlbum(
      VisibleVariants(), values[foundation::okCover], values[foundation::okFinish],
      platform::ParseIntDef(values[foundation::okPages], 0), values[foundation::okColour],
      values[foundation::okMaterial], values[foundation::okSize], values[foundation::okOthers],
      true);
  for (const auto& variant : FAlbum.Variants)
    if (variant.get() == found) return variant.get();
  return nullptr;
}

bool TProductOptions::ShowVariant() {
  TSubAlbum* variant = FindVariant(ChosenTexts());
  if (variant == nullptr) return false;
  FChosen = variant;
  FAlbum.ChosenVariant = variant;
  const TTapaEx* extra = SelectedExtraCover();
  FPriceText = TPriceText::Text(variant->Price, extra ? extra->Price : 0, variant->VatPercent);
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
    if (std::filesystem::exists(picture, error)) return picture;
    if (FSetup.LocalMode || !FSetup.FetchPicture) return {};
    FSetup.FetchPicture(FAlbum.ImageFileName);
    return std::filesystem::exists(picture, error) ? picture : std::filesystem::path();
  } catch (const std::exception&) {
    return {};  // an unsafe picture name shows no picture
  }
}

std::optional<std::string> TProductOptions::LoadExtraCovers(
    const std::function<std::vector<TTapaEx>(const std::string& productId)>& fetch) {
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
  return FExtraCoverIndex > 0 ? &FExtraCovers[FExtraCoverIndex - 1] : nullptr;
}

}  // namespace shell
