#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/wizard/open_project_window.h"

namespace persist {
class TPersistManager;
}

namespace shell {

// The project file frame's selection: the package chosen in the list, what the wizard controller
// needs to open it (product id, collection, extended-cover value) and its page thumbnails.
//
//   TProjectSelection selection(manager, {".jpg", ".png"});
//   const std::vector<fs::path> pages = selection.Select(file);  // sorted for showing
class TProjectSelection {
 public:
  static constexpr const char* kDamagedPackage =
      "El archivo parece da\xC3\xB1"
      "ado y no se puede abrir.";
  static constexpr const char* kErrorLabel = "Error:";
  static constexpr const char* kNoThumbnails =
      "Las miniaturas de previsualizaci\xC3\xB3n no se encuentran disponibles.";

  TProjectSelection(persist::TPersistManager& manager, std::vector<std::string> pictureExtensions)
      : FManager(manager), FPictureExtensions(std::move(pictureExtensions)) {}

  // Reads the package's information and thumbnails. Every selection starts from no product and
  // an extended cover of -1; only a project store reads one. A package that cannot be read
  // raises EProjectPreviewError with the user's text and stays selected without thumbnails.
  std::vector<std::filesystem::path> Select(const std::filesystem::path& file);
  // Forgets the selected path and what was read of it.
  void Clear() { FSelected = {}; }
  const TSelectedProject& Selected() const { return FSelected; }

 private:
  std::filesystem::path ReadPackage(const std::filesystem::path& file);
  std::vector<std::filesystem::path> PagePictures(const std::filesystem::path& folder) const;

  persist::TPersistManager& FManager;
  std::vector<std::string> FPictureExtensions;
  TSelectedProject FSelected;
};

}  // namespace shell
