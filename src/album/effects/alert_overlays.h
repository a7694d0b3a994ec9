#pragma once

#include <filesystem>

#include "platform/bitmap32.h"

namespace album {

// The pictures the alert, marker and placeholder effects share, owned by the process. Until
// LoadAlertOverlays ran, each is nullptr and its effects draw nothing.
class TAlertOverlays {
 public:
  TAlertOverlays() = delete;

  // The resolution icons, at the limit and below it.
  static const platform::TBitmap32* Amber();
  static const platform::TBitmap32* Red();
  // Marker 0 (blue) and 1 (dark green), 5 x 5; nullptr for any other index.
  static const platform::TBitmap32* Marker(int index);
  static const platform::TBitmap32* Placeholder();
  // Reads the placeholder picture (PNG).
  static void LoadPlaceholder(const std::filesystem::path& file);
  // Frees every picture, as at program exit.
  static void Release();
};

// Run once by the program at start: the icons "ambar.png" and "rojo.png" from
// "../recursos/udocument/" beside the program, the two markers, then the placeholder from
// TVoidIma::GetDefVoidImaPath. A missing or broken file raises its reader's error.
void LoadAlertOverlays();

}  // namespace album
