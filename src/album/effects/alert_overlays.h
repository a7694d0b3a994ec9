#pragma once

#include <filesystem>

#include "platform/bitmap32.h"

namespace album {

// The pictures the marker and placeholder effects share, owned by the process (the alert icons
// are the alert effect's). Until LoadAlertOverlays ran, each is nullptr and its effects draw
// nothing.
class TAlertOverlays {
 public:
  TAlertOverlays() = delete;

  // Marker 0 (blue) and 1 (dark green), 5 x 5; nullptr for any other index.
  static const platform::TBitmap32* Marker(int index);
  static const platform::TBitmap32* Placeholder();
  // Reads the placeholder picture (PNG).
  static void LoadPlaceholder(const std::filesystem::path& file);
  // Frees every picture, the alert icons too, as at program exit.
  static void Release();
};

// Run once by the program at start: the alert icons of the installation's resources
// ("../recursos/" beside the program), the two markers, then the placeholder from
// TVoidIma::GetDefVoidImaPath. A missing or broken file raises its reader's error.
void LoadAlertOverlays();

}  // namespace album
