#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/options/variant_options.h"
#include "foundation/settings/settings.h"
#include "shell/catalogue/album.h"
#include "shell/selection/tapa_ex.h"

namespace shell {

// What a product page needs besides its album.
struct TProductOptionsSetup {
  std::string BaseUrl;  // "http://" + host: the cover pictures
  std::string DistributorId;
  std::string ServiceUrl;  // the catalogue service: the extra covers
  // Fetches a product picture into the cache folder (the browser's FetchProductImage).
  std::function<void(const std::string& imageFileName)> FetchPicture;
  bool LocalMode = false;
  std::filesystem::path CacheFolder;
};

// The choice of one variant of a product through its seven dependent option lists (pages,
// covers, finish, colours, material, size, others), among the visible variants. Also the shown
// variant's price with VAT, the sections shown, the availability of the template and, for the
// professional distributor, the extra covers.
class TProductOptions {
 public:
  static constexpr int kKinds = editor::TVariantOptions::kKinds;
  // The sections in their order on the page: dimensions, then the seven kinds.
  static constexpr int kSections = 8;

  TProductOptions(TAlbum& album, TProductOptionsSetup setup);

  // The first filling: the lists from the pages on, and the variant they give.
  void Load();
  // The customer chose item index of a list.
  void Choose(int kind, int index);
  // The extra-cover list's choice (0: none).
  void ChooseExtraCover(int index);
  // The chosen extra cover's picture, fetched the first time; raises when it cannot be had.
  void FetchExtraCoverPicture();

  void RefillOptions(int kind);
  // Finds the variant of the chosen values; false (and nothing changed) when there is none.
  bool ShowVariant();

  const editor::TOptionList& List(int kind) const { return FOptions.List(kind); }
  // A list of one value shows as a label.
  bool ShowsLabel(int kind) const { return FOptions.ShowsLabel(kind); }
  bool SectionShown(int section) const { return FAlbum.VisibleKinds[section]; }
  bool ExtraCoversShown() const {
    return FSetup.DistributorId == foundation::kProfessionalDistributor;
  }

  TAlbum& Album() const { return FAlbum; }
  TSubAlbum* ChosenVariant() const { return FChosen; }
  const std::string& PriceText() const { return FPriceText; }
  // Width and height in centimetres, "0,00".
  std::string WidthText() const;
  std::string HeightText() const;
  bool TemplateAvailable() const;
  // The product picture in the cache, fetched first unless in local mode; empty when missing.
  std::filesystem::path PicturePath() const;

  // Empties the extra covers; for the professional distributor asks the service for them.
  // Returns the error text when the service failed.
  std::optional<std::string> LoadExtraCovers(
      const std::function<std::vector<TTapaEx>(const std::string& productId)>& fetch);
  const std::vector<TTapaEx>& ExtraCovers() const { return FExtraCovers; }
  int ExtraCoverIndex() const { return FExtraCoverIndex; }
  // The chosen extra cover; nullptr for none.
  const TTapaEx* SelectedExtraCover() const;
  // Fetches a cover's picture bytes (tests replace it).
  std::function<std::string(const std::string& baseUrl, int32_t id)> FetchCoverPicture;

 private:
  editor::TVariantOptions::TVariants VisibleVariants() const;
  TSubAlbum* FindVariant();

  TAlbum& FAlbum;
  TProductOptionsSetup FSetup;
  editor::TVariantOptions FOptions;
  TSubAlbum* FChosen = nullptr;
  std::string FPriceText;
  std::vector<TTapaEx> FExtraCovers;
  int FExtraCoverIndex = 0;
};

}  // namespace shell
