/*
 * Holds the settings of a margin as plain values that the setters store unchecked. The property
 * table reaches them through the same getters and setters as direct callers.
 */
#pragma once

#include <cstdint>

#include "album/effects/fx_data_of.h"
#include "platform/color32.h"

namespace album {

// A margin: its colour (system colours included), width in millimetres, and active (0 off).
class TMarcData : public TFXDataOf<TMarcData> {
 public:
  // White, whichever way the colour bytes are ordered.
  static constexpr platform::TColor kDefaultColor = 0xFFFFFF;
  static constexpr int32_t kDefaultWidth = 5;

  // Active defaults to 0, so a newly made margin paints nothing until it is switched on.
  TMarcData(platform::TColor color = kDefaultColor, int32_t width = kDefaultWidth,
            int32_t active = 0)
      : FColor(color), FWidth(width), FActive(active) {}

  const std::vector<std::string>& Names() const override;
  platform::TColor color() const { return FColor; }
  void Setcolor(platform::TColor value) { FColor = value; }
  int32_t width() const { return FWidth; }
  void Setwidth(int32_t value) { FWidth = value; }
  int32_t active() const { return FActive; }
  void Setactive(int32_t value) { FActive = value; }

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  platform::TColor FColor;
  int32_t FWidth;
  // TMarc tests this against 0, so 1 and -1 both switch the margin on.
  int32_t FActive;
};

}  // namespace album
