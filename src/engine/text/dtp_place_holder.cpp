/*
 * Builds a group from a frame and a caption, which AddParts can also put into another shape.
 */
#include "engine/text/dtp_place_holder.h"

#include "engine/shapes/dtp_rectangle_shape.h"
#include "engine/text/dtp_memo_shape.h"

namespace engine {

namespace {

constexpr float kMargin = 2;
constexpr float kFontSizePt = 12;

std::unique_ptr<TdtpShape> Frame(float width, float height) {
  auto frame = std::make_unique<TdtpRectangleShape>();
  frame->SetDocBounds(0, 0, width, height);
  frame->SetOutlineColor(0);
  frame->SetOutlineWidth(0);
  frame->SetFillColor(0xFFFFFF);
  return frame;
}

std::unique_ptr<TdtpShape> Caption(float width, float height) {
  auto caption = std::make_unique<TdtpMemoShape>();
  // Auto-size goes off before the text is set, or the layout would shrink the box to the words. In
  // a 40 x 30 holder the caption's box is 36 x 26 at (2, 2).
  caption->SetAutoSize(false);
  caption->SetDocBounds(kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin);
  caption->SetFontSizePt(kFontSizePt);
  caption->SetText("Place image here");
  caption->SetAlignment(TdtpTextBaseShape::taCenter);
  caption->SetVertAlign(TdtpTextBaseShape::vaCenter);
  caption->SetAllowEdit(false);
  return caption;
}

}  // namespace

void TdtpPlaceHolder::AddParts(TdtpShape& parent, float width, float height) {
  for (auto* make : {&Frame, &Caption}) {
    // The child is set up completely before the move, which hands it to the parent and leaves this
    // pointer empty.
    std::unique_ptr<TdtpShape> child = make(width, height);
    child->SetFixed(true);
    child->SetAnchors(kAnchors);
    parent.AddShape(std::move(child));
  }
}

TdtpPlaceHolder::TdtpPlaceHolder() {
  AddParts(*this, kWidth, kHeight);
  FitToChildren();
}

}  // namespace engine
