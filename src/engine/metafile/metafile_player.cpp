#include "engine/metafile/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/fonts/font_error.h"
#include "engine/fonts/glyph_engine.h"
#include "engine/fonts/glyph_face.h"
#include "engine/fonts/utf16_text.h"
#include "engine/metafile/metafile_dib.h"
#include "engine/metafile/metafile_error.h"
#include "engine/metafile/wmf_converter.h"
#include "platform/polygon_offsetter.h"
#include "platform/stretch_transfer.h"

namespace engine {

namespace {

using platform::TArrayOfArrayOfFloatPoint;
using platform::TArrayOfFloatPoint;
using platform::TColor32;
using platform::TFloatPoint;

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr size_t kHeaderSize = 88;
constexpr uint32_t kStockFlag = 0x80000000u;
constexpr uint32_t kRemapBrush = 0x00DCFFFF;  // RGB(255, 255, 220)

enum TRecordType : uint32_t {
  emrHeader = 1,
  emrPolyBezier = 2,
  emrPolygon = 3,
  emrPolyline = 4,
  emrPolyBezierTo = 5,
  emrPolylineTo = 6,
  emrPolyPolyline = 7,
  emrPolyPolygon = 8,
  emrSetWindowExtEx = 9,
  emrSetWindowOrgEx = 10,
  emrSetViewportExtEx = 11,
  emrSetViewportOrgEx = 12,
  emrEof = 14,
  emrSetMapMode = 17,
  emrSetBkMode = 18,
  emrSetPolyFillMode = 19,
  emrSetTextAlign = 22,
  emrSetTextColor = 24,
  emrSetBkColor = 25,
  emrMoveToEx = 27,
  emrExcludeClipRect = 29,
  emrIntersectClipRect = 30,
  emrSaveDC = 33,
  emrRestoreDC = 34,
  emrSetWorldTransform = 35,
  emrModifyWorldTransform = 36,
  emrSelectObject = 37,
  emrCreatePen = 38,
  emrCreateBrushIndirect = 39,
  emrDeleteObject = 40,
  emrEllipse = 42,
  emrRectangle = 43,
  emrRoundRect = 44,
  emrArc = 45,
  emrChord = 46,
  emrPie = 47,
  emrLineTo = 54,
  emrArcTo = 55,
  emrBeginPath = 59,
  emrEndPath = 60,
  emrCloseFigure = 61,
  emrFillPath = 62,
  emrStrokeAndFillPath = 63,
  emrStrokePath = 64,
  emrSelectClipPath = 67,
  emrAbortPath = 68,
  emrExtSelectClipRgn = 75,
  emrBitBlt = 76,
  emrStretchBlt = 77,
  emrStretchDIBits = 81,
  emrExtCreateFontIndirectW = 82,
  emrExtTextOutW = 84,
  emrPolyBezier16 = 85,
  emrPolygon16 = 86,
  emrPolyline16 = 87,
  emrPolyBezierTo16 = 88,
  emrPolylineTo16 = 89,
  emrPolyPolyline16 = 90,
  emrPolyPolygon16 = 91,
  emrExtCreatePen = 95,
};

enum TMapMode : uint32_t {
  mmText = 1,
  mmLoMetric = 2,
  mmHiMetric = 3,
  mmLoEnglish = 4,
  mmHiEnglish = 5,
  mmTwips = 6,
  mmIsotropic = 7,
  mmAnisotropic = 8
};

// Raster operations drawn: the source copied, the brush, black and white.
constexpr uint32_t kSrcCopy = 0x00CC0020, kPatCopy = 0x00F00021, kBlackness = 0x00000042,
                   kWhiteness = 0x00FF0062;
// Text options and alignment bits.
constexpr uint32_t kEtoOpaque = 0x2, kEtoClipped = 0x4, kEtoPdy = 0x2000;
constexpr uint32_t kOpaque = 2;  // background mode
constexpr uint32_t kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;

// Millimetres per logical unit of a fixed mapping mode; 0 for the others.
double MillimetresPerUnit(uint32_t mode) {
  switch (mode) {
    case mmLoMetric:
      return 0.1;
    case mmHiMetric:
      return 0.01;
    case mmLoEnglish:
      return 0.254;
    case mmHiEnglish:
      return 0.0254;
    case mmTwips:
      return 25.4 / 1440;
    default:
      return 0;
  }
}

[[noreturn]] void Fail(const std::string& what) {
  throw EMetafileError("Invalid metafile: " + what);
}

TClipCombine ClipMode(uint32_t mode) {
  if (mode < ccAnd || mode > ccCopy) Fail("clipping mode");
  return static_cast<TClipCombine>(mode);
}

// Bounds-checked little-endian reads inside one record.
class TRecord {
 public:
  TRecord(const char* data, uint32_t size) : FData(data), FSize(size) {}
  uint32_t Type() const { return U32(0); }
  uint32_t Size() const { return FSize; }
  void Need(size_t offset, size_t bytes) const {
    if (offset > FSize || bytes > FSize - offset) Fail("record too short");
  }
  uint32_t U32(size_t offset) const {
    Need(offset, 4);
    uint32_t v;
    std::memcpy(&v, FData + offset, 4);
    return v;
  }
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  uint8_t U8(size_t offset) const {
    Need(offset, 1);
    return static_cast<uint8_t>(FData[offset]);
  }
  uint16_t U16(size_t offset) const { return static_cast<uint16_t>(I16(offset)); }
  std::string_view Bytes() const { return {FData, FSize}; }
  int16_t I16(size_t offset) const {
    Need(offset, 2);
    int16_t v;
    std::memcpy(&v, FData + offset, 2);
    return v;
  }
  float F32(size_t offset) const {
    const uint32_t bits = U32(offset);
    float v;
    std::memcpy(&v, &bits, 4);
    return std::isfinite(v) ? v : 0.0f;
  }

