#include "engine/metafile/wmf_converter.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/metafile/metafile_dib.h"
#include "engine/metafile/metafile_error.h"
#include "engine/metafile/metafile_player.h"
#include "platform/cp1252.h"

namespace engine {

namespace {

constexpr size_t kPlaceableSize = 22;
constexpr size_t kWmfHeaderSize = 18;
constexpr int kScreenDpi = 96;
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint16_t kEtoOpaque = 0x2, kEtoClipped = 0x4;
constexpr int32_t kRgnCopy = 5;

[[noreturn]] void Fail(const std::string& what) {
  throw EMetafileError("Invalid metafile: " + what);
}

// Little-endian words of one record, checked against the record.
class TWords {
 public:
  TWords(const char* data, size_t count) : FData(data), FCount(count) {}
  size_t Count() const { return FCount; }
  uint16_t U16(size_t index) const {
    if (index >= FCount) Fail("record too short");
    uint16_t v;
    std::memcpy(&v, FData + 2 * index, 2);
    return v;
  }
  int16_t I16(size_t index) const { return static_cast<int16_t>(U16(index)); }
  uint32_t U32(size_t index) const { return U16(index) | (uint32_t{U16(index + 1)} << 16); }
  // The bytes from a word to the end of the record.
  std::string_view Tail(size_t index) const {
    if (index > FCount) Fail("record too short");
    return {FData + 2 * index, 2 * (FCount - index)};
  }

 private:
  const char* FData;
  size_t FCount;
};

class TEmfWriter {
 public:
  // 32-bit values, then bytes padded to whole words.
  void Record(uint32_t type, const std::vector<int32_t>& values, std::string_view tail = {}) {
    const size_t padded = (tail.size() + 3) / 4 * 4;
    if (padded > UINT32_MAX - 8 - 4 * values.size()) Fail("record size");
    Put(type);
    Put(static_cast<uint32_t>(8 + 4 * values.size() + padded));
    for (int32_t v : values) Put(static_cast<uint32_t>(v));
    FBytes += tail;
    FBytes.append(padded - tail.size(), '\0');
  }
  // A record of 16-bit points (polygon, polyline), its count and points taken from the words.
  void Points16(uint32_t type, const std::vector<int32_t>& head, const TWords& w, size_t first,
                size_t points) {
    std::vector<int32_t> values{0, 0, 0, 0};
    values.insert(values.end(), head.begin(), head.end());
    for (size_t i = 0; i < points; ++i)
      values.push_back(
          static_cast<int32_t>(w.U16(first + 2 * i) | (uint32_t{w.U16(first + 2 * i + 1)} << 16)));
    Record(type, values);
  }
  std::string& Bytes() { return FBytes; }

 private:
  void Put(uint32_t v) { FBytes.append(reinterpret_cast<const char*>(&v), 4); }
  std::string FBytes;
};

// 8-bit text as UTF-16 units, one per byte.
std::u16string Cp1252Units(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (char c : bytes) {
    const char32_t cp = platform::Cp1252CodePoint(static_cast<unsigned char>(c));
    units.push_back(static_cast<char16_t>(cp));
  }
  return units;
}

std::string_view UnitBytes(const std::u16string& units) {
  return {reinterpret_cast<const char*>(units.data()), units.size() * 2};
}

// An object slot; a region keeps its rectangles (left, top, right, bottom) for selecting.
struct TWmfObject {
  bool Used = false;
  std::optional<std::vector<std::array<int32_t, 4>>> Region;
};

class TWmfConversion {
 public:
  explicit TWmfConversion(std::string_view wmf) : FWmf(wmf) {}
  std::string Run();

 private:
  void Convert(uint16_t function, const TWords& w);
  int32_t Allocate(TWmfObject object = {});
  int32_t Handle(uint16_t slot) const;
  void Select(uint16_t slot);
  void CreateRegion(const TWords& w);
  void SelectRegion(uint16_t slot);
  void CreateFont(const TWords& w);
  void Text(int32_t x, int32_t y, uint32_t options, const std::array<int32_t, 4>& rect,
            std::string_view text, const std::vector<int32_t>& dx);
  void ExtTextOut(const TWords& w);
  void Blt(uint16_t function, const TWords& w);
  void StretchDib(const TWords& w);
  void SetDibToDevice(const TWords& w);
  void StretchDibits(const std::array<int32_t, 8>& place, uint32_t usage, uint32_t rop,
                     std::string_view dib);

