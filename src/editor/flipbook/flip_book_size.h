#pragma once

namespace editor {

// The size of the open book in the viewer, in pixels.
struct TFlipBookSize {
  static constexpr int kPreviewWidth = 800;
  static constexpr int kPreviewMaxHeight = 575;

  int Width = 0;
  int Height = 0;

  // The editor's preview: 800 wide with the cover's proportions, or 575 high when that would be
  // higher. Raises EFlipBookError for a cover without area.
  static TFlipBookSize ForPreview(float coverWidth, float coverHeight);
  // The web preview's fixed size.
  static TFlipBookSize ForWeb() { return {300, 200}; }
};

}  // namespace editor
