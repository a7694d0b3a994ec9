/*
 * Assembles an image placeholder from a white rectangle and a centred caption that cannot be
 * edited. The constructor makes the frame, then the caption, fixes and anchors both, and hands
 * their ownership to the group.
 */
#include "engine/dtp_place_holder.h"

#include "engine/dtp_memo_shape.h"
#include "engine/dtp_rectangle_shape.h"

namespace engine {

namespace {

constexpr float kMargin = 2;
constexpr float kFontSizePt = 12;

std::unique_ptr<TdtpShape> Frame() {
  auto frame = std::make_unique<TdtpRectangleShape>();
  frame->SetDocBounds(0, 0, TdtpPlaceHolder::kWidth, TdtpPlaceHolder::kHeight);
  frame->SetOutlineColor(0);
  frame->SetOutlineWidth(0);
  frame->SetFillColor(0xFFFFFF);
  return frame;
}

std::unique_ptr<TdtpShape> Caption() {
  auto caption = std::make_unique<TdtpMemoShape>();
  caption->SetAutoSize(false);
  // The last two arguments are sizes, so the margin comes off twice: 2 on either side leaves the
  // width less 4.
  caption->SetDocBounds(kMargin, kMargin, TdtpPlaceHolder::kWidth - 2 * kMargin,
                        TdtpPlaceHolder::kHeight - 2 * kMargin);
  caption->SetFontSizePt(kFontSizePt);
  caption->SetText("Place image here");
  caption->SetAlignment(TdtpTextBaseShape::taCenter);
  caption->SetVertAlign(TdtpTextBaseShape::vaCenter);
  caption->SetAllowEdit(false);
  return caption;
}

}  // namespace

TdtpPlaceHolder::TdtpPlaceHolder() {
  for (auto* make : {&Frame, &Caption}) {
    std::unique_ptr<TdtpShape> child = make();
    child->SetFixed(true);
    child->SetAnchors(kAnchors);
    AddShape(std::move(child));
  }
  // Must follow the loop, since the fit depends on the children already added.
  FitToChildren();
}

}  // namespace engine