  std::string_view FWmf;
  TEmfWriter FOut;
  std::vector<TWmfObject> FSlots;
  // Corners of the regions selected so far, capped as the player caps points: selecting a
  // region writes all its rectangles again.
  size_t FRegionPoints = 0;
};

int32_t TWmfConversion::Allocate(TWmfObject object) {
  for (size_t i = 0; i < FSlots.size(); ++i)
    if (!FSlots[i].Used) {
      FSlots[i] = std::move(object);
      FSlots[i].Used = true;
      return static_cast<int32_t>(i + 1);
    }
  Fail("object table full");
}

int32_t TWmfConversion::Handle(uint16_t slot) const {
  if (slot >= FSlots.size()) Fail("object index");
  return slot + 1;
}

std::string TWmfConversion::Run() {
  if (FWmf.size() < kPlaceableSize + kWmfHeaderSize) Fail("no header");
  const TWords placeable(FWmf.data(), kPlaceableSize / 2);
  const int left = placeable.I16(3), top = placeable.I16(4);
  const int right = placeable.I16(5), bottom = placeable.I16(6), inch = placeable.U16(7);
  const int width = right - left, height = bottom - top;
  if (width <= 0 || height <= 0 || inch == 0) Fail("empty frame");
  const TWords header(FWmf.data() + kPlaceableSize, kWmfHeaderSize / 2);
  const uint16_t headerWords = header.U16(1);
  const uint16_t objects = header.U16(5);
  if (headerWords < kWmfHeaderSize / 2) Fail("header size");
  if (objects >= TMetafilePlayer::kMaxHandles) Fail("object table too large");
  FSlots.assign(objects, {});

  // The frame at 96 dpi on a reference device of 96 dpi; the bounding box maps onto it.
  const double dpmm = kScreenDpi / 25.4;
  const int32_t frameWidth = static_cast<int32_t>(std::lround(width * 2540.0 / inch));
  const int32_t frameHeight = static_cast<int32_t>(std::lround(height * 2540.0 / inch));
  const auto pixels = [&](int32_t frame) {
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(frame * dpmm / 100)));
  };
  FOut.Record(1, {0,
                  0,
                  pixels(frameWidth),
                  pixels(frameHeight),
                  0,
                  0,
                  frameWidth,
                  frameHeight,
                  0x464D4520,
                  0x10000,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  960,
                  960,
                  254,
                  254});
  FOut.Record(17, {8});
  FOut.Record(10, {left, top});
  FOut.Record(9, {width, height});
  FOut.Record(11, {pixels(frameWidth), pixels(frameHeight)});

  size_t offset = kPlaceableSize + size_t{headerWords} * 2;
  while (offset < FWmf.size()) {
    if (FWmf.size() - offset < 6) Fail("record outside the file");
    const TWords head(FWmf.data() + offset, 3);
    const uint32_t words = head.U32(0);
    if (words < 3 || words > (FWmf.size() - offset) / 2) Fail("record size");
    const uint16_t function = head.U16(2);
    if (function == 0) break;
    Convert(function, TWords(FWmf.data() + offset + 6, words - 3));
    offset += size_t{words} * 2;
  }
  FOut.Record(14, {0, 0, 20});
  std::string& bytes = FOut.Bytes();
  const uint32_t total = static_cast<uint32_t>(bytes.size());
  std::memcpy(bytes.data() + 48, &total, 4);
  const uint16_t handles = static_cast<uint16_t>(objects + 1);
  std::memcpy(bytes.data() + 56, &handles, 2);
  return std::move(bytes);
}