 private:
  const char* FData;
  uint32_t FSize;
};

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
  uint32_t BkMode = kOpaque;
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
  TArrayOfFloatPoint Points;
  bool Closed = false;
};

}  // namespace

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
  void Play(const TRecord& r);
  void PlayPoly(const TRecord& r, bool small);
  void PlayPolyPoly(const TRecord& r, bool small);
  void PlayShape(const TRecord& r);
  void PlayArc(const TRecord& r);
  void Select(uint32_t index);
  TGdiObject& Slot(uint32_t index);
  void RestoreDC(int32_t relative);
  void ModifyWorld(const TRecord& r);
  void CreateFont(const TRecord& r);

  void ClipRect(const TRecord& r, TClipCombine mode);
  void SelectClipPath(uint32_t mode);
  void SelectClipRegion(const TRecord& r);
  platform::TRect DestRect(double l, double t, double r, double b) const;

  void PlayBlt(const TRecord& r);
  void PlayStretchDIBits(const TRecord& r);
  void FillRect(double l, double t, double r, double b, TColor32 color);
  void DrawDib(const TRecord& r, uint32_t infoOffset, uint32_t infoSize, uint32_t bitsOffset,
               uint32_t bitsSize, const TSourceRect& source, double x, double y, double cx,
               double cy);

  // Glyph outlines in logical units, relative to the reference point on the baseline.
  struct TTextRun {
    std::vector<std::vector<std::pair<double, double>>> Outline;
    double Width = 0;
  };
  TTextRun LayOutText(TGlyphFace& face, const TRecord& r, double unitX, double unit) const;
  void PlayText(const TRecord& r);
  TGlyphFace* Face(const TFontObject& font);

  TXform Mapping() const;
  TFloatPoint ToDest(double x, double y) const;
  TFloatPoint DeviceToDest(double x, double y) const;
  TColor32 FillColor(uint32_t colorRef) const;
  double LineScale() const;
  TArrayOfFloatPoint Ellipse(double l, double t, double r, double b) const;
  TArrayOfFloatPoint RoundRect(double l, double t, double r, double b, double cw, double ch) const;
  void AddBezier(TArrayOfFloatPoint& out, TFloatPoint p1, TFloatPoint p2, TFloatPoint p3) const;

  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  TFigure& OpenFigure();
  void FillAndStroke(const TArrayOfArrayOfFloatPoint& contours, bool fill, bool stroke);
  void Stroke(const TArrayOfArrayOfFloatPoint& contours, bool closed);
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
  TMetafileDrawing FDrawing;
};

static bool IsPlaceableWmf(const std::string& bytes) {
  uint32_t key = 0;
  if (bytes.size() >= 4) std::memcpy(&key, bytes.data(), 4);
  return key == kPlaceableWmfKey;
}

TMetafilePlayer::TMetafilePlayer(std::string bytes) : FBytes(std::move(bytes)) {
  if (IsPlaceableWmf(FBytes)) FBytes = ConvertPlaceableWmf(FBytes);
  if (FBytes.size() < kHeaderSize) Fail("no header");
  const uint32_t headerSize = TRecord(FBytes.data(), 8).U32(4);
  if (headerSize < kHeaderSize || headerSize > FBytes.size()) Fail("header size");
  const TRecord h(FBytes.data(), headerSize);
  if (h.Type() != emrHeader || h.U32(40) != kEmfSignature) Fail("not an enhanced metafile");
  const uint32_t total = h.U32(48);
  if (total < headerSize || total > FBytes.size()) Fail("file size");
  FBytes.resize(total);
  FHandles = h.U32(56) & 0xFFFF;
  if (FHandles > kMaxHandles) Fail("object table too large");
  const int32_t devX = h.I32(72), devY = h.I32(76), mmX = h.I32(80), mmY = h.I32(84);
  if (devX <= 0 || devY <= 0 || mmX <= 0 || mmY <= 0) Fail("reference device");
  const double perUnitX = devX / (mmX * 100.0), perUnitY = devY / (mmY * 100.0);
  FPixelsPerMmX = perUnitX * 100;
  FPixelsPerMmY = perUnitY * 100;
  FFrameLeft = h.I32(24) * perUnitX;
  FFrameTop = h.I32(28) * perUnitY;
  FFrameWidth = (static_cast<double>(h.I32(32)) - h.I32(24)) * perUnitX;
  FFrameHeight = (static_cast<double>(h.I32(36)) - h.I32(28)) * perUnitY;
  if (!(FFrameWidth > 0) || !(FFrameHeight > 0) || FFrameWidth > 1e6 || FFrameHeight > 1e6)
    Fail("empty frame");
  FWidth = std::max(1, static_cast<int>(std::lround(FFrameWidth)));
  FHeight = std::max(1, static_cast<int>(std::lround(FFrameHeight)));
  CheckRecords();
}

void TMetafilePlayer::CheckRecords() {
  size_t offset = 0;
  while (offset < FBytes.size()) {
    if (FBytes.size() - offset < 8) Fail("record outside the file");
    const uint32_t size = TRecord(FBytes.data() + offset, 8).U32(4);
    if (size < 8 || size % 4 != 0 || size > FBytes.size() - offset) Fail("record size");
    ++FRecordCount;
    offset += size;
  }
}

TMetafileDrawing TMetafilePlayer::Play(float width, float height, const TMetafileRemap& remap,
                                       const TGlyphEngine* glyphs) const {
  if (!(width > 0) || !(height > 0)) return {};
  return TMetafilePlayback(*this, width, height, remap, glyphs).Run();
}

TMetafileDrawing TMetafilePlayback::Run() {
  const std::string& bytes = FPlayer.FBytes;
  size_t offset = 0;
  while (offset < bytes.size()) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + offset + 4, 4);
    const TRecord r(bytes.data() + offset, size);
    if (r.Type() == emrEof) break;
    Play(r);
    offset += size;
  }
  return std::move(FDrawing);
}

