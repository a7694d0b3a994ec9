#include "engine/metafile/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/fonts/glyph_engine.h"
#include "engine/metafile/metafile_playback.h"
#include "engine/metafile/wmf_converter.h"

namespace engine {

namespace {

// The header's second extension ends with the reference device's size in micrometres.
constexpr size_t kHeaderWithMicrometresSize = 108;

// Reference-device pixels per millimetre across and down.
struct TDeviceResolution {
  double X = 0, Y = 0;
};

double PerMillimetre(int32_t pixels, double millimetres) {
  return pixels > 0 && millimetres > 0 ? pixels / millimetres : 0;
}

// The device's size in micrometres where the header has them: writers round a small device's
// millimetres down, to nothing even (LibreOffice writes 1 x 0 mm for 1730 x 940 micrometres).
// Else its millimetres; else what the bounds in pixels make of the frame in hundredths of a
// millimetre; an axis that has none of these takes the other's (square pixels).
TDeviceResolution DeviceResolution(const TEmfRecord& h) {
  const int32_t devX = h.I32(72), devY = h.I32(76);
  TDeviceResolution r;
  if (h.Size() >= kHeaderWithMicrometresSize) {
    r.X = PerMillimetre(devX, h.I32(100) / 1000.0);
    r.Y = PerMillimetre(devY, h.I32(104) / 1000.0);
  }
  if (!(r.X > 0)) r.X = PerMillimetre(devX, h.I32(80));
  if (!(r.Y > 0)) r.Y = PerMillimetre(devY, h.I32(84));
  const auto fromFrame = [&](size_t low, size_t high, size_t frameLow, size_t frameHigh) {
    return PerMillimetre(h.I32(high) - h.I32(low) + 1,
                         (static_cast<double>(h.I32(frameHigh)) - h.I32(frameLow)) / 100);
  };
  if (!(r.X > 0)) r.X = fromFrame(8, 16, 24, 32);
  if (!(r.Y > 0)) r.Y = fromFrame(12, 20, 28, 36);
  if (!(r.X > 0)) r.X = r.Y;
  if (!(r.Y > 0)) r.Y = r.X;
  if (!(r.X > 0) || !std::isfinite(r.X) || !std::isfinite(r.Y)) InvalidMetafile("reference device");
  return r;
}

}  // namespace

static bool IsPlaceableWmf(const std::string& bytes) {
  uint32_t key = 0;
  if (bytes.size() >= 4) std::memcpy(&key, bytes.data(), 4);
  return key == kPlaceableWmfKey;
}

TMetafilePlayer::TMetafilePlayer(std::string bytes) : FBytes(std::move(bytes)) {
  if (IsPlaceableWmf(FBytes)) FBytes = ConvertPlaceableWmf(FBytes);
  if (FBytes.size() < kEmfHeaderSize) InvalidMetafile("no header");
  const uint32_t headerSize = TEmfRecord(FBytes.data(), 8).U32(4);
  if (headerSize < kEmfHeaderSize || headerSize > FBytes.size()) InvalidMetafile("header size");
  const TEmfRecord h(FBytes.data(), headerSize);
  if (h.Type() != emrHeader || h.U32(40) != kEmfSignature)
    InvalidMetafile("not an enhanced metafile");
  const uint32_t total = h.U32(48);
  if (total < headerSize || total > FBytes.size()) InvalidMetafile("file size");
  FBytes.resize(total);
  FHandles = h.U32(56) & 0xFFFF;
  if (FHandles > kMaxHandles) InvalidMetafile("object table too large");
  const TDeviceResolution device = DeviceResolution(h);
  const double perUnitX = device.X / 100, perUnitY = device.Y / 100;
  FPixelsPerMmX = perUnitX * 100;
  FPixelsPerMmY = perUnitY * 100;
  FFrameLeft = h.I32(24) * perUnitX;
  FFrameTop = h.I32(28) * perUnitY;
  FFrameWidth = (static_cast<double>(h.I32(32)) - h.I32(24)) * perUnitX;
  FFrameHeight = (static_cast<double>(h.I32(36)) - h.I32(28)) * perUnitY;
  if (!(FFrameWidth > 0) || !(FFrameHeight > 0) || FFrameWidth > 1e6 || FFrameHeight > 1e6)
    InvalidMetafile("empty frame");
  FWidth = std::max(1, static_cast<int>(std::lround(FFrameWidth)));
  FHeight = std::max(1, static_cast<int>(std::lround(FFrameHeight)));
  CheckRecords();
}

void TMetafilePlayer::CheckRecords() {
  size_t offset = 0;
  while (offset < FBytes.size()) {
    if (FBytes.size() - offset < 8) InvalidMetafile("record outside the file");
    const uint32_t size = TEmfRecord(FBytes.data() + offset, 8).U32(4);
    if (size < 8 || size % 4 != 0 || size > FBytes.size() - offset) InvalidMetafile("record size");
    ++FRecordCount;
    offset += size;
  }
}

TMetafileDrawing TMetafilePlayer::Play(float width, float height, const TMetafileRemap& remap,
                                       const TGlyphEngine* glyphs) const {
  if (!(width > 0) || !(height > 0)) return {};
  return TMetafilePlayback(*this, width, height, remap, glyphs).Run();
}

}  // namespace engine
