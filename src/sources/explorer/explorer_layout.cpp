#include "sources/explorer/explorer_layout.h"

namespace sources {

namespace {

platform::TRect At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// 289 x 133 beside the browser.
TExplorerLayout BesideLayout(bool resetsZoom) {
  return {
      false,    resetsZoom,         {289, 133},         At(14, 8, 180, 24),  At(14, 36, 267, 22),
      {14, 61}, At(14, 88, 50, 16), At(66, 82, 84, 22), At(224, 82, 60, 24), At(152, 82, 60, 24)};
}

// 150 x 160 above it: the zoom buttons take what is left of the panel's width after 112.
TExplorerLayout AboveLayout(bool resetsZoom) {
  return {
      true,    resetsZoom,        {150, 160},         At(5, 6, 140, 24),    At(5, 36, 140, 22),
      {8, 65}, At(8, 96, 48, 16), At(58, 92, 87, 22), At(112, 125, 36, 24), At(24, 125, 36, 24)};
}

}  // namespace

TExplorerLayout TExplorerLayout::Of(int layout) {
  switch (layout) {
    case 1:
      return AboveLayout(true);
    case 2:
      return BesideLayout(false);
    case 3:
      return AboveLayout(false);
    default:
      return BesideLayout(true);
  }
}

}  // namespace sources
