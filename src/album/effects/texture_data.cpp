/*
 * Keeps a texture's file name and, when there is an engine texture to fill, loads the picture of
 * that name from the textures folder.
 */
#include "album/effects/texture_data.h"

#include <optional>

#include "engine/effects/dtp_texture_effect.h"
#include "foundation/settings/app_folders.h"
#include "platform/name_case.h"

namespace album {

namespace {

// Stored names keep the Windows separator; either ends a folder.
std::string NamePart(const std::string& path) {
  // Both "wood\oak.png" and "wood/oak.png" give "oak.png"; a path that ends in a separator gives
  // an empty name.
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::filesystem::path TTextureData::GetTexturesDir() {
  return (foundation::TAppFolders::ExecutableDir() / ".." / "recursos" / "textures")
      .lexically_normal();
}

const std::vector<std::string>& TTextureData::Names() const {
  static const std::vector<std::string> names = {"filename"};
  return names;
}

// The name is stored before the file is looked up, so it stays even when no such file exists; the
// texture then keeps the picture it had.
void TTextureData::Setfilename(const std::string& value) {
  FFileName = NamePart(value);
  if (!FOwner || FFileName.empty()) return;
  const std::optional<std::filesystem::path> file =
      platform::FindFileNoCase(GetTexturesDir(), FFileName);
  if (file) FOwner->Texture().LoadFromFile(*file);
}

const std::vector<TFXProperty>& TTextureData::Properties() const {
  static const std::vector<TFXProperty> properties = {
      FXProperty("filename", &TTextureData::filename, &TTextureData::Setfilename)};
  return properties;
}

}  // namespace album
