/*
 * Builds the batch mode's albums from template packages on disk. Load walks the category folders
 * in sorted order and opens each package as a zip; its prodInfo.txt fills the album, its picture
 * goes to the cache, and its option lists are multiplied out into variants. The album's fields are
 * filled before the other two steps, which read them. A package that throws is dropped alone, and
 * the rest still load.
 */
#include "shell/catalogue/package_catalog.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "foundation/lang/locale_numbers.h"
#include "packages/zip_archive.h"
#include "platform/file_ops.h"
#include "platform/ini_file.h"
#include "platform/name_case.h"
#include "platform/safe_file.h"
#include "shell/catalogue/product_image.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

// The option lists in the order their loops nest, outermost first.
enum TList { lPages, lCovers, lFinish, lMaterial, lSize, lColours, lOthers, lCount };
// Indexed by TList, so both must keep the same order. That order also decides which number, and so
// which price, a combination gets.
constexpr std::array<const char*, lCount> kListKeys = {
    "PAGS", "TAPAS", "ACABADOS", "MATERIALES", "TALLAS", "COLORES", "OTROS"};

// Splits at "@": "A@B" gives "A" and "B". An empty text gives a single " ", so each list has at
// least one entry and the loop in AddVariants can index it and still makes a variant.
std::vector<std::string> Entries(const std::string& value) {
  if (value.empty()) return {" "};
  std::vector<std::string> entries;
  size_t start = 0;
  for (size_t at; (at = value.find('@', start)) != std::string::npos; start = at + 1)
    entries.push_back(value.substr(start, at - start));
  entries.push_back(value.substr(start));
  return entries;
}

bool IsBlankEntry(const std::string& entry) { return entry == " "; }

// Skips leading spaces and reads the digits that follow: " 24 p" gives 24. A blank entry, one
// without a leading number or one too large for the type gives the fallback, as from_chars leaves
// its target alone on failure.
int32_t PagesOf(const std::string& entry, int32_t fallback) {
  const size_t first = entry.find_first_not_of(' ');
  if (first == std::string::npos) return fallback;
  int32_t pages = fallback;
  std::from_chars(entry.data() + first, entry.data() + entry.size(), pages);
  return pages;
}

// The extension is compared in lower case, so "A.NVT2" counts too. A file whose type cannot be
// read is no package.
bool IsPackage(const fs::directory_entry& entry) {
  std::error_code error;
  std::string extension = entry.path().extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return entry.is_regular_file(error) && extension == ".nvt2";
}

// A file removed when it goes out of scope, also when what fills it fails.
struct TScratchFile {
  fs::path Path;
  ~TScratchFile() { platform::FileOps().Remove(Path); }
};

// prodInfo.txt read through a private copy, as the INI reader works on files.
struct TProductInfo {
  // Copy is declared before Ini, so it is destroyed after it: the reader goes first, then the
  // file. When the constructor's body throws, Copy is already built and its destructor still
  // removes the file.
  TProductInfo(const std::string& bytes, const fs::path& folder)
      : Copy{folder / (".prodInfo-" + platform::RandomNameSuffix(8) + ".txt")} {
    platform::SafeSaveFile(Copy.Path, bytes);
    Ini.emplace(Copy.Path, platform::TIniFile::TUpdateMode::Buffered);
    Ini->ReadSections();
  }
  std::string Data(const char* key, const std::string& fallback = {}) const {
    return Ini->ReadString("DATA", key, fallback);
  }

  TScratchFile Copy;
  std::optional<platform::TIniFile> Ini;
};

// For a package "Book.nvt2" the product id is "Book.nvt2", the picture "Book.png" and the default
// name "Book". A PROD_WIDTH of 210 becomes 21 cm; a missing one reads as 100 and gives 10 cm.
void FillAlbum(TAlbum& album, const TProductInfo& info, const fs::path& package,
               const std::string& category) {
  const std::string stem = package.stem().string();
  album.IsBook = info.Ini->ReadBool("DATA", "ISBOOK", false);
  album.OutputFormat = info.Data("OUTPUT_FORMAT").substr(0, 10);
  album.Width = foundation::LocaleStrToSingleDef(info.Data("PROD_WIDTH"), 100) / 10;
  album.Height = foundation::LocaleStrToSingleDef(info.Data("PROD_HEIGHT"), 100) / 10;
  album.Name = info.Data("NAME", stem);
  album.Category = category;
  album.ProductType = category;
  album.PageCount = info.Ini->ReadInteger("DATA", "PAGE_COUNT", 1);
  album.ProductId = package.filename().string();
  album.Description = info.Data("DESC");
  album.TemplateFileName = stem + ".nvt2";
  album.ImageFileName = stem + ".png";
  // The order is that of VisibleKinds, which puts colours before material and size, unlike TList.
  const std::array<const char*, 8> visibleKeys = {"DIM",     "PAGS",       "TAPAS",  "ACABADOS",
                                                  "COLORES", "MATERIALES", "TALLAS", "OTROS"};
  for (size_t i = 0; i < visibleKeys.size(); ++i)
    album.VisibleKinds[i] = !info.Data(visibleKeys[i]).empty();
  album.OthersCaption = info.Data("CAMPO_OTROS");
}

