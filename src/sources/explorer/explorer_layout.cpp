#include "sources/explorer/explorer_layout.h"

namespace sources {

namespace {

TExplorerLayout BesideLayout(bool resetsZoom) {
  return {false, resetsZoom, {289, 133}, 267, {14, 61}, {224, 82}, {152, 82}, 88, 82};
}

TExplorerLayout AboveLayout(bool resetsZoom) {
  return {true, resetsZoom, {150, 160}, 140, {8, 65}, {112, 125}, {24, 125}, 0, 0};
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
