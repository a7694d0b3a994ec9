#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace editor {

// How the wizard controller asks the editor window for an album.
enum class TLoadKind { NewAlbum = 0, SavedProject = 1, AutomaticAlbum = 2 };

struct TLoadRequest {
  TLoadKind Kind = TLoadKind::NewAlbum;
  std::filesystem::path File;  // the project or the product template
  std::string ProductId;
  std::string ProductCode;
  // The installation's edition: "QUIRN" composes an automatic album with the newer wizard.
  std::string EditionCode;
  // cliparts, frames, masks, vector shapes
  std::array<std::string, 4> CollectionPages;
};

}  // namespace editor