void TMetafilePlayback::Play(const TRecord& r) {
  switch (r.Type()) {
    case emrPolyBezier:
    case emrPolygon:
    case emrPolyline:
    case emrPolyBezierTo:
    case emrPolylineTo:
      PlayPoly(r, false);
      break;
    case emrPolyBezier16:
    case emrPolygon16:
    case emrPolyline16:
    case emrPolyBezierTo16:
    case emrPolylineTo16:
      PlayPoly(r, true);
      break;
    case emrPolyPolyline:
    case emrPolyPolygon:
      PlayPolyPoly(r, false);
      break;
    case emrPolyPolyline16:
    case emrPolyPolygon16:
      PlayPolyPoly(r, true);
      break;
    case emrEllipse:
    case emrRectangle:
    case emrRoundRect:
      PlayShape(r);
      break;
    case emrArc:
    case emrChord:
    case emrPie:
    case emrArcTo:
      PlayArc(r);
      break;
    case emrSetWindowExtEx:
      FDc.WinExtX = r.I32(8), FDc.WinExtY = r.I32(12);
      break;
    case emrSetWindowOrgEx:
      FDc.WinOrgX = r.I32(8), FDc.WinOrgY = r.I32(12);
      break;
    case emrSetViewportExtEx:
      FDc.VpExtX = r.I32(8), FDc.VpExtY = r.I32(12);
      break;
    case emrSetViewportOrgEx:
      FDc.VpOrgX = r.I32(8), FDc.VpOrgY = r.I32(12);
      break;
    case emrSetMapMode:
      FDc.MapMode = r.U32(8);
      break;
    case emrSetPolyFillMode:
      FDc.FillMode = r.U32(8) == 2 ? platform::pfWinding : platform::pfAlternate;
      break;
    case emrSetTextColor:
      FDc.TextColor = r.U32(8);
      break;
    case emrSetBkColor:
      FDc.BkColor = r.U32(8);
      break;
    case emrSetBkMode:
      FDc.BkMode = r.U32(8);
      break;
    case emrSetTextAlign:
      FDc.TextAlign = r.U32(8);
      break;
    case emrIntersectClipRect:
      ClipRect(r, ccAnd);
      break;
    case emrExcludeClipRect:
      ClipRect(r, ccDiff);
      break;
    case emrSelectClipPath:
      SelectClipPath(r.U32(8));
      break;
    case emrExtSelectClipRgn:
      SelectClipRegion(r);
      break;
    case emrBitBlt:
    case emrStretchBlt:
      PlayBlt(r);
      break;
    case emrStretchDIBits:
      PlayStretchDIBits(r);
      break;
    case emrExtCreateFontIndirectW:
      CreateFont(r);
      break;
    case emrExtTextOutW:
      PlayText(r);
      break;
    case emrMoveToEx:
      MoveTo(r.I32(8), r.I32(12));
      break;
    case emrLineTo:
      LineTo(r.I32(8), r.I32(12));
      break;
    case emrSaveDC:
      if (FSaved.size() >= TMetafilePlayer::kMaxSaveDepth) Fail("save depth");
      FSaved.push_back(FDc);
      break;
    case emrRestoreDC:
      RestoreDC(r.I32(8));
      break;
    case emrSetWorldTransform:
      FDc.World = {r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
      break;
    case emrModifyWorldTransform:
      ModifyWorld(r);
      break;
    case emrSelectObject:
      Select(r.U32(8));
      break;
    case emrCreatePen: {
      const uint32_t style = r.U32(12);
      Slot(r.U32(8)) = {TPenObject{(style & 0xF) == 5, r.U32(24), double(r.I32(16))}, {}, {}};
      break;
    }
    case emrExtCreatePen: {
      const uint32_t style = r.U32(28);
      Slot(r.U32(8)) = {TPenObject{(style & 0xF) == 5, r.U32(40), double(r.U32(32))}, {}, {}};
      break;
    }
    case emrCreateBrushIndirect: {
      const uint32_t style = r.U32(12);
      // Solid and hatched brushes paint in their colour; hollow and pattern brushes not at all.
      Slot(r.U32(8)) = {{}, TBrushObject{style != 0 && style != 2, r.U32(16)}, {}};
      break;
    }
    case emrDeleteObject:
      Slot(r.U32(8)) = {};
      break;
    case emrBeginPath:
      FInPath = true;
      FPath.clear();
      break;
    case emrEndPath:
      FInPath = false;
      break;
    case emrAbortPath:
      FInPath = false;
      FPath.clear();
      break;
    case emrCloseFigure:
      if (FInPath && !FPath.empty()) FPath.back().Closed = true;
      break;
    case emrFillPath:
      DrawPath(true, false);
      break;
    case emrStrokeAndFillPath:
      DrawPath(true, true);
      break;
    case emrStrokePath:
      DrawPath(false, true);
      break;
    default:
      break;
  }
}

TGdiObject& TMetafilePlayback::Slot(uint32_t index) {
  if (index == 0 || index >= FObjects.size()) Fail("object index");
  return FObjects[index];
}

void TMetafilePlayback::Select(uint32_t index) {
  if (index & kStockFlag) {
    static const uint32_t kBrushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
    const uint32_t stock = index & ~kStockFlag;
    if (stock < 5)
      FDc.Brush = {false, kBrushes[stock]};
    else if (stock == 5)
      FDc.Brush = {true, 0};
    else if (stock == 6)
      FDc.Pen = {false, 0xFFFFFF, 0};
    else if (stock == 7)
      FDc.Pen = {false, 0, 0};
    else if (stock == 8)
      FDc.Pen = {true, 0, 0};
    else if (stock >= 10 && stock <= 17 && stock != 15)
      FDc.Font = {};
    return;
  }
  const TGdiObject& object = Slot(index);
  if (object.Pen) FDc.Pen = *object.Pen;
  if (object.Brush) FDc.Brush = *object.Brush;
  if (object.Font) FDc.Font = *object.Font;
}

void TMetafilePlayback::CreateFont(const TRecord& r) {
  TFontObject font;
  font.Height = r.I32(12);
  font.Width = r.I32(16);
  font.Escapement = r.I32(20);
  font.Weight = r.I32(28);
  font.Italic = r.U8(32) != 0;
  font.Underline = r.U8(33) != 0;
  font.StrikeOut = r.U8(34) != 0;
  std::u16string name;
  for (size_t i = 0; i < 32; ++i) {
    const uint16_t unit = r.U16(40 + 2 * i);
    if (unit == 0) break;
    name.push_back(static_cast<char16_t>(unit));
  }
  if (!name.empty()) font.Name = FromUtf16(name);
  Slot(r.U32(8)) = {{}, {}, std::move(font)};
}

void TMetafilePlayback::RestoreDC(int32_t relative) {
  const int64_t depth = static_cast<int64_t>(FSaved.size());
  const int64_t target = relative < 0 ? depth + relative : int64_t{relative} - 1;
  if (target < 0 || target >= depth) Fail("restore without save");
  FDc = FSaved[static_cast<size_t>(target)];
  FSaved.resize(static_cast<size_t>(target));
}

void TMetafilePlayback::ModifyWorld(const TRecord& r) {
  const TXform x{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
  switch (r.U32(32)) {
    case 1:
      FDc.World = {};
      break;
    case 2:
      FDc.World = x.Then(FDc.World);
      break;
    case 3:
      FDc.World = FDc.World.Then(x);
      break;
    case 4:
      FDc.World = x;
      break;
    default:
      Fail("world transform mode");
  }
}

// Logical units to destination pixels: world, window to viewport, frame to destination. The
// fixed modes measure in physical units with y pointing up and use only the origins.
TXform TMetafilePlayback::Mapping() const {
  double sx = 1, sy = 1;
  if (const double mm = MillimetresPerUnit(FDc.MapMode); mm > 0) {
    sx = mm * FPlayer.FPixelsPerMmX;
    sy = -mm * FPlayer.FPixelsPerMmY;
  } else if (FDc.MapMode == mmIsotropic || FDc.MapMode == mmAnisotropic) {
    sx = FDc.WinExtX != 0 ? FDc.VpExtX / FDc.WinExtX : 1;
    sy = FDc.WinExtY != 0 ? FDc.VpExtY / FDc.WinExtY : 1;
    if (FDc.MapMode == mmIsotropic) {
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx);
      sy = std::copysign(m, sy);
    }
  }
  const TXform page{sx, 0, 0, sy, FDc.VpOrgX - FDc.WinOrgX * sx, FDc.VpOrgY - FDc.WinOrgY * sy};
  const TXform dest{
      FScaleX, 0, 0, FScaleY, -FPlayer.FFrameLeft * FScaleX, -FPlayer.FFrameTop * FScaleY};
  return FDc.World.Then(page).Then(dest);
}

// Far-off points are pulled in to where float pixels stay exact enough for the filler.
TFloatPoint TMetafilePlayback::ToDest(double x, double y) const {
  constexpr double kFar = 1e5;
  const TXform m = Mapping();
  return {static_cast<float>(std::clamp(x * m.M11 + y * m.M21 + m.Dx, -kFar, kFar)),
          static_cast<float>(std::clamp(x * m.M12 + y * m.M22 + m.Dy, -kFar, kFar))};
}

// Region records measure in pixels of the reference device.
TFloatPoint TMetafilePlayback::DeviceToDest(double x, double y) const {
  return {static_cast<float>((x - FPlayer.FFrameLeft) * FScaleX),
          static_cast<float>((y - FPlayer.FFrameTop) * FScaleY)};
}

TColor32 TMetafilePlayback::FillColor(uint32_t colorRef) const {
  const uint32_t c = colorRef & 0xFFFFFF;
  return c == kRemapBrush ? FRemap.Brush : platform::Color32FromColor(c);
}

double TMetafilePlayback::LineScale() const {
  const TXform m = Mapping();
  return std::sqrt(std::abs(m.M11 * m.M22 - m.M12 * m.M21));
}

void TMetafilePlayback::AddBezier(TArrayOfFloatPoint& out, TFloatPoint p1, TFloatPoint p2,
                                  TFloatPoint p3) const {
  const TFloatPoint p0 = out.back();
  const double length = std::hypot(p1.X - p0.X, p1.Y - p0.Y) +
                        std::hypot(p2.X - p1.X, p2.Y - p1.Y) + std::hypot(p3.X - p2.X, p3.Y - p2.Y);
  const int steps = std::clamp(static_cast<int>(std::ceil(length / 2)), 1, 64);
  if (out.size() + steps > TMetafilePlayer::kMaxPoints) Fail("too many points");
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back(
        {a * p0.X + b * p1.X + c * p2.X + d * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y});
  }
}

