#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace persist {

// The crop and rotation values of the photo frame the production writer is at. The pump sets
// them for every frame and background before it hands over the frame's picture; they keep the
// last values given.
class TshapeData {
 public:
  void Clear() { *this = TshapeData(); }
  // Codes each followed by "@"; text after the last "@" is dropped.
  void SetRotateHistoricText(const std::string& text);
  // The codes, each followed by "@".
  std::string RotateHistoricText() const;

  bool operator==(const TshapeData&) const = default;

  bool Flipped = false;
  bool Mirrored = false;
  float InitX = 0;  // crop origin as fractions of the source's width and height
  float InitY = 0;
  float Zoom = 0;      // over the fit that covers the frame; 1 just covers it
  uint8_t Rotate = 0;  // quarter turns clockwise
  std::vector<std::string> RotateHistoric;
};

}  // namespace persist
