#include "stand_in_metafile.h"

namespace pbtool {

namespace {

constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrSelectObject = 37;
constexpr uint32_t kEmrCreateBrushIndirect = 39;
constexpr uint32_t kEmrEllipse = 42;
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kVersion = 0x10000;
constexpr uint32_t kHeaderSize = 88;
constexpr uint32_t kBrush = 1;  // the one object's handle; 0 is the metafile itself
constexpr int kPixelsPerInch = 96;
constexpr int kHundredthsPerInch = 2540;

// COLORREF: red in the low byte.
uint32_t ColorRef(uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

TStandInMetafile::TStandInMetafile(int width, int height, uint32_t colour)
    : FWidth(width), FHeight(height) {
  const uint32_t right = static_cast<uint32_t>(width - 1);
  const uint32_t bottom = static_cast<uint32_t>(height - 1);
  Header(5);
  Record(kEmrCreateBrushIndirect, {kBrush, 0 /* BS_SOLID */, ColorRef(colour), 0});
  Record(kEmrSelectObject, {kBrush});
  Record(kEmrEllipse, {0, 0, right, bottom});
  Record(kEmrEof, {0, 16, 20});
  // The header's byte count is known only now.
  for (int i = 0; i < 4; ++i) FBytes[48 + i] = static_cast<char>((FBytes.size() >> (8 * i)) & 0xFF);
}

void TStandInMetafile::Put(uint32_t value) {
  for (int i = 0; i < 4; ++i) FBytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void TStandInMetafile::Record(uint32_t type, std::initializer_list<uint32_t> values) {
  Put(type);
  Put(static_cast<uint32_t>(8 + 4 * values.size()));
  for (uint32_t value : values) Put(value);
}

void TStandInMetafile::Header(int records) {
  const auto hundredths = [](int pixels) {
    return static_cast<uint32_t>(pixels * kHundredthsPerInch / kPixelsPerInch);
  };
  Put(kEmrHeader);
  Put(kHeaderSize);
  for (uint32_t value :
       {0u, 0u, static_cast<uint32_t>(FWidth - 1), static_cast<uint32_t>(FHeight - 1)})
    Put(value);  // bounds in pixels
  for (uint32_t value : {0u, 0u, hundredths(FWidth), hundredths(FHeight)})
    Put(value);  // frame in hundredths of a millimetre
  Put(kSignature);
  Put(kVersion);
  Put(0);  // bytes, set once the records are written
  Put(static_cast<uint32_t>(records));
  Put(2);  // handles (two bytes) and the reserved two bytes
  Put(0);  // description length
  Put(0);  // description offset
  Put(0);  // palette entries
  // The reference device: ten inches at 96 dpi, so that the frame maps back to whole pixels.
  Put(kPixelsPerInch * 10);
  Put(kPixelsPerInch * 10);
  Put(254);
  Put(254);
}

}  // namespace pbtool
