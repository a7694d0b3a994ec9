#include "engine/metafile/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/fonts/glyph_engine.h"
#include "engine/metafile/metafile_playback.h"
#include "engine/metafile/wmf_converter.h"

namespace engine {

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
  const int32_t devX = h.I32(72), devY = h.I32(76), mmX = h.I32(80), mmY = h.I32(84);
  if (devX <= 0 || devY <= 0 || mmX <= 0 || mmY <= 0) InvalidMetafile("reference device");
  const double perUnitX = devX / (mmX * 100.0), perUnitY = devY / (mmY * 100.0);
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
