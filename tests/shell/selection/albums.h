/*
 * Builds catalogue albums in memory for the selection tests. A test lists its variants as short
 * VariantSpec values, and MakeAlbum turns each into a TSubAlbum of a new album that the caller
 * owns. The one name also serves as product id and as the stem of the file names, so a test can
 * recognise an album by it.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/catalogue/album.h"

namespace shell {

// A variant as the tests write it: the option values that matter, the rest empty.
struct VariantSpec {
  // Only pages and cover are required, so {20, "Dura"} is a visible variant with price 0.
  VariantSpec(int32_t pages, std::string cover, std::string finish = "", int64_t price = 0,
              int32_t vat = 0, bool visible = true, std::string code = "")
      : pages(pages),
        cover(std::move(cover)),
        finish(std::move(finish)),
        price(price),
        vat(vat),
        visible(visible),
        code(std::move(code)) {}

  int32_t pages;
  std::string cover, finish;
  int64_t price;  // ten-thousandths
  int32_t vat;
  bool visible;
  std::string code;
};

inline std::unique_ptr<TAlbum> MakeAlbum(const std::string& name,
                                         const std::vector<VariantSpec>& variants,
                                         const std::filesystem::path& folder = {}) {
  auto album = std::make_unique<TAlbum>("2051", folder, folder);
  album->Name = name;
  album->ProductId = name;
  album->TemplateFileName = name + ".nvt2";
  album->ImageFileName = name + ".png";
  for (const VariantSpec& spec : variants) {
    TSubAlbum& variant = album->AddVariant();
    variant.Pages = spec.pages;
    variant.Cover = spec.cover;
    variant.Finish = spec.finish;
    variant.Price = spec.price;
    variant.VatPercent = spec.vat;
    variant.Available = spec.visible;
    // Without a code of its own a variant gets one from name and pages, "A1" with 20 pages giving
    // "A1-20". Variants that differ only in cover or finish therefore share a code unless the spec
    // sets it.
    variant.ProductCode = spec.code.empty() ? name + "-" + std::to_string(spec.pages) : spec.code;
    variant.ProductId = name;
  }
  return album;
}

}  // namespace shell
