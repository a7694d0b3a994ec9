#pragma once

#include <QPixmap>

namespace editor {

// The pictures the composition wizard hands to its tiles when it starts: the tile backgrounds
// for both states, the icons of the picker tiles and the stars of the chosen ones.
class TAutoFillArtwork {
 public:
  static constexpr int kIconSide = 20;

  static void HandOver();
  static QPixmap Star(bool featured);
};

}  // namespace editor
