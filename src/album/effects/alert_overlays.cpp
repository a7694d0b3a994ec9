/*
 * Holds the placeholder and the two marker pictures in one process-wide store and hands out plain
 * pointers to them. LoadAlertOverlays fills it at start, together with the alert icons, and
 * Release empties both. Pointers obtained earlier must not be used after a release or after the
 * placeholder is loaded again.
 */
#include "album/effects/alert_overlays.h"

#include <array>
#include <memory>

#include "album/effects/alert_effect.h"
#include "album/effects/void_ima.h"
#include "engine/raster/png_helpers.h"
#include "foundation/settings/app_folders.h"

namespace album {

namespace {

struct TOverlays {
  std::unique_ptr<platform::TBitmap32> Placeholder;
  std::array<std::unique_ptr<platform::TBitmap32>, 2> Markers;
};

TOverlays& Overlays() {
  // Built at the first call, with null pointers until something is loaded.
  static TOverlays overlays;
  return overlays;
}

std::unique_ptr<platform::TBitmap32> ReadBlendedPng(const std::filesystem::path& file) {
  auto picture = std::make_unique<platform::TBitmap32>();
  engine::LoadPngFileToBitmap32(*picture, file, false);
  picture->SetDrawMode(platform::dmBlend);
  return picture;
}

std::unique_ptr<platform::TBitmap32> MarkerOf(platform::TColor32 color) {
  auto marker = std::make_unique<platform::TBitmap32>(5, 5);
  marker->Clear(color);
  marker->SetDrawMode(platform::dmBlend);
  return marker;
}

}  // namespace

const platform::TBitmap32* TAlertOverlays::Placeholder() { return Overlays().Placeholder.get(); }

const platform::TBitmap32* TAlertOverlays::Marker(int index) {
  return index == 0 || index == 1 ? Overlays().Markers[index].get() : nullptr;
}

void TAlertOverlays::LoadPlaceholder(const std::filesystem::path& file) {
  // The file is read before the assignment, so a reader that throws leaves the previous
  // placeholder in place.
  Overlays().Placeholder = ReadBlendedPng(file);
}

void TAlertOverlays::Release() {
  Overlays() = {};
  TAlertEffect::ReleaseIcons();
}

void LoadAlertOverlays() {
  TAlertEffect::LoadIcons(foundation::TAppFolders::ExecutableDir() / ".." / "recursos");
  // Colours are alpha, red, green, blue from the high byte down: 0xFF007F00 is opaque with green
  // at 127. The markers are set before the placeholder is read, so they remain if that read
  // throws.
  Overlays().Markers = {MarkerOf(0xFF0000FF), MarkerOf(0xFF007F00)};
  TAlertOverlays::LoadPlaceholder(TVoidIma::GetDefVoidImaPath());
}

}  // namespace album
