#pragma once

#include <string>
#include <vector>

namespace testsupport {

// One photo frame of an album definition; at the pages' 254 dpi a millimetre is ten pixels.
// The photo is taken as 640 x 480.
struct TDefinitionFrame {
  TDefinitionFrame(std::string file, float zoom = 1, float initX = 0, float initY = 0,
                   int rotate = 0, std::string history = "");

  std::string File;
  float Zoom;
  float InitX;
  float InitY;
  int Rotate;
  std::string History;
  std::string IsResource = "0";
  std::string FixedContent = "0";
  float Width = 40;
  float Height = 30;
  std::string Effects;  // "efecte" and "preefecte" elements

  std::string Element() const;
};

// A 200 x 100 mm page holding the frames.
std::string AlbumPage(const std::vector<TDefinitionFrame>& frames, const std::string& dpi = "254");
// A 200 x 100 mm page holding the shape elements as they stand.
std::string AlbumPageOfShapes(const std::string& shapes, const std::string& dpi = "254");
// A 20 x 20 mm clipart of the resource picture (none when empty).
std::string ClipartElement(const std::string& file);
// A whole "album.def" of the pages.
std::string AlbumDefinition(const std::vector<std::string>& pages);

}  // namespace testsupport
