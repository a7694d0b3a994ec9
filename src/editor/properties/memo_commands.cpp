/*
 * Applies the memo panel's text, wrapping and alignment to the frame's edited shape, and builds
 * the album's default text style from the panel. Each command looks the shape up again and casts
 * it to the class it needs, so it does nothing for an unsuitable shape. Changes to the shape go
 * through the base class helpers, which take a caption key and the change as a lambda. The default
 * style goes to the document directly, without such a helper.
 */
#include "editor/properties/memo_commands.h"

#include "album/document/document.h"
#include "album/shapes/memo_shape.h"
#include "editor/properties/property_frame_model.h"

namespace editor {
namespace {

constexpr uint32_t kShadowFlag = 8;
// Indexed by the alignment value, so the order is left, right, centre and the keys do not ascend.
// IDS_130 serves as the centre caption in both tables.
constexpr std::array<const char*, 3> kAlignmentKeys = {"IDS_129", "IDS_131", "IDS_130"};
constexpr std::array<const char*, 3> kVertAlignKeys = {"IDS_132", "IDS_130", "IDS_134"};

}  // namespace

album::TDefaultTextStyle DefaultTextStyleOf(const engine::TdtpTextBaseShape& shape,
                                            const TMemoStyleControls& c) {
  album::TDefaultTextStyle style;
  // Keeps at most 255 bytes of the font name; a shorter name is copied whole.
  style.FontName = shape.GetFontName().substr(0, 255);
  style.FontSize = c.Size;
  style.Style = (c.Bold ? engine::fsBold : 0) | (c.Italic ? engine::fsItalic : 0) |
                (c.Underline ? engine::fsUnderline : 0) | (c.Shadow ? kShadowFlag : 0);
  style.Color = shape.GetFontColor();
  // The loop does not stop at the first hit, so the last disabled button wins: {false, true,
  // false} gives 2 for centre. This numbering differs from SetAlignment, where centre is also 2
  // but right is 1.
  for (int i = 0; i < 3; ++i)
    if (c.AlignDisabled[i]) style.Alignment = i + 1;
  style.WordWrap = c.WordWrap ? 1 : 0;
  return style;
}

void TMemoCommands::SetText(const std::string& text) {
  if (auto* shape = dynamic_cast<engine::TdtpTextBaseShape*>(Frame().GetShape()))
    Guarded(*shape, "IDS_135", "spSkinMemo21Change:", [&] { shape->SetText(text); });
}

void TMemoCommands::SetWordWrap(bool on) {
  if (auto* shape = Checked("autoalign:"))
    Guarded(*shape, "IDS_118", "autoalignException:", [&] { shape->SetWordWrap(on); });
}

bool TMemoCommands::SetAlignment(uint8_t alignment) {
  auto* shape = dynamic_cast<engine::TdtpTextBaseShape*>(Frame().GetShape());
  // The range check must come before the caption table is indexed; 3 or more returns false with
  // the shape untouched.
  if (!shape || alignment >= kAlignmentKeys.size()) return false;
  InCaptionGroup(*shape, kAlignmentKeys[alignment], [&] { shape->SetAlignment(alignment); });
  return true;
}

bool TMemoCommands::SetVertAlign(uint8_t alignment) {
  auto* memo = dynamic_cast<album::TMemoShape*>(Frame().GetShape());
  if (!memo || alignment >= kVertAlignKeys.size()) return false;
  InCaptionGroup(*memo, kVertAlignKeys[alignment], [&] { memo->SetVertAlign(alignment); });
  return true;
}

void TMemoCommands::SetDefaultTextStyle(const TMemoStyleControls& controls) {
  auto* shape = dynamic_cast<engine::TdtpTextBaseShape*>(Frame().GetShape());
  if (!shape) return;
  if (auto* document = dynamic_cast<album::TDocument*>(shape->Document()))
    document->SetDefaultTextStyle(DefaultTextStyleOf(*shape, controls));
}

void TMemoCommands::ApplyFontSize(engine::TdtpTextBaseShape& shape, float points) {
  shape.SetFontSizePt(points);
}

}  // namespace editor
