#pragma once

#include <functional>
#include <string>

#include "editor/properties/property_layout.h"
#include "engine/fonts/font_style.h"
#include "platform/color.h"

namespace engine {
class TdtpShape;
class TdtpEffectShape;
class TdtpTextBaseShape;
}  // namespace engine

namespace editor {

class TPropertyFrameModel;

// A size typed into a font-size edit: what the edit shows, and whether the text-size advice
// follows (an album whose first page is a cover).
struct TSizeStep {
  float Value = 1;
  bool Advice = false;
};

// A size of 0 or less becomes 1 point.
float ValidFontSize(float points);

// The shadow button of the three text panels, in its own undo group: the shape's shadow switch
// follows the button, and its drop shadow is added (when it has none) or removed.
void ApplyTextShadow(engine::TdtpEffectShape& shape, bool down);

// The edits that the memo and the text panel share, applied to the frame's edited shape in
// undo groups captioned in the user's language. A shape of another kind than the panel's is
// reported by the diagnostic mail and the frame is emptied; so is a failure of the font, size,
// style and colour setters.
class TTextCommands {
 public:
  TTextCommands(TPropertyFrameModel& frame, TShapeKind kind) : FFrame(frame), FKind(kind) {}
  virtual ~TTextCommands() = default;
  TTextCommands(const TTextCommands&) = delete;
  TTextCommands& operator=(const TTextCommands&) = delete;

  void SetFontName(const std::string& name);
  TSizeStep SetFontSize(float points);
  // bit: bold, italic or underline, set while the button is down.
  void SetStyleBit(engine::TFontStyles bit, bool down);
  // After the colour dialog's OK.
  void SetFontColor(platform::TColor color);
  void SetShadow(bool down);

 protected:
  // The edited shape when it is of the panel's kind; otherwise the mail with the prefix and the
  // shape's class, an empty frame, and nullptr.
  engine::TdtpTextBaseShape* Checked(const std::string& prefix);
  // The change in the caption's undo group; an exception that leaves it is mailed after the
  // prefix and empties the frame.
  void Guarded(engine::TdtpShape& shape, const char* captionKey, const std::string& prefix,
               const std::function<void()>& change);
  virtual void ApplyFontSize(engine::TdtpTextBaseShape& shape, float points) = 0;
  TPropertyFrameModel& Frame() const { return FFrame; }

 private:
  TPropertyFrameModel& FFrame;
  TShapeKind FKind;
};

// The change in the caption's undo group, closed also when the change raises.
void InCaptionGroup(engine::TdtpShape& shape, const char* captionKey,
                    const std::function<void()>& change);

// Whether the album of the shape opens with a cover.
bool InCoverAlbum(const engine::TdtpShape& shape);

// The key of a style bit's undo caption: bold, italic, underline.
const char* StyleCaptionKey(engine::TFontStyles bit);

}  // namespace editor
