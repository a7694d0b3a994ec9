#include "album/document/double_tapa.h"

namespace album {

void TDoubleTapa::ResizeCover(float left, float top, float width, float height) {
  SetDocBounds(left, top, width, height);
}

}  // namespace album
