// TdtpShape: the place holder as the bottom-most child.
#include "engine/shapes/dtp_shape.h"
#include "engine/text/dtp_place_holder.h"

namespace engine {

// Puts a holder of set size at index 0, beneath the other children, and refits the group around
// them; the visibility switch acts only when the child at index 0 is such a holder.
void TdtpShape::AddPlaceHolder() {
  auto holder = std::make_unique<TdtpPlaceHolder>();
  TdtpShape* added = holder.get();
  InsertShape(0, std::move(holder));
  added->SetDocSize(TdtpPlaceHolder::kWidth, TdtpPlaceHolder::kHeight);
  added->SetAnchors(TdtpPlaceHolder::kAnchors);
  added->SetFixed(true);
  FitToChildren();
}

void TdtpShape::SetPlaceHolderVisible(bool value) {
  TdtpShape* first = GetShapes(0);
  if (dynamic_cast<TdtpPlaceHolder*>(first)) first->SetVisible(value);
}

}  // namespace engine
