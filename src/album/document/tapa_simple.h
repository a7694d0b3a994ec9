#pragma once

#include <memory>
#include <string>

#include "album/document/cover_page.h"
#include "album/document/page.h"

namespace album {

// A single cover: one logical page, never numbered.
class TTapaSimple : public TPage, public ICoverPage {
 public:
  static constexpr const char* kClassName = "TTapaSimple";
  static constexpr const char* kCoverTitle = "TAPA";

  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<TPage> NewOfSameClass() const override { return std::make_unique<TTapaSimple>(); }
  std::string GetPageLabel() const override { return kCoverTitle; }
  std::string GetTitle() const override { return kCoverTitle; }
  int GetCoverSideCount() const override { return 1; }
  int GetCoverPagesNeeded() const override { return 2; }
};

}  // namespace album
