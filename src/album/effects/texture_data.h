#pragma once

#include <filesystem>
#include <string>

#include "album/effects/fx_data_of.h"

namespace engine {
class TdtpTextureEffect;
}

namespace album {

// The texture's file name, kept as the name part only. Writing it reads the picture of that name
// from the textures folder into the engine texture, when both exist.
class TTextureData : public TFXDataOf<TTextureData> {
 public:
  explicit TTextureData(engine::TdtpTextureEffect* owner = nullptr) : FOwner(owner) {}

  // The installation's "../recursos/textures/" beside the program's folder.
  static std::filesystem::path GetTexturesDir();

  const std::vector<std::string>& Names() const override;
  const std::string& filename() const { return FFileName; }
  void Setfilename(const std::string& value);

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  engine::TdtpTextureEffect* FOwner;
  std::string FFileName;
};

}  // namespace album