void TWmfConversion::Convert(uint16_t function, const TWords& w) {
  switch (function) {
    case 0x0324:    // polygon
    case 0x0325: {  // polyline
      const uint16_t count = w.U16(0);
      if (count > (w.Count() - 1) / 2) Fail("point count");
      FOut.Points16(function == 0x0324 ? 86 : 87, {count}, w, 1, count);
      break;
    }
    case 0x0538: {  // polypolygon
      const uint16_t polys = w.U16(0);
      if (polys > w.Count() - 1) Fail("point count");
      std::vector<int32_t> head{polys, 0};
      size_t total = 0;
      for (uint16_t i = 0; i < polys; ++i) {
        head.push_back(w.U16(1 + i));
        total += w.U16(1 + i);
      }
      if (total > (w.Count() - 1 - polys) / 2) Fail("point count");
      head[1] = static_cast<int32_t>(total);
      FOut.Points16(91, head, w, 1 + size_t{polys}, total);
      break;
    }
    case 0x0214:
      FOut.Record(27, {w.I16(1), w.I16(0)});
      break;  // move to (y, x)
    case 0x0213:
      FOut.Record(54, {w.I16(1), w.I16(0)});
      break;      // line to
    case 0x041B:  // rectangle (bottom, right, top, left)
    case 0x0418:  // ellipse
      FOut.Record(function == 0x041B ? 43 : 42, {w.I16(3), w.I16(2), w.I16(1), w.I16(0)});
      break;
    case 0x0817:  // arc (end y, end x, start y, start x, bottom, right, top, left)
    case 0x081A:  // pie
    case 0x0830:  // chord
      FOut.Record(function == 0x0817   ? 45
                  : function == 0x081A ? 47
                                       : 46,
                  {w.I16(7), w.I16(6), w.I16(5), w.I16(4), w.I16(3), w.I16(2), w.I16(1), w.I16(0)});
      break;
    case 0x061C:  // round rectangle (height, width, bottom, right, top, left)
      FOut.Record(44, {w.I16(5), w.I16(4), w.I16(3), w.I16(2), w.I16(1), w.I16(0)});
      break;
    case 0x020B:
      FOut.Record(10, {w.I16(1), w.I16(0)});
      break;  // window origin (y, x)
    case 0x020C:
      FOut.Record(9, {w.I16(1), w.I16(0)});
      break;  // window extent
    case 0x0106:
      FOut.Record(19, {w.U16(0)});
      break;  // fill mode
    case 0x001E:
      FOut.Record(33, {});
      break;  // save
    case 0x0127:
      FOut.Record(34, {w.I16(0)});
      break;  // restore
    case 0x012D:
      Select(w.U16(0));
      break;
    case 0x01F0:  // delete
      FOut.Record(40, {Handle(w.U16(0))});
      FSlots[w.U16(0)] = {};
      break;
    case 0x02FA:  // pen: style, width (x, y), colour
      FOut.Record(38, {Allocate(), w.U16(0), w.I16(1), 0, static_cast<int32_t>(w.U32(3))});
      break;
    case 0x02FC:  // brush: style, colour, hatch
      FOut.Record(39, {Allocate(), w.U16(0), static_cast<int32_t>(w.U32(1)), w.U16(3)});
      break;
    case 0x00F7:
    case 0x01F9:
    case 0x0142:
      // Palettes and pattern brushes take a slot and draw nothing here.
      Allocate();
      break;
    case 0x06FF:
      CreateRegion(w);
      break;
    case 0x0416:  // intersect clip rectangle (bottom, right, top, left)
    case 0x0415:  // exclude clip rectangle
      FOut.Record(function == 0x0416 ? 30 : 29, {w.I16(3), w.I16(2), w.I16(1), w.I16(0)});
      break;
    case 0x012C:
      SelectRegion(w.U16(0));
      break;
    case 0x02FB:
      CreateFont(w);
      break;
    case 0x0209:
      FOut.Record(24, {static_cast<int32_t>(w.U32(0))});
      break;  // text colour
    case 0x0201:
      FOut.Record(25, {static_cast<int32_t>(w.U32(0))});
      break;  // background colour
    case 0x0102:
      FOut.Record(18, {w.U16(0)});
      break;  // background mode
    case 0x012E:
      FOut.Record(22, {w.U16(0)});
      break;        // text alignment
    case 0x0521: {  // text out: length, the bytes (padded to words), y, x
      const uint16_t length = w.U16(0);
      const size_t after = 1 + (size_t{length} + 1) / 2;
      Text(w.I16(after + 1), w.I16(after), 0, {0, 0, 0, 0}, w.Tail(1).substr(0, length), {});
      break;
    }
    case 0x0A32:
      ExtTextOut(w);
      break;
    case 0x0940:
    case 0x0B41:
      Blt(function, w);
      break;
    case 0x0F43:
      StretchDib(w);
      break;
    case 0x0D33:
      SetDibToDevice(w);
      break;
    default:
      break;
  }
}

