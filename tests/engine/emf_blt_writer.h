#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace enginetest {

// A device-independent bitmap as a record carries it: the info header with its colour table,
// then the pixel rows.
struct TDib {
  std::string Info;
  std::string Bits;
};

namespace bltdetail {

inline void PutU32(std::string& out, uint32_t v) {
  out.append(reinterpret_cast<const char*>(&v), 4);
}

inline std::string InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t colours) {
  std::string info;
  PutU32(info, 40);
  PutU32(info, static_cast<uint32_t>(width));
  PutU32(info, static_cast<uint32_t>(height));
  PutU32(info, 1u | uint32_t{bits} << 16);
  for (int i = 0; i < 4; ++i) PutU32(info, 0);  // compression, image size, resolutions
  PutU32(info, colours);
  PutU32(info, 0);
  return info;
}

inline void Pad(std::string& row) { row.resize((row.size() + 3) / 4 * 4, '\0'); }

}  // namespace bltdetail

// A 32-bit bitmap of rows of 0xAARRGGBB pixels, top row first, stored bottom-up as B, G, R, A.
inline TDib Dib32(const std::vector<std::vector<uint32_t>>& rows) {
  TDib dib{bltdetail::InfoHeader(static_cast<int32_t>(rows[0].size()),
                                 static_cast<int32_t>(rows.size()), 32, 0),
           {}};
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    for (uint32_t pixel : *row) bltdetail::PutU32(dib.Bits, pixel);
  return dib;
}

// A 24-bit bitmap of the same rows (alpha dropped), stored top-down.
inline TDib Dib24(const std::vector<std::vector<uint32_t>>& rows) {
  TDib dib{bltdetail::InfoHeader(static_cast<int32_t>(rows[0].size()),
                                 -static_cast<int32_t>(rows.size()), 24, 0),
           {}};
  for (const auto& row : rows) {
    std::string bytes;
    for (uint32_t pixel : row) bytes.append(reinterpret_cast<const char*>(&pixel), 3);
    bltdetail::Pad(bytes);
    dib.Bits += bytes;
  }
  return dib;
}

// A monochrome bitmap of rows of '1' and '0' (bit values), colour 0 black and 1 white, stored
// bottom-up.
inline TDib Mono(const std::vector<std::string>& rows) {
  TDib dib{bltdetail::InfoHeader(static_cast<int32_t>(rows[0].size()),
                                 static_cast<int32_t>(rows.size()), 1, 2),
           {}};
  bltdetail::PutU32(dib.Info, 0x000000);
  bltdetail::PutU32(dib.Info, 0xFFFFFF);
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    std::string bytes((row->size() + 7) / 8, '\0');
    for (size_t x = 0; x < row->size(); ++x)
      if ((*row)[x] == '1') bytes[x / 8] = static_cast<char>(bytes[x / 8] | 0x80 >> (x % 8));
    bltdetail::Pad(bytes);
    dib.Bits += bytes;
  }
  return dib;
}

// A soft mask as LibreOffice writes it: 8 bits a pixel over a colour table of the greys from
// white down to black, rows of grey levels top row first, stored bottom-up.
inline TDib LibreOfficeMask(const std::vector<std::vector<uint8_t>>& rows) {
  TDib dib{bltdetail::InfoHeader(static_cast<int32_t>(rows[0].size()),
                                 static_cast<int32_t>(rows.size()), 8, 256),
           {}};
  for (uint32_t index = 0; index < 256; ++index) {
    const uint32_t grey = 255 - index;
    bltdetail::PutU32(dib.Info, grey << 16 | grey << 8 | grey);
  }
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    std::string bytes;
    for (uint8_t grey : *row) bytes += static_cast<char>(255 - grey);
    bltdetail::Pad(bytes);
    dib.Bits += bytes;
  }
  return dib;
}

// One bit block transfer: BitBlt (76), StretchBlt (77), MaskBlt (78), StretchDIBits (81),
// AlphaBlend (114) or TransparentBlt (116), with the operation word (raster operation, blend
// function or transparent colour) and the source's size for the stretching ones.
struct TBlt {
  uint32_t Type;
  int32_t X, Y, Cx, Cy;
  uint32_t Operation;
  std::optional<TDib> Source = {};
  int32_t SrcX = 0, SrcY = 0, SrcCx = 0, SrcCy = 0;
  std::optional<TDib> Mask = {};
  int32_t MaskX = 0, MaskY = 0;

  // The values after the record's type and size, for TEmfBuilder::Add.
  std::vector<int32_t> Values() const {
    using bltdetail::PutU32;
    const auto size = [](const std::optional<TDib>& dib, const std::string TDib::*part) {
      return dib ? static_cast<uint32_t>(((*dib).*part).size()) : 0u;
    };
    const uint32_t infoSize = size(Source, &TDib::Info), bitsSize = size(Source, &TDib::Bits);
    std::string out;
    for (int i = 0; i < 4; ++i) PutU32(out, 0);  // bounds
    if (Type == 81) {
      const uint32_t at = 80;
      for (int32_t v : {X, Y, SrcX, SrcY, SrcCx, SrcCy}) PutU32(out, static_cast<uint32_t>(v));
      for (uint32_t v :
           {infoSize ? at : 0, infoSize, infoSize ? at + infoSize : 0, bitsSize, 0u, Operation})
        PutU32(out, v);
      PutU32(out, static_cast<uint32_t>(Cx));
      PutU32(out, static_cast<uint32_t>(Cy));
    } else {
      const bool stretch = Type == 77 || Type == 114 || Type == 116;
      const uint32_t at = Type == 78 ? 128 : stretch ? 108 : 100;
      for (int32_t v : {X, Y, Cx, Cy}) PutU32(out, static_cast<uint32_t>(v));
      PutU32(out, Operation);
      PutU32(out, static_cast<uint32_t>(SrcX));
      PutU32(out, static_cast<uint32_t>(SrcY));
      const float xform[6] = {1, 0, 0, 1, 0, 0};
      out.append(reinterpret_cast<const char*>(xform), sizeof xform);
      for (uint32_t v :
           {0u, 0u, infoSize ? at : 0, infoSize, infoSize ? at + infoSize : 0, bitsSize})
        PutU32(out, v);
      if (stretch) {
        PutU32(out, static_cast<uint32_t>(SrcCx));
        PutU32(out, static_cast<uint32_t>(SrcCy));
      }
      if (Type == 78) {
        const uint32_t maskAt = at + infoSize + bitsSize, maskInfo = size(Mask, &TDib::Info);
        PutU32(out, static_cast<uint32_t>(MaskX));
        PutU32(out, static_cast<uint32_t>(MaskY));
        for (uint32_t v : {0u, maskInfo ? maskAt : 0, maskInfo, maskInfo ? maskAt + maskInfo : 0,
                           size(Mask, &TDib::Bits)})
          PutU32(out, v);
      }
    }
    for (const std::optional<TDib>* dib : {&Source, &Mask})
      if (*dib) out += (*dib)->Info + (*dib)->Bits;
    std::vector<int32_t> values(out.size() / 4);
    std::memcpy(values.data(), out.data(), values.size() * 4);
    return values;
  }
};

}  // namespace enginetest
