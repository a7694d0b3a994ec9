/*
 * Stores three integers for TRGB and exposes them as parameters. The setters do not clamp, so
 * keeping 0..255 is up to the caller.
 */
#pragma once

#include <cstdint>

#include "album/effects/fx_data_of.h"

namespace album {

// A colour balance, each channel 0..255.
class TRGBData : public TFXDataOf<TRGBData> {
 public:
  // Without arguments this is black, equal to TRGB's minimum and default.
  TRGBData(int32_t r = 0, int32_t g = 0, int32_t b = 0) : FR(r), FG(g), FB(b) {}

  const std::vector<std::string>& Names() const override;
  int32_t r() const { return FR; }
  void Setr(int32_t value) { FR = value; }
  int32_t g() const { return FG; }
  void Setg(int32_t value) { FG = value; }
  int32_t b() const { return FB; }
  void Setb(int32_t value) { FB = value; }

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  int32_t FR;
  int32_t FG;
  int32_t FB;
};

}  // namespace album