TArrayOfFloatPoint TMetafilePlayback::Ellipse(double l, double t, double r, double b) const {
  return RoundRect(l, t, r, b, r - l, b - t);
}

// A rectangle whose corners are quarters of a cw x ch ellipse; the whole ellipse when they
// span the rectangle.
TArrayOfFloatPoint TMetafilePlayback::RoundRect(double l, double t, double r, double b, double cw,
                                                double ch) const {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const double rx = std::min(std::abs(cw), r - l) / 2, ry = std::min(std::abs(ch), b - t) / 2;
  const TFloatPoint a = ToDest(l, t), c = ToDest(r, b);
  const double size = std::hypot(c.X - a.X, c.Y - a.Y);
  const int perQuarter = std::clamp(static_cast<int>(std::ceil(size / 8)), 2, 64);
  const double centres[4][2] = {
      {r - rx, b - ry}, {l + rx, b - ry}, {l + rx, t + ry}, {r - rx, t + ry}};
  TArrayOfFloatPoint points;
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= perQuarter; ++i) {
      const double angle = (q + static_cast<double>(i) / perQuarter) * M_PI / 2;
      points.push_back(
          ToDest(centres[q][0] + rx * std::cos(angle), centres[q][1] + ry * std::sin(angle)));
    }
  return points;
}

