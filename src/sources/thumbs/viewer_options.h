#pragma once

#include <functional>
#include <memory>

#include "platform/color32.h"

namespace sources {

class TThumbnailViewer;

// The options a load hands to every viewer it creates.
struct TViewerOptions {
  bool ShowCaption = true;
  bool CaptionWithExtension = true;
  bool Deletable = false;
  bool Tint = false;
  platform::TColor32 TintColor = 0xFFFFFFFF;
  // A picture whose orientation differs from the cell's is shown a quarter turn round.
  bool TurnToCell = false;
  std::function<void(TThumbnailViewer& sender)> OnDelete;
};

// What a browser instantiates for each file: the plain viewer or a drag object.
using TViewerClass = std::function<std::unique_ptr<TThumbnailViewer>(const TViewerOptions&)>;

template <class T>
TViewerClass ViewerClassOf() {
  return [](const TViewerOptions& options) { return std::make_unique<T>(options); };
}

}  // namespace sources
