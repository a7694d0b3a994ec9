#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <string>

#include "shell/wizard/categoria.h"
#include "shell/wizard/wizard_settings.h"

namespace shell {

// The start page's categories: from the catalogue service (with the application links and
// the texts in several languages), or in the batch mode from the input folder's subfolders.
// Missing category pictures are fetched into the user folder's "MAIN_CATEGORIES".
class TCategoryLoader {
 public:
  TCategoryLoader(TWizardSettings settings, std::filesystem::path userAppDir);

  // Raises when the categories service fails and the cache has no answer.
  TCategoryList LoadCategories(bool& alphabeticalOrder);
  static TCategoryList LoadLiteCategories(const std::filesystem::path& batchInput);

  // The text of the item in the language (two-letter code); the item id when there is none.
  std::string Translate(const std::string& languageCode, const std::string& itemId) const;

  static constexpr int kTimeoutMs = 5000;
  static constexpr int kImageTimeoutMs = 10000;

 private:
  std::filesystem::path PictureFolder() const;
  std::filesystem::path PicturePath(const std::string& fileName) const;
  // Fetches a missing picture; failures leave it missing.
  void EnsurePicture(const std::filesystem::path& path, const std::string& fileName);
  // True when an error occurred.
  bool DownloadCategoryImage(const std::string& fileName);

  TWizardSettings FSettings;
  std::filesystem::path FUserAppDir;
  pugi::xml_document FTranslations;
};

}  // namespace shell
