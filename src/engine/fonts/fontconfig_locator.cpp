/*
 * Turns a family name and style bits into a font file through fontconfig. A request pattern is
 * built and completed by the configuration's rules, the installed fonts are sorted by closeness to
 * it, and the first outline face that can be prepared is returned. Patterns and font sets are held
 * by smart pointers, so every return path frees them.
 */
#include "engine/fonts/fontconfig_locator.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace engine {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

PatternPtr MakePattern(const std::string& family, TFontStyles style) {
  PatternPtr pattern(FcPatternCreate());
  const auto* name = reinterpret_cast<const FcChar8*>(family.c_str());
  FcPatternAddString(pattern.get(), FC_FAMILY, name);
  FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                      (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT,
                      (style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  // The configuration's rules run before the defaults, which only fill in what is still unset.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// Asking for outlines in the pattern is a preference in fontconfig's matching, so each candidate
// is tested here. The file name is required too, as LocationOf builds a path from it.
bool IsOutlineFace(FcPattern* font) {
  FcBool outline = FcFalse;
  FcChar8* file = nullptr;
  return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline &&
         FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch;
}

TFontLocation LocationOf(FcPattern* prepared) {
  TFontLocation location;
  FcChar8* file = nullptr;
  FcPatternGetString(prepared, FC_FILE, 0, &file);
  // The string belongs to the pattern; the path takes its own copy before the pattern is freed.
  location.File = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(prepared, FC_INDEX, 0, &location.Index);
  FcBool embolden = FcFalse;
  if (FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
    location.Embolden = embolden;
  }
  FcMatrix* matrix = nullptr;
  if (FcPatternGetMatrix(prepared, FC_MATRIX, 0, &matrix) == FcResultMatch) {
    // Without a matrix the shear stays 0, which TGlyphFace takes as upright.
    location.Shear = matrix->xy;
  }
  return location;
}

}  // namespace

std::optional<TFontLocation> LocateSystemFont(const std::string& family, TFontStyles style) {
  if (!FcInit()) return std::nullopt;
  const PatternPtr pattern = MakePattern(family, style);
  FcResult result = FcResultNoMatch;
  const FontSetPtr fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!fonts) return std::nullopt;
  for (int i = 0; i < fonts->nfont; ++i) {
    if (!IsOutlineFace(fonts->fonts[i])) continue;
    // Merges the request with the font found, which is how the synthetic bold and slant reach
    // LocationOf.
    const PatternPtr prepared(FcFontRenderPrepare(nullptr, pattern.get(), fonts->fonts[i]));
    if (prepared) return LocationOf(prepared.get());
  }
  return std::nullopt;
}

}  // namespace engine

// fontconfig keeps its configuration for the life of the process (FcFini would pull it from under
// any other user, Qt among them), which LeakSanitizer reports at exit. Weak, so that a program
// with its own suppressions keeps them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}
