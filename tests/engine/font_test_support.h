#pragma once

#include <filesystem>
#include <memory>

#include "engine/fonts/glyph_engine.h"

struct _FcConfig;

namespace enginetest {

inline const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kLiberationSerif =
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
inline const std::filesystem::path kNimbusSansCff =
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

// An engine that finds "DejaVu Sans", "Liberation Serif" and "Nimbus Sans" (any style) in the
// files the install step puts in place, and nothing else, so that no test depends on the
// machine's font matching.
std::shared_ptr<engine::TGlyphEngine> TestGlyphEngine();

// Makes fontconfig list no fonts at all, as on a machine without any, for as long as it lives.
class NoSystemFonts {
 public:
  NoSystemFonts();
  ~NoSystemFonts();
  NoSystemFonts(const NoSystemFonts&) = delete;
  NoSystemFonts& operator=(const NoSystemFonts&) = delete;

 private:
  _FcConfig* FSaved;
};

}  // namespace enginetest
