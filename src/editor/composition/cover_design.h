#pragma once

#include <filesystem>
#include <vector>

namespace album {
class TBitmapShape;
class TDocument;
class TPage;
}  // namespace album

namespace editor {

// A cover design of the template package applied to the album's cover: the design's thumbnail
// "x.jpg" in the covers folder's ".thumbs" stands for the page template "x.clb" beside it, or
// for the cover package "x.nvb" that a template package ships and the thumbnail was made of.
class TCoverDesign {
 public:
  static constexpr const char* kExtension = ".clb";
  static constexpr const char* kPackageExtension = ".nvb";

  // The photo frames of the cover that take photos, by side: the back cover is the left half of
  // the open cover, a frame whose left edge lies at or left of the middle belongs to it. A
  // single cover is all front.
  struct TFrames {
    std::vector<album::TBitmapShape*> Front;
    std::vector<album::TBitmapShape*> Back;
  };

  static std::filesystem::path TemplateOf(const std::filesystem::path& thumbnail);
  // The cover's first background emptied and the design applied to the cover, the document
  // loading; the cover's frames after it.
  static TFrames Apply(album::TDocument& document, const std::filesystem::path& thumbnail);
  static TFrames FramesOf(album::TPage& cover);
};

}  // namespace editor
