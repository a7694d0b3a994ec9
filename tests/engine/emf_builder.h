#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace enginetest {

// Builds an enhanced metafile record by record: a header for a width x height pixel picture on
// a 1 pixel = 0.1 mm reference device, the records added, an end-of-file record.
class TEmfBuilder {
 public:
  TEmfBuilder(int width, int height, uint16_t handles = 8) : FHandles(handles) {
    Add(1, {0, 0, width - 1, height - 1, 0, 0, width * 10, height * 10, 0x464D4520, 0x10000,
            0, 0, 0,         0,          0, 0, width * 10, height * 10, width,      height});
  }

  // A record of the type with 32-bit values after its type and size.
  TEmfBuilder& Add(uint32_t type, std::initializer_list<int32_t> values) {
    return Add(type, std::vector<int32_t>(values));
  }
  TEmfBuilder& Add(uint32_t type, const std::vector<int32_t>& values) {
    Put(type);
    Put(static_cast<uint32_t>(8 + 4 * values.size()));
    for (int32_t v : values) Put(static_cast<uint32_t>(v));
    return *this;
  }
  // A polygon (3), polyline (4), polybezier (2) ... with 32-bit points.
  TEmfBuilder& Poly(uint32_t type, std::initializer_list<int32_t> xy) {
    std::vector<int32_t> values{0, 0, 0, 0, static_cast<int32_t>(xy.size() / 2)};
    values.insert(values.end(), xy);
    return Add(type, values);
  }
  TEmfBuilder& Pen(uint32_t handle, uint32_t colorRef, int32_t width = 0, uint32_t style = 0) {
    return Add(38, {static_cast<int32_t>(handle), static_cast<int32_t>(style), width, 0,
                    static_cast<int32_t>(colorRef)});
  }
  TEmfBuilder& Brush(uint32_t handle, uint32_t colorRef, uint32_t style = 0) {
    return Add(39, {static_cast<int32_t>(handle), static_cast<int32_t>(style),
                    static_cast<int32_t>(colorRef), 0});
  }
  TEmfBuilder& Select(uint32_t handle) { return Add(37, {static_cast<int32_t>(handle)}); }
  // The header's reference device: its size in pixels and in millimetres.
  TEmfBuilder& ReferenceDevice(int32_t pixelsX, int32_t pixelsY, int32_t mmX, int32_t mmY) {
    const int32_t values[] = {pixelsX, pixelsY, mmX, mmY};
    std::memcpy(FBytes.data() + 72, values, sizeof values);
    return *this;
  }
  // The header's two extensions, the second ending with the reference device's size in
  // micrometres, as LibreOffice writes them; before any record is added.
  TEmfBuilder& Micrometres(int32_t x, int32_t y) {
    for (int32_t v : {0, 0, 0, x, y}) Put(static_cast<uint32_t>(v));
    Set(FBytes, 4, static_cast<uint32_t>(FBytes.size()));
    return *this;
  }
  TEmfBuilder& Raw(const std::string& bytes) {
    FBytes += bytes;
    return *this;
  }

  std::string Bytes() const {
    std::string bytes = FBytes;
    const uint32_t eof[] = {14, 20, 0, 0, 20};
    bytes.append(reinterpret_cast<const char*>(eof), sizeof eof);
    Set(bytes, 48, static_cast<uint32_t>(bytes.size()));
    const uint32_t handles = FHandles;
    std::memcpy(bytes.data() + 56, &handles, 2);
    return bytes;
  }

 private:
  void Put(uint32_t v) { FBytes.append(reinterpret_cast<const char*>(&v), 4); }
  static void Set(std::string& bytes, size_t at, uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
  }

  uint16_t FHandles;
  std::string FBytes;
};

}  // namespace enginetest
