#pragma once

#include <filesystem>

#include "platform/bitmap32.h"

namespace sources {

// The pictures every thumbnail cell shares: the use badge and the delete icon. Loaded once at
// start-up; until then (and after a failed load) both are empty and the cells draw neither.
class TThumbnailOverlays {
 public:
  static const platform::TBitmap32& UseBadge();
  static const platform::TBitmap32& DeleteIcon();
  // Reads "select_led.png" and "trash.png" from the resources folder; raises when one of them
  // cannot be read (the pictures loaded before stay).
  static void Load(const std::filesystem::path& resourcesFolder);
};

// The start-up's call: the overlays of the installation's resources folder ("../recursos/").
void LoadThumbnailOverlays();

}  // namespace sources
