#pragma once

#include <cstdint>

#include "sources/drag/drag_button.h"

namespace sources {

// A toolbox button that carries a new text box of its kind onto the page.
class TDragText : public TDragButton {
 public:
  enum TTextKind : uint8_t { tkMemo = 0, tkCurved = 1, tkBubble = 2 };

  TDragText(const platform::TBitmap32& picture, int width, int height, TTextKind kind)
      : TDragButton(picture, width, height), FTextKind(kind) {}
  TTextKind TextKind() const { return FTextKind; }
  std::unique_ptr<TDragObjectEx> NewDragObject() const override;

 private:
  TTextKind FTextKind;
};

}  // namespace sources