// Selecting a region clips to it, as selecting it as the clip region does.
void TWmfConversion::Select(uint16_t slot) {
  const int32_t handle = Handle(slot);
  if (FSlots[slot].Region)
    SelectRegion(slot);
  else
    FOut.Record(37, {handle});
}

// The region's scans: each a count of x values, top, bottom, the (left, right) pairs and the
// count again.
void TWmfConversion::CreateRegion(const TWords& w) {
  const uint16_t scans = w.U16(5);
  std::vector<std::array<int32_t, 4>> rects;
  size_t at = 11;
  for (uint16_t s = 0; s < scans; ++s) {
    const uint16_t count = w.U16(at);
    const int32_t top = w.I16(at + 1), bottom = w.I16(at + 2);
    for (size_t i = 0; i + 1 < count; i += 2)
      rects.push_back({w.I16(at + 3 + i), top, w.I16(at + 4 + i), bottom});
    at += 4 + size_t{count};
  }
  Allocate({false, std::move(rects)});
}

// The region replaces the clip: one rectangle clips as a rectangle, more as a clip path; a slot
// without a region ends clipping.
void TWmfConversion::SelectRegion(uint16_t slot) {
  Handle(slot);
  FOut.Record(75, {0, kRgnCopy});
  if (!FSlots[slot].Region) return;
  const std::vector<std::array<int32_t, 4>>& rects = *FSlots[slot].Region;
  FRegionPoints += 4 * rects.size();
  if (FRegionPoints > TMetafilePlayer::kMaxPoints) Fail("too many points");
  if (rects.size() <= 1) {
    const std::array<int32_t, 4> r = rects.empty() ? std::array<int32_t, 4>{} : rects[0];
    FOut.Record(30, {r[0], r[1], r[2], r[3]});
    return;
  }
  FOut.Record(59, {});
  for (const auto& r : rects) FOut.Record(43, {r[0], r[1], r[2], r[3]});
  FOut.Record(60, {});
  FOut.Record(67, {kRgnCopy});
}

// Height, width, escapement, orientation, weight, eight style bytes, then the face name as
// 8-bit text.
void TWmfConversion::CreateFont(const TWords& w) {
  const std::string_view styles = w.Tail(5).substr(0, 8);
  if (styles.size() < 8) Fail("record too short");
  std::string_view name = w.Tail(9).substr(0, 32);
  name = name.substr(0, std::min<size_t>(name.find('\0'), 31));
  std::u16string face = Cp1252Units(name);
  face.resize(32, u'\0');
  int32_t packed[2];
  std::memcpy(packed, styles.data(), 8);
  FOut.Record(82,
              {Allocate(), w.I16(0), w.I16(1), w.I16(2), w.I16(3), w.I16(4), packed[0], packed[1]},
              UnitBytes(face));
}

// An enhanced text record: the UTF-16 string, then the advances when there are some.
void TWmfConversion::Text(int32_t x, int32_t y, uint32_t options,
                          const std::array<int32_t, 4>& rect, std::string_view text,
                          const std::vector<int32_t>& dx) {
  constexpr int32_t kStringOffset = 76;
  const std::u16string units = Cp1252Units(text);
  std::string tail(UnitBytes(units));
  tail.resize((tail.size() + 3) / 4 * 4, '\0');
  const int32_t dxOffset = dx.empty() ? 0 : kStringOffset + static_cast<int32_t>(tail.size());
  tail.append(reinterpret_cast<const char*>(dx.data()), dx.size() * 4);
  FOut.Record(84,
              {0, 0, 0, 0, 1, 0, 0, x, y, static_cast<int32_t>(units.size()), kStringOffset,
               static_cast<int32_t>(options), rect[0], rect[1], rect[2], rect[3], dxOffset},
              tail);
}

