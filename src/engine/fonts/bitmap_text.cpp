/*
 * Measures text and draws it into a coverage mask with FreeType. A font request goes through
 * Sized, which turns its height into an em size and gets the face from FaceFor; both results are
 * cached, as are the advances of single characters. Measuring and drawing use the same rounded
 * advances, so widths match the drawn text. The public methods that touch the caches take the
 * lock, while the private helpers expect it to be held already, since the mutex is not recursive.
 */
#include "engine/fonts/bitmap_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "engine/fonts/font_error.h"
#include "engine/fonts/fontconfig_locator.h"

namespace engine {

using platform::TRect;

// Coverage starts at 0; empty bounds give no values at all, which DrawText checks before it draws.
TCoverageMask::TCoverageMask(const TRect& bounds)
    : Bounds(bounds),
      Values(bounds.IsEmpty() ? 0 : static_cast<size_t>(bounds.Width()) * bounds.Height(), 0) {}

namespace {

// Rounds halves away from zero; b must not be 0, which the callers ensure by keeping cell and Upem
// at 1 or more.
int RoundDiv(int64_t a, int64_t b) {
  return static_cast<int>(std::lround(static_cast<double>(a) / static_cast<double>(b)));
}

// The largest pixel size FreeType sets; larger fonts are drawn at it.
constexpr int kMaxEm = 0xFFFF;

// Sizes whose advances are kept at once.
constexpr size_t kMaxSizes = 1024;

// 26.6 to whole pixels, rounded.
int FromF26Dot6(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

// One opened face with the metrics that size it the way the platform's text output does: the
// cell is the Windows ascent plus descent of the OS/2 table (the horizontal header's without one).
struct TBitmapText::TFace {
  FT_Face Face = nullptr;
  TFontLocation Location;
  int Em = 0;  // the pixel size set on Face
  int Upem = 1000;
  int Ascent = 0;
  int Descent = 0;
  int StrikeoutPosition = 0;
  int StrikeoutSize = 0;

  ~TFace() {
    if (Face) FT_Done_Face(Face);
  }
  // Sizes share one face, so the size has to be set before loading a glyph; the stored Em spares
  // FreeType repeated calls.
  void SetEm(int em) {
    em = std::min(em, kMaxEm);
    if (em == Em) return;
    FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(em));
    Em = em;
  }
  // Loads the glyph of the code point at the set size, with the location's synthetic styles.
  bool LoadGlyph(char32_t cp) {
    // A character the font lacks gives index 0, the font's own missing-glyph shape, so it is still
    // drawn and measured.
    const FT_UInt index = FT_Get_Char_Index(Face, cp);
    if (FT_Load_Glyph(Face, index, FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = Face->glyph;
    // A glyph without an outline still counts as loaded, so that its advance is used; DrawText
    // checks the format again before rendering.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    if (Location.Shear != 0) {
      // The matrix is in 16.16 fixed point and moves x by Shear times y: 0.2 becomes 13107, and
      // points above the baseline lean right.
      FT_Matrix shear{0x10000, static_cast<FT_Fixed>(Location.Shear * 0x10000), 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    // Emboldening also widens the glyph's advance, so Advance must read it after this step.
    if (Location.Embolden) FT_GlyphSlot_Embolden(slot);
    return true;
  }
};

// A face at one em size with the advances measured so far.
struct TBitmapText::TSized {
  TFace* Face = nullptr;
  int Em = 0;
  int Ascent = 0;
  int Descent = 0;
  std::unordered_map<char32_t, int> Advances;

  // Returns the advance in whole pixels. A glyph that fails to load counts as 0, and that result
  // is cached too.
  int Advance(char32_t cp) {
    const auto found = Advances.find(cp);
    if (found != Advances.end()) return found->second;
    Face->SetEm(Em);
    const int advance = Face->LoadGlyph(cp) ? FromF26Dot6(Face->Face->glyph->advance.x) : 0;
    Advances.emplace(cp, advance);
    return advance;
  }
};

struct TBitmapText::TState {
  // Pages may be drawn on worker threads too.
  std::mutex Lock;
  // Declared before Faces, and so released after them; a face must be closed while its library
  // still exists.
  std::shared_ptr<FT_LibraryRec_> Library;
  TGlyphEngine::TFontLocator Locator = LocateSystemFont;
  // nullptr: the name and style have no face.
  std::map<std::pair<std::string, TFontStyles>, TFace*> ByName;
  // Owns the faces, keyed by file, index and synthetic styles, so several font names can share
  // one.
  std::map<std::tuple<std::string, int, bool, double>, std::unique_ptr<TFace>> Faces;
  std::map<std::tuple<std::string, TFontStyles, int>, TSized> Sizes;
  // Returned when a font has no face; its Face stays nullptr, which callers test before using it.
  TSized None;
};

namespace {

std::shared_ptr<FT_LibraryRec_> NewLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw EFontError("Unable to start the font rasteriser");
  return std::shared_ptr<FT_LibraryRec_>(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

// The code point that starts at units[i] and how many units it takes.
char32_t CodePointAt(std::u16string_view units, size_t i, size_t& length) {
  const char32_t u = units[i];
  length = 1;
  // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A lone surrogate
  // is passed on as a single unit.
  if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
      units[i + 1] < 0xE000) {
    length = 2;
    return 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
  }
  return u;
}

// Where the rasteriser's spans of one glyph go: rows count up from the baseline.
struct TSpanTarget {
  TCoverageMask* Mask;
  int Pen;
  int Baseline;
};

void AddSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto& target = *static_cast<TSpanTarget*>(user);
  const TRect& b = target.Mask->Bounds;
  // Span row 0 lies just above the baseline, and bitmap rows count downwards: with baseline 15,
  // row 0 goes to 14 and row -1 to 15.
  const int py = target.Baseline - 1 - y;
  if (py < b.Top || py >= b.Bottom) return;
  for (int i = 0; i < count; ++i) {
    const int from = std::max(target.Pen + spans[i].x, b.Left);
    const int to = std::min(target.Pen + spans[i].x + spans[i].len, b.Right);
    for (int px = from; px < to; ++px) {
      uint8_t& value = target.Mask->At(px, py);
      // Takes the larger value instead of adding, so overlapping glyphs cannot overflow or darken
      // each other's edges.
      value = std::max(value, spans[i].coverage);
    }
  }
}

}  // namespace

// Rasterises straight into the mask, clipped to it, so that a huge glyph costs no huge bitmap.
void TBitmapText::RenderOutline(FT_Outline_& outline, TCoverageMask& mask, int pen, int baseline) {
  TSpanTarget target{&mask, pen, baseline};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = AddSpans;
  params.user = &target;
  const TRect& b = mask.Bounds;
  // The mask's bounds seen from the glyph's origin, with y upwards: for rows 0 to 20 and baseline
  // 15 the box runs from -5 to 15.
  params.clip_box = {b.Left - pen, baseline - b.Bottom, b.Right - pen, baseline - b.Top};
  FT_Outline_Render(FState->Library.get(), &outline, &params);
}

TBitmapText::TBitmapText() : FState(std::make_unique<TState>()) { FState->Library = NewLibrary(); }

TBitmapText::~TBitmapText() {
  // Sizes point into Faces, so they go first.
  FState->Sizes.clear();
  FState->Faces.clear();
}

TBitmapText& TBitmapText::Shared() {
  static TBitmapText shared;
  return shared;
}

void TBitmapText::SetLocator(TGlyphEngine::TFontLocator locator) {
  const std::lock_guard<std::mutex> guard(FState->Lock);
  // Everything cached came from the old locator, and both maps of pointers must be emptied before
  // the faces they point to are freed.
  FState->Sizes.clear();
  FState->ByName.clear();
  FState->Faces.clear();
  FState->Locator = std::move(locator);
}

TBitmapText::TFace* TBitmapText::FaceFor(const std::string& name, TFontStyles style) {
  // Underline and strikeout are left out of the key because DrawText draws them as bars; they need
  // no other face.
  const auto key = std::make_pair(name, static_cast<TFontStyles>(style & (fsBold | fsItalic)));
  const auto known = FState->ByName.find(key);
  if (known != FState->ByName.end()) return known->second;
  TFace* result = nullptr;
  const std::optional<TFontLocation> location =
      FState->Locator ? FState->Locator(name, key.second) : std::nullopt;
  if (location) {
    // Creates an empty slot if there is none. When opening fails the slot stays empty, and the
    // nullptr is remembered for this name, so the file is not tried again for it.
    auto& slot = FState->Faces[{location->File.string(), location->Index, location->Embolden,
                                location->Shear}];
    if (!slot) {
      auto face = std::make_unique<TFace>();
      face->Location = *location;
      if (FT_New_Face(FState->Library.get(), location->File.c_str(), location->Index,
                      &face->Face) == 0 &&
          FT_IS_SCALABLE(face->Face)) {
        face->Upem = std::max<int>(face->Face->units_per_EM, 1);
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face->Face, FT_SFNT_OS2));
        // A version of 0xFFFF marks an unusable table; Windows metrics that add up to 0 are passed
        // over as well.
        const bool windows =
            os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0;
        face->Ascent = windows ? os2->usWinAscent : face->Face->ascender;
        // The horizontal header gives the descent as a negative number, while Descent counts
        // downwards as positive.
        face->Descent = windows ? os2->usWinDescent : -face->Face->descender;
        face->StrikeoutPosition = os2 && os2->version != 0xFFFF ? os2->yStrikeoutPosition : 0;
        face->StrikeoutSize = os2 && os2->version != 0xFFFF ? os2->yStrikeoutSize : 0;
        slot = std::move(face);
      }
    }
    result = slot.get();
  }
  FState->ByName.emplace(key, result);
  return result;
}

TBitmapText::TSized& TBitmapText::Sized(const TBitmapFont& font) {
  const auto key = std::make_tuple(font.Name, font.Style, font.Height);
  const auto known = FState->Sizes.find(key);
  if (known != FState->Sizes.end()) return known->second;
  TFace* face = font.Height == 0 ? nullptr : FaceFor(font.Name, font.Style);
  if (!face) return FState->None;
  const int cell = std::max(face->Ascent + face->Descent, 1);
  // A negative height is the em size itself, a positive one the full cell. With ascent 1854,
  // descent 434 and 2048 units per em, height 20 gives 20 * 2048 / 2288 = 18, height -20 gives 20.
  const int em = font.Height < 0 ? -font.Height : RoundDiv(int64_t{font.Height} * face->Upem, cell);
  // Zooming and fitting visit many sizes; the advances of old ones are measured again if needed.
  if (FState->Sizes.size() >= kMaxSizes) FState->Sizes.clear();
  // The map keeps this reference valid when other sizes are added, but the clearing above ends it,
  // so callers must not hold one across another call to Sized.
  TSized& sized = FState->Sizes[key];
  sized.Face = face;
  sized.Em = std::max(em, 1);
  sized.Ascent = RoundDiv(int64_t{face->Ascent} * sized.Em, face->Upem);
  sized.Descent = RoundDiv(int64_t{face->Descent} * sized.Em, face->Upem);
  return sized;
}

TTextExtent TBitmapText::TextExtent(const TBitmapFont& font, std::u16string_view text) {
  const std::lock_guard<std::mutex> guard(FState->Lock);
  TSized& sized = Sized(font);
  if (!sized.Face) return {0, 0};
  int width = 0;
  // The width is the plain sum of advances, without kerning between pairs.
  for (size_t i = 0, length = 0; i < text.size(); i += length)
    width += sized.Advance(CodePointAt(text, i, length));
  return {width, sized.Ascent + sized.Descent};
}

void TBitmapText::PrefixWidths(const TBitmapFont& font, std::u16string_view text,
                               std::vector<int>& widths) {
  const std::lock_guard<std::mutex> guard(FState->Lock);
  TSized& sized = Sized(font);
  // One entry per UTF-16 unit plus a leading 0, so widths[k] is the width of the first k units.
  widths.assign(text.size() + 1, 0);
  int width = 0;
  for (size_t i = 0, length = 0; i < text.size(); i += length) {
    // Without a face the length has to be set by hand; left at 0 it would keep the loop from
    // ending.
    if (sized.Face)
      width += sized.Advance(CodePointAt(text, i, length));
    else
      length = 1;
    // Both halves of a pair get the width after the whole character: advances 10 and 12 for a
    // letter and a pair give 0, 10, 22, 22.
    for (size_t k = 1; k <= length; ++k) widths[i + k] = width;
  }
}

void TBitmapText::DrawText(TCoverageMask& mask, const TBitmapFont& font, int x, int y,
                           std::u16string_view text) {
  const std::lock_guard<std::mutex> guard(FState->Lock);
  TSized& sized = Sized(font);
  if (!sized.Face || mask.Values.empty()) return;
  TFace& face = *sized.Face;
  const TRect& clip = mask.Bounds;
  // The given y is the top of the text cell, not the baseline.
  const int baseline = y + sized.Ascent;
  int pen = x;
  for (size_t i = 0, length = 0; i < text.size(); i += length) {
    const char32_t cp = CodePointAt(text, i, length);
    const int advance = sized.Advance(cp);
    // Needed although Advance sets the size too, because a cached advance returns without touching
    // the face.
    face.SetEm(sized.Em);
    if (face.LoadGlyph(cp) && face.Face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
      RenderOutline(face.Face->glyph->outline, mask, pen, baseline);
    pen += advance;
  }
  // Fills a solid bar from the start of the text to the final pen position, clipped to the mask.
  auto bar = [&](int centre, int thickness) {
    const int top = centre - thickness / 2;
    for (int py = std::max(top, clip.Top); py < std::min(top + thickness, clip.Bottom); ++py)
      for (int px = std::max(x, clip.Left); px < std::min(pen, clip.Right); ++px)
        mask.At(px, py) = 255;
  };
  auto pixels = [&](int units) { return RoundDiv(int64_t{units} * sized.Em, face.Upem); };
  // Font units count upwards, so a negative underline position ends up below the baseline; the
  // thickness is at least one pixel.
  if (font.Style & fsUnderline)
    bar(baseline - pixels(face.Face->underline_position),
        std::max(pixels(face.Face->underline_thickness), 1));
  if (font.Style & fsStrikeOut) {
    // A font that states no strikeout position gets the bar a third of the ascent above the
    // baseline.
    const int position = face.StrikeoutPosition ? pixels(face.StrikeoutPosition) : sized.Ascent / 3;
    bar(baseline - position, std::max(pixels(face.StrikeoutSize), 1));
  }
}

}  // namespace engine
