/*
 * Names the numbers of the enhanced-metafile format and reads fields out of one record at a time.
 * TEmfRecord wraps a byte range it does not own; 32-bit and floating-point reads go through U32,
 * 16-bit ones through I16, and each field read passes Need before a byte is touched. A read past
 * the end, like a clipping mode out of range, ends in InvalidMetafile, which throws
 * EMetafileError.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/metafile/metafile_clip.h"
#include "engine/metafile/metafile_error.h"

namespace engine {

// The numbers of the enhanced-metafile format that the player reads.
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr size_t kEmfHeaderSize = 88;
constexpr uint32_t kStockFlag = 0x80000000u;
// Laid out as a COLORREF with red in the lowest byte: FF is red, the next FF green and DC (220)
// blue.
constexpr uint32_t kRemapBrush = 0x00DCFFFF;  // RGB(255, 255, 220)

// The values are the type numbers stored in the file, so they cannot be renumbered; gaps are types
// without a name here.
enum TEmfRecordType : uint32_t {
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
  emrMaskBlt = 78,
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
  emrAlphaBlend = 114,
  emrTransparentBlt = 116,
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

// The truth table of a ternary raster operation (bits 16..23 of its code) that copies the
// source.
constexpr uint8_t kSrcCopyRop = 0xCC;
// The ones that OR (SRCPAINT) and AND (SRCAND) the source onto the destination.
constexpr uint8_t kSrcPaintRop = 0xEE, kSrcAndRop = 0x88;
// The blend function's operation (over) and its alpha format (the source has alpha).
constexpr uint32_t kAcSrcOver = 0, kAcSrcAlpha = 1;
// Text options and alignment bits.
constexpr uint32_t kEtoOpaque = 0x2, kEtoClipped = 0x4, kEtoPdy = 0x2000;
constexpr uint32_t kOpaqueBackground = 2;  // background mode
// Not independent bits: kTaCenter (6) contains kTaRight (2), and kTaBaseline (24) contains
// kTaBottom (8). Mask with the larger value and compare, since 6 & 2 is non-zero for centred text
// too.
constexpr uint32_t kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;

[[noreturn]] inline void InvalidMetafile(const std::string& what) {
  throw EMetafileError("Invalid metafile: " + what);
}

// The range is checked before the cast because a value outside 1..5 would match no case where the
// mode is switched on; 0 and 6 both raise.
inline TClipCombine ClipMode(uint32_t mode) {
  if (mode < ccAnd || mode > ccCopy) InvalidMetafile("clipping mode");
  return static_cast<TClipCombine>(mode);
}

// Bounds-checked little-endian reads inside one record.
class TEmfRecord {
 public:
  // Keeps only the pointer, so data must outlive the record and hold size bytes.
  TEmfRecord(const char* data, uint32_t size) : FData(data), FSize(size) {}
  uint32_t Type() const { return U32(0); }
  uint32_t Size() const { return FSize; }
  void Need(size_t offset, size_t bytes) const {
    // Testing offset first keeps FSize - offset from wrapping. In a 12-byte record, 4 bytes at
    // offset 8 pass (4 > 4 is false) and at offset 10 fail (4 > 2).
    if (offset > FSize || bytes > FSize - offset) InvalidMetafile("record too short");
  }
  uint32_t U32(size_t offset) const {
    Need(offset, 4);
    // Copied instead of read through a cast pointer, as the offset need not be aligned.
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
    // Infinities and NaN become 0, so callers compute with finite numbers only.
    return std::isfinite(v) ? v : 0.0f;
  }

 private:
  const char* FData;
  uint32_t FSize;
};

}  // namespace engine
