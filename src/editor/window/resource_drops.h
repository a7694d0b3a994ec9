#pragma once

#include <functional>
#include <string>

#include "editor/properties/swatch_fill.h"
#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace album {
class TDocument;
class TPage;
}  // namespace album

namespace editor {

class ApplicationFacadeHE;

// The post-drop focus that the window runs from a timer, once the drop has finished.
enum class TDropFocus { None, MemoText, TextContent, BubbleText };

// The editor window's part of a toolbox or colour drop: the new text or picture box at the
// drop point, and the page background a dropped colour becomes. Each is one undo step.
class TResourceDrops {
 public:
  // The zone a colour goes to on a spread whose halves are both editable: the background
  // dialog's choice, -1 when it is cancelled.
  using TColourZoneQuestion =
      std::function<int(album::TPage& page, const platform::TBitmap32& swatch, bool cover)>;

  static constexpr int kSwatchSide = 200;

  explicit TResourceDrops(ApplicationFacadeHE& facade) : FFacade(facade) {}

  // Text kind 0 a memo, 1 a deformable line, 2 a speech bubble; the focus to run after.
  TDropFocus DropTextBox(album::TDocument& document, int textKind, platform::TFloatPoint at);
  void DropPictureBox(album::TDocument& document, platform::TFloatPoint at);
  // The zone of the current page a colour goes to, -1 when nothing is to change.
  static int ColourZone(album::TDocument& document, const platform::TBitmap32& swatch,
                        const TColourZoneQuestion& ask);
  // Sets the zone's background to the fill; a cover takes it over its whole spread.
  void ApplyColour(album::TDocument& document, int zone, const TBackgroundFill& fill);

 private:
  std::string Text(const char* key) const;
  // The new box on the current page at the point, selected.
  TDropFocus AddTextBox(album::TDocument& document, int textKind, platform::TFloatPoint at);

  ApplicationFacadeHE& FFacade;
};

}  // namespace editor