// y, x, length, options, the rectangle when the options use one, the bytes (padded to words),
// the advances when the record holds them.
void TWmfConversion::ExtTextOut(const TWords& w) {
  const uint16_t length = w.U16(2), options = w.U16(3);
  std::array<int32_t, 4> rect{};
  size_t at = 4;
  if (options & (kEtoOpaque | kEtoClipped)) {
    rect = {w.I16(4), w.I16(5), w.I16(6), w.I16(7)};
    at = 8;
  }
  const std::string_view text = w.Tail(at).substr(0, length);
  if (text.size() < length) Fail("record too short");
  at += (size_t{length} + 1) / 2;
  std::vector<int32_t> dx;
  if (length > 0 && w.Count() >= at + length)
    for (size_t i = 0; i < length; ++i) dx.push_back(w.I16(at + i));
  Text(w.I16(1), w.I16(0), options & (kEtoOpaque | kEtoClipped), rect, text, dx);
}

// Bit block transfers: the raster operation, the source size (stretching only), the source
// point, a reserved word without a bitmap, the destination, then the bitmap when there is one.
void TWmfConversion::Blt(uint16_t function, const TWords& w) {
  const bool stretch = function == 0x0B41;
  const bool withBitmap = w.Count() != static_cast<size_t>(function >> 8);
  size_t at = 2;
  int32_t srcHeight = 0, srcWidth = 0;
  if (stretch) srcHeight = w.I16(at++), srcWidth = w.I16(at++);
  const int32_t ySrc = w.I16(at++), xSrc = w.I16(at++);
  if (!withBitmap) ++at;
  const int32_t height = w.I16(at++), width = w.I16(at++);
  const int32_t y = w.I16(at++), x = w.I16(at++);
  if (!stretch) srcHeight = height, srcWidth = width;
  const std::string_view dib = withBitmap ? w.Tail(at) : std::string_view{};
  const int32_t info = dib.empty() ? 0 : static_cast<int32_t>(MetafileDibInfoSize(dib));
  constexpr int32_t kDibOffset = 108, kOne = 0x3F800000;  // 1.0f
  FOut.Record(77,
              {0,
               0,
               0,
               0,
               x,
               y,
               width,
               height,
               static_cast<int32_t>(w.U32(0)),
               xSrc,
               ySrc,
               kOne,
               0,
               0,
               kOne,
               0,
               0,
               0,
               0,
               info ? kDibOffset : 0,
               info,
               info ? kDibOffset + info : 0,
               static_cast<int32_t>(dib.size()) - info,
               srcWidth,
               srcHeight},
              dib);
}

// Raster operation, colour use, source height, width, y, x, destination height, width, y, x,
// the bitmap.
void TWmfConversion::StretchDib(const TWords& w) {
  StretchDibits({w.I16(10), w.I16(9), w.I16(6), w.I16(5), w.I16(4), w.I16(3), w.I16(8), w.I16(7)},
                w.U16(2), w.U32(0), w.Tail(11));
}

// Colour use, scan count, first scan, source y, x, height, width, destination y, x, the
// bitmap. Only a transfer of all the bitmap's scans is drawn.
void TWmfConversion::SetDibToDevice(const TWords& w) {
  const std::string_view dib = w.Tail(9);
  MetafileDibInfoSize(dib);
  int32_t dibHeight;
  std::memcpy(&dibHeight, dib.data() + 8, 4);
  if (w.U16(2) != 0 || int64_t{w.U16(1)} != std::abs(int64_t{dibHeight})) return;
  const int32_t width = w.I16(6), height = w.I16(5);
  StretchDibits({w.I16(8), w.I16(7), w.I16(4), w.I16(3), width, height, width, height}, w.U16(0),
                kSrcCopy, dib);
}

// place: destination x, y, source x, y, width, height, destination width, height.
void TWmfConversion::StretchDibits(const std::array<int32_t, 8>& place, uint32_t usage,
                                   uint32_t rop, std::string_view dib) {
  constexpr int32_t kDibOffset = 80;
  const int32_t info = static_cast<int32_t>(MetafileDibInfoSize(dib));
  FOut.Record(81,
              {0, 0, 0, 0, place[0], place[1], place[2], place[3], place[4], place[5], kDibOffset,
               info, kDibOffset + info, static_cast<int32_t>(dib.size()) - info,
               static_cast<int32_t>(usage), static_cast<int32_t>(rop), place[6], place[7]},
              dib);
}

}  // namespace

std::string ConvertPlaceableWmf(std::string_view wmf) { return TWmfConversion(wmf).Run(); }

}  // namespace engine
