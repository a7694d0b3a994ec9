/*
 * Applies the bubble panel's text, font and colour changes to the edited bubble. Each command
 * looks the bubble up anew through Edited, so a change of selection needs no notice here, and
 * makes its change inside a caption group whose key names the undo step. SetShadow hands that work
 * to ApplyTextShadow instead.
 */
#include "editor/properties/bubble_commands.h"

#include "album/shapes/bubble_shape.h"
#include "editor/properties/property_frame_model.h"
#include "editor/properties/text_commands.h"
#include "editor/properties/text_edit_texts.h"

namespace editor {

// Null both for another kind of shape and when the frame has no shape, so one test in each command
// covers the two cases.
album::TBubbleShape* TBubbleCommands::Edited() const {
  return dynamic_cast<album::TBubbleShape*>(FFrame.GetShape());
}

void TBubbleCommands::SetText(const std::string& text) {
  album::TBubbleShape* bubble = Edited();
  if (!bubble) return;
  // The other commands have no handler of their own, so an exception in them can reach the caller.
  try {
    InCaptionGroup(*bubble, "IDS_135", [&] { bubble->SetText(text); });
  } catch (const std::exception& e) {
    FFrame.Fail(TextEditText("IDS_160") + e.what());
  }
}

void TBubbleCommands::SetFontName(const std::string& name) {
  if (album::TBubbleShape* bubble = Edited())
    InCaptionGroup(*bubble, "IDS_112", [&] { bubble->SetFontName(name); });
}

float TBubbleCommands::SetFontSize(float points) {
  const float size = ValidFontSize(points);
  if (album::TBubbleShape* bubble = Edited())
    InCaptionGroup(*bubble, "IDS_115", [&] { bubble->SetFontSize(size); });
  // The corrected size is returned even when no bubble is edited.
  return size;
}

void TBubbleCommands::SetStyleBit(engine::TFontStyles bit, bool down) {
  if (album::TBubbleShape* bubble = Edited())
    InCaptionGroup(*bubble, StyleCaptionKey(bit), [&] {
      // Changes just the given bit: with bold and italic set, releasing bold leaves italic.
      const engine::TFontStyles style = bubble->GetFontStyle();
      bubble->SetFontStyle(down ? style | bit : style & ~bit);
    });
}

void TBubbleCommands::SetShadow(bool down) {
  if (album::TBubbleShape* bubble = Edited()) ApplyTextShadow(*bubble, down);
}

void TBubbleCommands::SetBackColor(platform::TColor color) {
  if (album::TBubbleShape* bubble = Edited())
    InCaptionGroup(*bubble, "IDS_166", [&] { bubble->SetFillColor(color); });
}

void TBubbleCommands::SetOutlineColor(platform::TColor color) {
  if (album::TBubbleShape* bubble = Edited())
    InCaptionGroup(*bubble, "IDS_167", [&] { bubble->SetOutlineColor(color); });
}

void TBubbleCommands::SetFontColor(platform::TColor color) {
  if (album::TBubbleShape* bubble = Edited())
    InCaptionGroup(*bubble, "IDS_168", [&] { bubble->SetFontColor(color); });
}

}  // namespace editor