void TMetafilePlayback::PlayShape(const TRecord& r) {
  const double l = r.I32(8), t = r.I32(12), rr = r.I32(16), b = r.I32(20);
  TArrayOfFloatPoint points;
  if (r.Type() == emrEllipse)
    points = Ellipse(l, t, rr, b);
  else if (r.Type() == emrRoundRect)
    points = RoundRect(l, t, rr, b, r.I32(24), r.I32(28));
  else
    points = {ToDest(l, t), ToDest(rr, t), ToDest(rr, b), ToDest(l, b)};
  if (FInPath) {
    FPath.push_back({std::move(points), true});
    return;
  }
  FillAndStroke({std::move(points)}, true, true);
}

// Counter-clockwise on the page from the start radial to the end radial; the same radial twice
// is the whole ellipse.
void TMetafilePlayback::PlayArc(const TRecord& r) {
  double l = r.I32(8), t = r.I32(12), rr = r.I32(16), b = r.I32(20);
  if (l > rr) std::swap(l, rr);
  if (t > b) std::swap(t, b);
  const double cx = (l + rr) / 2, cy = (t + b) / 2, rx = (rr - l) / 2, ry = (b - t) / 2;
  const auto angle = [&](double x, double y) {
    return std::atan2(-(y - cy) / std::max(ry, 1e-9), (x - cx) / std::max(rx, 1e-9));
  };
  const double start = angle(r.I32(24), r.I32(28));
  double sweep = angle(r.I32(32), r.I32(36)) - start;
  while (sweep <= 0) sweep += 2 * M_PI;
  const TFloatPoint a = ToDest(l, t), c = ToDest(rr, b);
  const double size = std::hypot(c.X - a.X, c.Y - a.Y);
  const int steps = std::clamp(static_cast<int>(std::ceil(size * sweep / 16)), 2, 256);
  TArrayOfFloatPoint points;
  if (r.Type() == emrArcTo) points.push_back(ToDest(FDc.CurX, FDc.CurY));
  double x = 0, y = 0;
  for (int i = 0; i <= steps; ++i) {
    const double at = start + sweep * i / steps;
    x = cx + rx * std::cos(at), y = cy - ry * std::sin(at);
    points.push_back(ToDest(x, y));
  }
  if (r.Type() == emrPie) points.push_back(ToDest(cx, cy));
  const bool closed = r.Type() == emrChord || r.Type() == emrPie;
  if (r.Type() == emrArcTo) {
    FDc.CurX = x, FDc.CurY = y;
    if (FInPath) {
      TFigure& figure = OpenFigure();
      figure.Points.insert(figure.Points.end(), points.begin() + 1, points.end());
      return;
    }
  }
  if (FInPath) {
    FPath.push_back({std::move(points), closed});
    return;
  }
  if (closed)
    FillAndStroke({std::move(points)}, true, true);
  else
    Stroke({std::move(points)}, false);
}

void TMetafilePlayback::PlayPoly(const TRecord& r, bool small) {
  const uint32_t count = r.U32(24);
  const size_t pointSize = small ? 4 : 8;
  if (count > (r.Size() - 28) / pointSize) Fail("point count");
  std::vector<std::pair<double, double>> points(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 28 + i * pointSize;
    points[i] = small ? std::pair<double, double>{r.I16(at), r.I16(at + 2)}
                      : std::pair<double, double>{r.I32(at), r.I32(at + 4)};
  }
  const uint32_t type = small ? r.Type() - emrPolyBezier16 + emrPolyBezier : r.Type();
  if (type == emrPolylineTo || type == emrPolyBezierTo) {
    if (type == emrPolylineTo) {
      for (const auto& [x, y] : points) LineTo(x, y);
      return;
    }
    if (count % 3 != 0) Fail("bezier point count");
    TFigure& figure = OpenFigure();
    if (!FInPath) figure.Points = {ToDest(FDc.CurX, FDc.CurY)};
    for (uint32_t i = 0; i < count; i += 3)
      AddBezier(figure.Points, ToDest(points[i].first, points[i].second),
                ToDest(points[i + 1].first, points[i + 1].second),
                ToDest(points[i + 2].first, points[i + 2].second));
    if (count) FDc.CurX = points[count - 1].first, FDc.CurY = points[count - 1].second;
    if (!FInPath) {
      Stroke({std::move(figure.Points)}, false);
      FPath.clear();
    }
    return;
  }
  if (count == 0) return;
  TArrayOfFloatPoint out{ToDest(points[0].first, points[0].second)};
  if (type == emrPolyBezier) {
    if ((count - 1) % 3 != 0) Fail("bezier point count");
    for (uint32_t i = 1; i < count; i += 3)
      AddBezier(out, ToDest(points[i].first, points[i].second),
                ToDest(points[i + 1].first, points[i + 1].second),
                ToDest(points[i + 2].first, points[i + 2].second));
  } else {
    for (uint32_t i = 1; i < count; ++i) out.push_back(ToDest(points[i].first, points[i].second));
  }
  const bool closed = type == emrPolygon;
  if (FInPath) {
    FPath.push_back({std::move(out), closed});
    return;
  }
  if (closed)
    FillAndStroke({std::move(out)}, true, true);
  else
    Stroke({std::move(out)}, false);
}

