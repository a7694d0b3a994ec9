#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/fonts/glyph_face.h"
#include "engine/metafile/emf_record.h"
#include "engine/metafile/metafile_clip.h"
#include "engine/metafile/metafile_drawing.h"
#include "engine/metafile/metafile_player.h"
#include "engine/metafile/metafile_raster.h"
#include "platform/color32.h"
#include "platform/geometry.h"
#include "platform/polygon_filler.h"

namespace engine {

// The device context's objects and state as the records set them.
struct TXform {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  TXform Then(const TXform& b) const {
    return {M11 * b.M11 + M12 * b.M21,      M11 * b.M12 + M12 * b.M22,
            M21 * b.M11 + M22 * b.M21,      M21 * b.M12 + M22 * b.M22,
            Dx * b.M11 + Dy * b.M21 + b.Dx, Dx * b.M12 + Dy * b.M22 + b.Dy};
  }
};

struct TPenObject {
  bool Null = false;
  uint32_t Color = 0;
  double Width = 0;
};

struct TBrushObject {
  bool Null = false;
  uint32_t Color = 0xFFFFFF;
};

// A logical font: the height in logical units (negative: of the em, positive: of the cell), the
// average character width (0: the face's own), the escapement in tenths of a degree.
struct TFontObject {
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t Escapement = 0;
  int32_t Weight = 400;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  std::string Name = "Arial";
};

struct TGdiObject {
  std::optional<TPenObject> Pen;
  std::optional<TBrushObject> Brush;
  std::optional<TFontObject> Font;
};

struct TDcState {
  TXform World;
  uint32_t MapMode = mmText;
  double WinOrgX = 0, WinOrgY = 0, WinExtX = 1, WinExtY = 1;
  double VpOrgX = 0, VpOrgY = 0, VpExtX = 1, VpExtY = 1;
  TPenObject Pen;
  TBrushObject Brush;
  platform::TPolyFillMode FillMode = platform::pfAlternate;
  double CurX = 0, CurY = 0;
  std::shared_ptr<const TMetafileClip> Clip;
  TFontObject Font;
  uint32_t TextColor = 0, BkColor = 0xFFFFFF, TextAlign = 0;
  uint32_t BkMode = kOpaqueBackground;
};

// The part of a bitmap a transfer takes; the rows of a bottom-up bitmap may count from the
// bottom.
struct TSourceRect {
  int64_t X, Y, Width, Height;
  bool FromBottom;

  platform::TRect Within(int width, int height, bool bottomUp) const {
    int64_t l = std::min(X, X + Width), r = std::max(X, X + Width);
    int64_t t = std::min(Y, Y + Height), b = std::max(Y, Y + Height);
    if (FromBottom && bottomUp) std::tie(t, b) = std::pair{height - b, height - t};
    auto cut = [](int64_t v, int most) {
      return static_cast<int>(std::clamp<int64_t>(v, 0, most));
    };
    return {cut(l, width), cut(t, height), cut(r, width), cut(b, height)};
  }
};

struct TFigure {
  platform::TArrayOfFloatPoint Points;
  bool Closed = false;
};

// The state of one play: device context, object table, path, the drawing being built.
class TMetafilePlayback {
 public:
  TMetafilePlayback(const TMetafilePlayer& player, float width, float height,
                    const TMetafileRemap& remap, const TGlyphEngine* glyphs)
      : FPlayer(player),
        FRemap(remap),
        FGlyphs(glyphs),
        FObjects(player.FHandles),
        FScaleX(width / player.FFrameWidth),
        FScaleY(height / player.FFrameHeight) {}

  TMetafileDrawing Run();

 private:
  void Play(const TEmfRecord& r);
  void PlayPoly(const TEmfRecord& r, bool small);
  void PlayPolyPoly(const TEmfRecord& r, bool small);
  void PlayShape(const TEmfRecord& r);
  void PlayArc(const TEmfRecord& r);
  void Select(uint32_t index);
  TGdiObject& Slot(uint32_t index);
  void RestoreDC(int32_t relative);
  void ModifyWorld(const TEmfRecord& r);
  void CreateFont(const TEmfRecord& r);