// Makes one variant per combination and numbers them from 1. With PAGS "20@40", TAPAS "A@B" and
// the other lists empty, the order is 20/A, 20/B, 40/A, 40/B, so PRICE_3 is the price of 40/A. A
// number without its own price takes PRICE from [DATA], or "0" when that is missing too.
void AddVariants(TAlbum& album, const TProductInfo& info) {
  std::array<std::vector<std::string>, lCount> lists;
  for (size_t i = 0; i < lCount; ++i) lists[i] = Entries(info.Data(kListKeys[i]));
  // Dimensions are not one of the nested lists, so this holds for all the variants alike.
  const bool blankDimensions = IsBlankEntry(Entries(info.Data("DIM")).front());
  const std::string defaultPrice = info.Data("PRICE", "0");
  std::array<size_t, lCount> at{};
  int number = 0;
  for (;;) {
    TSubAlbum& v = album.AddVariant();
    ++number;
    const auto entry = [&](TList list) -> const std::string& { return lists[list][at[list]]; };
    v.ProductCode = album.ProductId + "_" + std::to_string(number);
    v.Description = album.Description;
    v.Price = TCatalogBuilder::Price(
        info.Ini->ReadString("ARTICLE", "PRICE_" + std::to_string(number), defaultPrice));
    v.Available = true;
    v.Pages = PagesOf(entry(lPages), album.PageCount);
    v.Cover = entry(lCovers);
    v.Finish = entry(lFinish);
    v.Material = entry(lMaterial);
    v.Size = entry(lSize);
    v.Colour = entry(lColours);
    v.Others = entry(lOthers);
    v.ProductId = album.ProductId;
    v.TemplateFileName = album.TemplateFileName;
    // Judged by this variant's own entries, while the album's flags ask whether the whole list has
    // a text. The order is again that of VisibleKinds.
    v.VisibleKinds = {!blankDimensions,        !IsBlankEntry(entry(lPages)),
                      !IsBlankEntry(v.Cover),  !IsBlankEntry(v.Finish),
                      !IsBlankEntry(v.Colour), !IsBlankEntry(v.Material),
                      !IsBlankEntry(v.Size),   !IsBlankEntry(v.Others)};
    v.OthersCaption = album.OthersCaption;
    TCatalogBuilder::TrackPages(album, v.Pages);
    // Odometer over the lists, the innermost (others) turning fastest.
    int list = lCount - 1;
    for (; list >= 0; --list) {
      // A list that still has an entry stops the carry; one that is used up returns to 0 and the
      // next outer list moves on. When the outermost wraps as well, list ends at -1 and every
      // combination has been made.
      if (++at[list] < lists[list].size()) break;
      at[list] = 0;
    }
    if (list < 0) return;
  }
}

// The picture is a cache: when it cannot be written the old one stays and the product is
// offered all the same.
void StorePicture(packages::TZipArchive& zip, const TAlbum& album) {
  const fs::path target = TProductImage::Path(album.CacheFolder, album.ImageFileName);
  for (const packages::TZipEntry& entry : zip.Entries()) {
    if (platform::SameNameNoCase(entry.Name, "ima_desc.png") && !entry.IsFolder) {
      try {
        platform::SafeSaveFile(target, zip.ReadBytes(entry, TPackageCatalog::kMaxPictureBytes));
      } catch (const std::exception&) {
      }
      return;
    }
  }
  // The package has no picture, so one cached earlier under this name must not be shown for it.
  platform::FileOps().Remove(target);
}

// Returns null for a zip without prodInfo.txt, which Load skips. The package's own folder becomes
// the templates folder, so the album's template path leads back to the package.
std::unique_ptr<TAlbum> LoadPackage(const fs::path& package, const std::string& category,
                                    const std::string& distributorId, const fs::path& cacheFolder) {
  packages::TZipArchive zip(package, packages::TZipArchive::omRead);
  const std::vector<packages::TZipEntry> entries = zip.Entries();
  const auto info = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
    return platform::SameNameNoCase(e.Name, "prodInfo.txt") && !e.IsFolder;
  });
  if (info == entries.end()) return nullptr;
  const TProductInfo product(zip.ReadBytes(*info, TPackageCatalog::kMaxInfoBytes), cacheFolder);
  auto album = std::make_unique<TAlbum>(distributorId, package.parent_path(), cacheFolder);
  FillAlbum(*album, product, package, category);
  StorePicture(zip, *album);
  AddVariants(*album, product);
  return album;
}

// Sorted because a directory iterator gives no fixed order; the albums keep the same order from
// run to run. A folder that cannot be opened gives an empty list.
std::vector<fs::path> SortedChildren(const fs::path& folder, bool folders) {
  std::vector<fs::path> children;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (folders ? entry.is_directory(error) : IsPackage(entry)) children.push_back(entry.path());
  }
  std::sort(children.begin(), children.end());
  return children;
}

}  // namespace

TAlbumList TPackageCatalog::Load(const fs::path& scanFolder, const std::string& distributorId,
                                 const fs::path& cacheFolder) {
  TAlbumList albums;
  for (const fs::path& category : SortedChildren(scanFolder, true)) {
    for (const fs::path& package : SortedChildren(category, false)) {
      try {
        if (auto album =
                LoadPackage(package, category.filename().string(), distributorId, cacheFolder))
          albums.push_back(std::move(album));
      } catch (const std::exception&) {
        // A damaged package is no product.
      }
    }
  }
  return albums;
}

}  // namespace shell