void TMetafilePlayback::PlayPolyPoly(const TRecord& r, bool small) {
  const uint32_t polys = r.U32(24), total = r.U32(28);
  const size_t pointSize = small ? 4 : 8;
  const size_t room = r.Size() - 32;
  if (polys > room / 4 || total > (room - polys * 4) / pointSize) Fail("point count");
  const size_t base = 32 + size_t{polys} * 4;
  TArrayOfArrayOfFloatPoint contours(polys);
  size_t next = 0;
  for (uint32_t p = 0; p < polys; ++p) {
    const uint32_t n = r.U32(32 + p * 4);
    if (n > total - next) Fail("point count");
    for (uint32_t i = 0; i < n; ++i, ++next) {
      const size_t at = base + next * pointSize;
      contours[p].push_back(small ? ToDest(r.I16(at), r.I16(at + 2))
                                  : ToDest(r.I32(at), r.I32(at + 4)));
    }
  }
  const bool closed = r.Type() == emrPolyPolygon || r.Type() == emrPolyPolygon16;
  if (FInPath) {
    for (auto& contour : contours) FPath.push_back({std::move(contour), closed});
    return;
  }
  if (closed)
    FillAndStroke(contours, true, true);
  else
    Stroke(std::move(contours), false);
}

TFigure& TMetafilePlayback::OpenFigure() {
  if (!FInPath) {
    FPath.assign(1, {});
    return FPath.back();
  }
  if (FPath.empty() || FPath.back().Closed) FPath.push_back({{ToDest(FDc.CurX, FDc.CurY)}, false});
  return FPath.back();
}

void TMetafilePlayback::MoveTo(double x, double y) {
  FDc.CurX = x, FDc.CurY = y;
  if (FInPath) FPath.push_back({{ToDest(x, y)}, false});
}

void TMetafilePlayback::LineTo(double x, double y) {
  if (FInPath) {
    OpenFigure().Points.push_back(ToDest(x, y));
  } else {
    Stroke({{ToDest(FDc.CurX, FDc.CurY), ToDest(x, y)}}, false);
  }
  FDc.CurX = x, FDc.CurY = y;
}

void TMetafilePlayback::Emit(TMetafileOp op) {
  op.Clip = FDc.Clip;
  size_t points = 0;
  for (const auto& contour : op.Contours) points += contour.size();
  if (points >
      TMetafilePlayer::kMaxPoints - std::min(FDrawing.PointCount(), TMetafilePlayer::kMaxPoints))
    Fail("too many points");
  FDrawing.Add(std::move(op));
}

void TMetafilePlayback::FillAndStroke(const TArrayOfArrayOfFloatPoint& contours, bool fill,
                                      bool stroke) {
  if (fill && !FDc.Brush.Null) {
    TMetafileOp op;
    op.Contours = contours;
    op.Color = FillColor(FDc.Brush.Color);
    op.FillMode = FDc.FillMode;
    Emit(std::move(op));
  }
  if (stroke) Stroke(contours, true);
}

void TMetafilePlayback::Stroke(const TArrayOfArrayOfFloatPoint& contours, bool closed) {
  if (FDc.Pen.Null) return;
  const uint32_t c = FDc.Pen.Color & 0xFFFFFF;
  // Width 0 is the one-pixel cosmetic pen.
  const float width = static_cast<float>(std::max(1.0, FDc.Pen.Width * LineScale()));
  TMetafileOp op;
  op.Contours = platform::Grow(platform::BuildOutline(contours, closed), width / 2, 0.5f);
  op.Color = c == 0 ? FRemap.Pen : platform::Color32FromColor(c);
  op.FillMode = platform::pfWinding;
  Emit(std::move(op));
}

void TMetafilePlayback::DrawPath(bool fill, bool stroke) {
  FInPath = false;
  TArrayOfArrayOfFloatPoint closed, open;
  for (TFigure& figure : FPath) {
    if (figure.Points.size() < 2) continue;
    // Filling closes every figure.
    if (fill || figure.Closed)
      closed.push_back(figure.Points);
    else
      open.push_back(std::move(figure.Points));
  }
  FPath.clear();
  if (!closed.empty()) FillAndStroke(closed, fill, stroke);
  if (stroke && !open.empty()) Stroke(std::move(open), false);
}

// A logical rectangle in destination pixels, on whole pixels as the device clips.
platform::TRect TMetafilePlayback::DestRect(double l, double t, double r, double b) const {
  const TFloatPoint a = ToDest(l, t), c = ToDest(r, b);
  return {static_cast<int>(std::lround(std::min(a.X, c.X))),
          static_cast<int>(std::lround(std::min(a.Y, c.Y))),
          static_cast<int>(std::lround(std::max(a.X, c.X))),
          static_cast<int>(std::lround(std::max(a.Y, c.Y)))};
}

// Rectangles stay rectangles unless the mapping turns them.
void TMetafilePlayback::ClipRect(const TRecord& r, TClipCombine mode) {
  const double l = r.I32(8), t = r.I32(12), rr = r.I32(16), b = r.I32(20);
  const TXform m = Mapping();
  if (m.M12 == 0 && m.M21 == 0) {
    FDc.Clip = TMetafileClip::CombineRect(FDc.Clip, mode, DestRect(l, t, rr, b));
    return;
  }
  FDc.Clip = TMetafileClip::Combine(FDc.Clip, mode,
                                    {{ToDest(l, t), ToDest(rr, t), ToDest(rr, b), ToDest(l, b)}},
                                    platform::pfWinding);
}

void TMetafilePlayback::SelectClipPath(uint32_t mode) {
  const TClipCombine combine = ClipMode(mode);
  TArrayOfArrayOfFloatPoint area;
  for (TFigure& figure : FPath)
    if (figure.Points.size() >= 2) area.push_back(std::move(figure.Points));
  FPath.clear();
  FInPath = false;
  FDc.Clip = TMetafileClip::Combine(FDc.Clip, combine, std::move(area), FDc.FillMode);
}