  void ClipRect(const TEmfRecord& r, TClipCombine mode);
  void SelectClipPath(uint32_t mode);
  void SelectClipRegion(const TEmfRecord& r);
  platform::TRect DestRect(double l, double t, double r, double b) const;

  // A transfer record's destination (logical units), its operation word and its source.
  struct TBlt {
    double X, Y, Cx, Cy;
    uint32_t Operation;
    uint32_t InfoOffset, InfoSize, BitsOffset, BitsSize, Usage;
    TSourceRect Part;
  };
  static TBlt ReadBlt(const TEmfRecord& r);
  void PlayBlt(const TEmfRecord& r);
  void PlayBlend(const TEmfRecord& r);
  void PlayWithoutSource(const TBlt& b, uint8_t rop, uint32_t pattern);
  void FillRect(double l, double t, double r, double b, platform::TColor32 color);
  platform::TBitmap32 SourcePart(const TEmfRecord& r, const TBlt& b, bool keepAlpha);
  void AddPicture(const platform::TRect& dest, platform::TBitmap32 picture);
  void ApplyRaster(const platform::TRect& dest, int width, int height,
                   const std::function<uint8_t(int, int)>& ropAt, const platform::TBitmap32* source,
                   uint32_t pattern);
  bool JoinMaskPair(const platform::TRect& dest, uint8_t rop, const platform::TBitmap32& source);
  void FlushRaster();
  void AddOp(TMetafileOp op);

  // Glyph outlines in logical units, relative to the reference point on the baseline.
  struct TTextRun {
    std::vector<std::vector<std::pair<double, double>>> Outline;
    double Width = 0;
  };
  TTextRun LayOutText(TGlyphFace& face, const TEmfRecord& r, double unitX, double unit) const;
  void PlayText(const TEmfRecord& r);
  TGlyphFace* Face(const TFontObject& font);

  TXform Mapping() const;
  platform::TFloatPoint ToDest(double x, double y) const;
  platform::TFloatPoint DeviceToDest(double x, double y) const;
  platform::TColor32 FillColor(uint32_t colorRef) const;
  double LineScale() const;
  platform::TArrayOfFloatPoint Ellipse(double l, double t, double r, double b) const;
  platform::TArrayOfFloatPoint RoundRect(double l, double t, double r, double b, double cw,
                                         double ch) const;
  void AddBezier(platform::TArrayOfFloatPoint& out, platform::TFloatPoint p1,
                 platform::TFloatPoint p2, platform::TFloatPoint p3) const;

  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  TFigure& OpenFigure();
  void FillAndStroke(const platform::TArrayOfArrayOfFloatPoint& contours, bool fill, bool stroke);
  void Stroke(const platform::TArrayOfArrayOfFloatPoint& contours, bool closed);
  void DrawPath(bool fill, bool stroke);
  void Emit(TMetafileOp op);

  const TMetafilePlayer& FPlayer;
  TMetafileRemap FRemap;
  const TGlyphEngine* FGlyphs;
  std::map<std::string, std::unique_ptr<TGlyphFace>> FFaces;
  size_t FImagePixels = 0;
  std::vector<TGdiObject> FObjects;
  double FScaleX, FScaleY;
  TDcState FDc;
  std::vector<TDcState> FSaved;
  bool FInPath = false;
  std::vector<TFigure> FPath;
  // Raster operations onto one rectangle, gathered until something else is drawn, so that a
  // mask and its picture become one picture with alpha.
  struct TPendingRaster {
    platform::TRect Dest;
    std::shared_ptr<const TMetafileClip> Clip;
    std::shared_ptr<TMetafileRaster> Raster;
    int Operations = 0;
    // The source of the first operation when it ORs a mask on (JoinMaskPair).
    std::optional<platform::TBitmap32> Mask;
  };
  std::optional<TPendingRaster> FRaster;
  TMetafileDrawing FDrawing;
};

}  // namespace engine
