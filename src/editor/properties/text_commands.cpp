/*
 * Applies the text panels' font, size, style, colour and shadow edits to the frame's current
 * shape. A font, size, style or colour setter gets the shape from Checked, which compares its kind
 * with the panel's, and runs the change through Guarded, which adds the undo group and turns an
 * exception into a frame failure. SetShadow uses neither, so it accepts any effect shape and lets
 * exceptions reach its caller.
 */
#include "editor/properties/text_commands.h"

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/shadow.h"
#include "album/shapes/ishared_utility.h"
#include "editor/properties/property_frame_model.h"
#include "editor/properties/shape_kind.h"
#include "editor/properties/text_edit_texts.h"
#include "engine/shapes/undo_group.h"
#include "engine/text/dtp_text_base_shape.h"

namespace editor {
namespace {

// The diagnostic prefix of a style button.
std::string StylePrefix(engine::TFontStyles bit) {
  // The comparison is for equality, so one bit is expected; italic and underline together would
  // fall through to the bold prefix.
  if (bit == engine::fsItalic) return "italicclick";
  if (bit == engine::fsUnderline) return "underlineclick";
  return "boldclick";
}

// The shape's own drop shadow, looked up in its list: the effects manager does not look into
// speech bubbles, so a bubble would gather a shadow at every click and never lose one.
album::TShadow* OwnShadow(const engine::TdtpEffectShape& shape) {
  // The exact type is compared, so an effect of a class derived from TShadow is not taken for the
  // drop shadow.
  for (int i = 0; i < shape.GetEffectCount(); ++i)
    if (typeid(*shape.GetEffects(i)) == typeid(album::TShadow))
      return static_cast<album::TShadow*>(shape.GetEffects(i));
  return nullptr;
}

}  // namespace

void InCaptionGroup(engine::TdtpShape& shape, const char* captionKey,
                    const std::function<void()>& change) {
  const std::string caption = TextEditText(captionKey);
  engine::InUndoGroup(shape, caption.c_str(), change);
}

bool InCoverAlbum(const engine::TdtpShape& shape) {
  // Without a document the cast gives null and the answer is false; the count is tested before
  // page 0 is fetched.
  const auto* document = dynamic_cast<const album::TDocument*>(shape.Document());
  return document && document->GetPageCount() > 0 && document->GetPage(0)->IsCover();
}

const char* StyleCaptionKey(engine::TFontStyles bit) {
  if (bit == engine::fsItalic) return "IDS_125";
  if (bit == engine::fsUnderline) return "IDS_128";
  return "IDS_121";
}

// Sizes of 0 and -3 both become 1, while 0.5 stays 0.5.
float ValidFontSize(float points) { return points <= 0 ? 1 : points; }

void ApplyTextShadow(engine::TdtpEffectShape& shape, bool down) {
  InCaptionGroup(shape, "IDS_122", [&] {
    // The switch is written on each call, but the effect changes only when it disagrees with the
    // button, so pressing down twice still leaves one shadow.
    album::TISharedUtility::GetShared(shape).SetShadowEnabled(down);
    album::TShadow* shadow = OwnShadow(shape);
    if (!down && shadow)
      shape.RemoveEffect(shadow);
    else if (down && !shadow)
      album::TISharedUtility::AddShadow(shape);
  });
}

engine::TdtpTextBaseShape* TTextCommands::Checked(const std::string& prefix) {
  engine::TdtpShape* shape = FFrame.GetShape();
  if (!shape) return nullptr;
  // A shape of an unknown class has an empty kind, which equals no FKind, so it is reported like a
  // shape of the wrong kind. An empty frame returned quietly above.
  if (EditorKindOf(*shape) == FKind) return dynamic_cast<engine::TdtpTextBaseShape*>(shape);
  FFrame.Fail(prefix + shape->ClassName());
  return nullptr;
}

void TTextCommands::Guarded(engine::TdtpShape& shape, const char* captionKey,
                            const std::string& prefix, const std::function<void()>& change) {
  try {
    // The try block encloses the whole group, so the undo step is already closed when Fail empties
    // the frame.
    InCaptionGroup(shape, captionKey, change);
  } catch (const std::exception& e) {
    FFrame.Fail(prefix + e.what());
  }
}

void TTextCommands::SetFontName(const std::string& name) {
  if (auto* shape = Checked("cmbfuente:"))
    Guarded(*shape, "IDS_112", "cmbfuenteException:", [&] { shape->SetFontName(name); });
}

TSizeStep TTextCommands::SetFontSize(float points) {
  TSizeStep step{ValidFontSize(points), false};
  if (auto* shape = Checked("edsize:")) {
    Guarded(*shape, "IDS_115", "edsizeException:", [&] { ApplyFontSize(*shape, step.Value); });
    // A failed change has emptied the frame, so finding the same shape there shows that the size
    // was applied; only then can the advice follow.
    step.Advice = FFrame.GetShape() == shape && InCoverAlbum(*shape);
  }
  return step;
}

void TTextCommands::SetStyleBit(engine::TFontStyles bit, bool down) {
  if (auto* shape = Checked(StylePrefix(bit) + ":"))
    Guarded(*shape, StyleCaptionKey(bit), StylePrefix(bit) + "Exception:", [&] {
      // The other style bits survive: bold and italic with italic released leaves bold.
      const engine::TFontStyles style = shape->GetFontStyle();
      shape->SetFontStyle(down ? style | bit : style & ~bit);
    });
}

void TTextCommands::SetFontColor(platform::TColor color) {
  if (auto* shape = Checked("cmbcolorclick:"))
    Guarded(*shape, "IDS_168", "cmbcolorException:", [&] { shape->SetFontColor(color); });
}

void TTextCommands::SetShadow(bool down) {
  if (auto* shape = dynamic_cast<engine::TdtpEffectShape*>(FFrame.GetShape()))
    ApplyTextShadow(*shape, down);
}

}  // namespace editor