// A region of rectangles; copying no region at all ends clipping.
void TMetafilePlayback::SelectClipRegion(const TRecord& r) {
  const uint32_t size = r.U32(8);
  const TClipCombine mode = ClipMode(r.U32(12));
  if (size == 0) {
    if (mode == ccCopy) FDc.Clip.reset();
    return;
  }
  r.Need(16, size);
  const uint32_t header = r.U32(16), count = r.U32(24);
  if (size < 32 || header < 32 || header > size || count > (size - header) / 16) Fail("region");
  TArrayOfArrayOfFloatPoint area;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 16 + size_t{header} + size_t{i} * 16;
    const TFloatPoint a = DeviceToDest(r.I32(at), r.I32(at + 4));
    const TFloatPoint c = DeviceToDest(r.I32(at + 8), r.I32(at + 12));
    area.push_back({a, {c.X, a.Y}, c, {a.X, c.Y}});
  }
  if (count == 1) {
    const TFloatPoint a = area[0][0], c = area[0][2];
    FDc.Clip = TMetafileClip::CombineRect(FDc.Clip, mode,
                                          {static_cast<int>(std::lround(std::min(a.X, c.X))),
                                           static_cast<int>(std::lround(std::min(a.Y, c.Y))),
                                           static_cast<int>(std::lround(std::max(a.X, c.X))),
                                           static_cast<int>(std::lround(std::max(a.Y, c.Y)))});
    return;
  }
  FDc.Clip = TMetafileClip::Combine(FDc.Clip, mode, std::move(area), platform::pfWinding);
}

void TMetafilePlayback::FillRect(double l, double t, double r, double b, TColor32 color) {
  TMetafileOp op;
  op.Contours = {{ToDest(l, t), ToDest(r, t), ToDest(r, b), ToDest(l, b)}};
  op.Color = color;
  Emit(std::move(op));
}

// Bit block transfers copy a bitmap, or without one paint the brush, black or white.
void TMetafilePlayback::PlayBlt(const TRecord& r) {
  const double x = r.I32(24), y = r.I32(28), cx = r.I32(32), cy = r.I32(36);
  const uint32_t rop = r.U32(40), usage = r.U32(80), infoOffset = r.U32(84), infoSize = r.U32(88),
                 bitsOffset = r.U32(92), bitsSize = r.U32(96);
  if (infoSize == 0) {
    if (rop == kPatCopy && !FDc.Brush.Null)
      FillRect(x, y, x + cx, y + cy, FillColor(FDc.Brush.Color));
    else if (rop == kBlackness)
      FillRect(x, y, x + cx, y + cy, platform::clBlack32);
    else if (rop == kWhiteness)
      FillRect(x, y, x + cx, y + cy, platform::clWhite32);
    return;
  }
  if (rop != kSrcCopy || usage != 0) return;
  const int32_t sx = r.I32(44), sy = r.I32(48);
  const bool stretch = r.Type() == emrStretchBlt;
  const int32_t scx = stretch ? r.I32(100) : static_cast<int32_t>(cx);
  const int32_t scy = stretch ? r.I32(104) : static_cast<int32_t>(cy);
  DrawDib(r, infoOffset, infoSize, bitsOffset, bitsSize, {sx, sy, scx, scy, false}, x, y, cx, cy);
}

// The source rectangle of a bottom-up bitmap counts its rows from the bottom.
void TMetafilePlayback::PlayStretchDIBits(const TRecord& r) {
  const int32_t sx = r.I32(32), sy = r.I32(36), scx = r.I32(40), scy = r.I32(44);
  const uint32_t infoOffset = r.U32(48), infoSize = r.U32(52), bitsOffset = r.U32(56),
                 bitsSize = r.U32(60), usage = r.U32(64), rop = r.U32(68);
  if (rop != kSrcCopy || usage != 0 || infoSize == 0) return;
  DrawDib(r, infoOffset, infoSize, bitsOffset, bitsSize, {sx, sy, scx, scy, true}, r.I32(24),
          r.I32(28), r.I32(72), r.I32(76));
}

void TMetafilePlayback::DrawDib(const TRecord& r, uint32_t infoOffset, uint32_t infoSize,
                                uint32_t bitsOffset, uint32_t bitsSize, const TSourceRect& part,
                                double x, double y, double cx, double cy) {
  platform::TBitmap32 dib = ReadMetafileDib(r.Bytes(), infoOffset, infoSize, bitsOffset, bitsSize,
                                            TMetafilePlayer::kMaxImagePixels - FImagePixels);
  FImagePixels += static_cast<size_t>(dib.Width()) * static_cast<size_t>(dib.Height());
  const platform::TRect source = part.Within(dib.Width(), dib.Height(), r.I32(infoOffset + 8) > 0);
  const platform::TRect dest = DestRect(x, y, x + cx, y + cy);
  if (source.IsEmpty() || dest.IsEmpty()) return;
  TMetafileOp op;
  if (source == dib.BoundsRect()) {
    op.Image = std::make_shared<const platform::TBitmap32>(std::move(dib));
  } else {
    auto part = std::make_shared<platform::TBitmap32>(source.Width(), source.Height());
    platform::BlockTransfer(*part, 0, 0, part->BoundsRect(), dib, source, platform::dmOpaque);
    op.Image = std::move(part);
  }
  op.ImageRect = dest;
  op.Clip = FDc.Clip;
  FDrawing.Add(std::move(op));
}

// Faces are opened once per play; a name the engine cannot open draws no text.
TGlyphFace* TMetafilePlayback::Face(const TFontObject& font) {
  const TFontStyles style =
      static_cast<TFontStyles>((font.Weight >= 600 ? fsBold : 0) | (font.Italic ? fsItalic : 0));
  const std::string key = font.Name + '\n' + std::to_string(style);
  auto found = FFaces.find(key);
  if (found == FFaces.end()) {
    std::unique_ptr<TGlyphFace> face;
    try {
      face = FGlyphs->OpenFace(font.Name, style);
    } catch (const EFontError&) {
    }
    found = FFaces.emplace(key, std::move(face)).first;
  }
  return found->second.get();
}

