#pragma once

#include <filesystem>

namespace engine {

// Where a face is and how it is drawn when the family lacks the asked style: emboldened, or
// slanted by Shear (x grows by Shear times y).
struct TFontLocation {
  std::filesystem::path File;
  int Index = 0;
  bool Embolden = false;
  double Shear = 0;
};

}  // namespace engine
