#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace enginetest {

// Builds a placeable Windows metafile record by record: a bounding box of width x height units
// at 96 units per inch (one unit a pixel of the converted picture), the object slots, the
// records added, an end record.
class TWmfBuilder {
 public:
  TWmfBuilder(int16_t width, int16_t height, uint16_t objects = 8) {
    const uint16_t placeable[11] = {
        0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
        96,     0,      0, 0};
    FBytes.append(reinterpret_cast<const char*>(placeable), sizeof placeable);
    const uint16_t header[9] = {1, 9, 0x300, 0, 0, objects, 0, 0, 0};
    FBytes.append(reinterpret_cast<const char*>(header), sizeof header);
  }

  // A record of the function with 16-bit parameter words.
  TWmfBuilder& Add(uint16_t function, std::initializer_list<int16_t> words) {
    return Add(function, std::vector<int16_t>(words));
  }
  TWmfBuilder& Add(uint16_t function, const std::vector<int16_t>& words) {
    const uint32_t size = static_cast<uint32_t>(3 + words.size());
    FBytes.append(reinterpret_cast<const char*>(&size), 4);
    FBytes.append(reinterpret_cast<const char*>(&function), 2);
    FBytes.append(reinterpret_cast<const char*>(words.data()), words.size() * 2);
    return *this;
  }

  std::string Bytes() const {
    std::string bytes = FBytes;
    const uint16_t end[3] = {3, 0, 0};
    bytes.append(reinterpret_cast<const char*>(end), sizeof end);
    return bytes;
  }

  // Bytes as parameter words, the last one padded.
  static std::vector<int16_t> Words(const std::string& bytes) {
    std::vector<int16_t> words((bytes.size() + 1) / 2, 0);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
  }

 private:
  std::string FBytes;
};

}  // namespace enginetest