// The glyphs of a text record in logical units along the baseline: each glyph's outline
// (advanced to its place, y down, unitX across and unit up per glyph unit) and the run's width.
TMetafilePlayback::TTextRun TMetafilePlayback::LayOutText(TGlyphFace& face, const TRecord& r,
                                                          double unitX, double unit) const {
  const uint32_t count = r.U32(44), stringOffset = r.U32(48), options = r.U32(52),
                 dxOffset = r.U32(72);
  const size_t step = (options & kEtoPdy) ? 8 : 4;
  TTextRun run;
  std::vector<TOutlineBuilder::TContour> contours;
  size_t points = 0;
  for (uint32_t i = 0; i < count; ++i) {
    contours.clear();
    const TGlyphMetrics metrics = face.LoadGlyph(r.U16(stringOffset + 2 * size_t{i}), contours);
    for (const TOutlineBuilder::TContour& contour : contours) {
      points += contour.size();
      if (points > TMetafilePlayer::kMaxPoints) Fail("too many points");
      std::vector<std::pair<double, double>>& out = run.Outline.emplace_back();
      out.reserve(contour.size());
      for (const platform::TFixedPoint& p : contour)
        out.push_back({run.Width + p.X / 65536.0 * unitX, p.Y / 65536.0 * unit});
    }
    run.Width += dxOffset != 0 ? r.I32(dxOffset + step * i) : metrics.Advance * unitX;
  }
  return run;
}

// The glyphs' outlines, filled in the text colour over their cells in the background colour
// when the background mode is opaque, then the underline and strikeout bars. The reference
// point is placed by the text alignment; the baseline turns by the font's escapement.
void TMetafilePlayback::PlayText(const TRecord& r) {
  const uint32_t count = r.U32(44), stringOffset = r.U32(48), options = r.U32(52),
                 dxOffset = r.U32(72);
  r.Need(stringOffset, size_t{count} * 2);
  if (dxOffset != 0) r.Need(dxOffset, size_t{count} * ((options & kEtoPdy) ? 8 : 4));
  const double rl = r.I32(56), rt = r.I32(60), rr = r.I32(64), rb = r.I32(68);
  if (options & kEtoOpaque) FillRect(rl, rt, rr, rb, FillColor(FDc.BkColor));
  TGlyphFace* face = FGlyphs && count > 0 ? Face(FDc.Font) : nullptr;
  if (!face) return;
  const TFontObject& font = FDc.Font;
  // Height 0 asks for the device's default size.
  const int32_t cell = std::max(1, face->Ascent() + face->Descent());
  const double em = font.Height < 0   ? -static_cast<double>(font.Height)
                    : font.Height > 0 ? font.Height * 1000.0 / cell
                                      : 12.0;
  const double unit = em / 1000;  // logical units per glyph unit
  // A font width stretches the glyphs to that average character width.
  const double unitX = font.Width != 0 && face->AverageWidth() > 0
                           ? std::abs(static_cast<double>(font.Width)) / face->AverageWidth()
                           : unit;
  const TTextRun run = LayOutText(*face, r, unitX, unit);

  const bool updateCp = FDc.TextAlign & kTaUpdateCp;
  const double refX = updateCp ? FDc.CurX : r.I32(36), refY = updateCp ? FDc.CurY : r.I32(40);
  const uint32_t horizontal = FDc.TextAlign & kTaCenter, vertical = FDc.TextAlign & kTaBaseline;
  const double du = horizontal == kTaCenter  ? -run.Width / 2
                    : horizontal == kTaRight ? -run.Width
                                             : 0;
  const double dv = vertical == kTaBaseline ? 0
                    : vertical == kTaBottom ? -face->Descent() * unit
                                            : face->Ascent() * unit;
  const double angle = font.Escapement / 10.0 * M_PI / 180;
  const double ySign = Mapping().M22 < 0 ? -1 : 1;
  const double cosA = std::cos(angle), sinA = std::sin(angle);
  // Along the baseline (u) and down from it (v) to destination pixels.
  const auto place = [&](double u, double v) {
    u += du, v += dv;
    return ToDest(refX + u * cosA + v * sinA, refY + ySign * (v * cosA - u * sinA));
  };
  // The run's width between two depths below the baseline.
  const auto band = [&](double top, double bottom) {
    return TArrayOfFloatPoint{place(0, top), place(run.Width, top), place(run.Width, bottom),
                              place(0, bottom)};
  };
  if (updateCp) FDc.CurX = refX + run.Width * cosA, FDc.CurY = refY - ySign * run.Width * sinA;

  const std::shared_ptr<const TMetafileClip> saved = FDc.Clip;
  if (options & kEtoClipped)
    FDc.Clip = TMetafileClip::CombineRect(saved, ccAnd, DestRect(rl, rt, rr, rb));
  if (FDc.BkMode == kOpaque && !(options & kEtoOpaque)) {
    TMetafileOp cell;
    cell.Contours = {band(-face->Ascent() * unit, face->Descent() * unit)};
    cell.Color = FillColor(FDc.BkColor);
    Emit(std::move(cell));
  }
  TMetafileOp glyphs;
  for (const auto& glyph : run.Outline) {
    TArrayOfFloatPoint& out = glyphs.Contours.emplace_back();
    out.reserve(glyph.size());
    for (const auto& [u, v] : glyph) out.push_back(place(u, v));
  }
  glyphs.Color = FillColor(FDc.TextColor);
  glyphs.FillMode = platform::pfWinding;
  // The bars apart from the glyphs, whose contours could cancel theirs; a bar is at least one
  // pixel thick.
  TMetafileOp bars;
  bars.Color = glyphs.Color;
  const double pixel = 1 / std::max(LineScale(), 1e-9);
  for (const auto& [on, line] : {std::pair{font.Underline, face->Underline()},
                                 std::pair{font.StrikeOut, face->Strikeout()}}) {
    if (!on) continue;
    const double half = std::max(line.Thickness * unit, pixel) / 2;
    bars.Contours.push_back(band(-line.Position * unit - half, -line.Position * unit + half));
  }
  Emit(std::move(glyphs));
  if (!bars.Contours.empty()) Emit(std::move(bars));
  FDc.Clip = saved;
}

}  // namespace engine
