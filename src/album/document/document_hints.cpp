// TDocument: the balloon hint next to the pointer and the pointer's position.
#include "album/document/document.h"
#include "album/document/get_cursor_pos.h"
#include "album/document/hide_hint_exc.h"
#include "album/interaction/balloon_hint.h"

namespace album {

// Shows and hides the balloon through an optional hint object and reads the pointer through an
// optional callback. A std::exception from hiding or from the callback comes out as the album's
// own type, carrying only the message text.
void TDocument::ShowBalloonHint(const std::string& text, int x, int y) {
  if (FBalloonHint) FBalloonHint->Show(text, x, y, kBalloonMilliseconds);
}

void TDocument::HideBalloonHint() {
  if (!FBalloonHint) return;
  try {
    FBalloonHint->Hide();
  } catch (const std::exception& error) {
    throw EHideHintExc(error.what());
  }
}

platform::TPoint TDocument::GetCursorPosition() const {
  if (!OnGetCursorPos) return MousePos();
  try {
    return OnGetCursorPos();
  } catch (const std::exception& error) {
    throw EgetCursorPos(error.what());
  }
}

}  // namespace album
