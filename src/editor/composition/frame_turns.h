#pragma once

#include <string>

namespace album {
class TBitmapShape;
class TDocument;
}  // namespace album

namespace editor {

// The quarter turns of a photo frame's picture. A frame keeps its turns when it takes another
// photo, so a photo given with a rotation of its own goes into an unturned frame.
class TFrameTurns {
 public:
  static constexpr int kStepLeft = 0;
  static constexpr int kStepRight = 1;

  // Takes every turn, flip and mirror off the frame's history.
  static void Clear(album::TBitmapShape& frame);
  // 90 one step right, 270 one step left, 180 two steps right.
  static void Apply(album::TBitmapShape& frame, int rotation);
  // The photo into the unturned frame, then turned by rotation.
  static void Load(album::TDocument& document, album::TBitmapShape& frame, const std::string& file,
                   int rotation);
};

}  // namespace editor
