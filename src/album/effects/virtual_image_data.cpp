/*
 * Offers the virtual image's two flags as parameters, with the image itself as the source of truth
 * when there is one.
 */
#include "album/effects/virtual_image_data.h"

#include "album/effects/virtual_image.h"

namespace album {

const std::vector<std::string>& TVirtualImageData::Names() const {
  static const std::vector<std::string> names = {"disabledprint", "disabledpreview"};
  return names;
}

// With an owner the answer is the image's current flag, so a change made directly on the image
// shows at once; the field here is not refreshed by reading.
bool TVirtualImageData::DisabledPrint() const {
  return FOwner ? FOwner->DisabledPrint() : FDisabledPrint;
}

void TVirtualImageData::SetDisabledPrint(bool value) {
  // Both places are written, the field for use without an owner and the image for painting.
  FDisabledPrint = value;
  if (FOwner) FOwner->SetDisabledPrint(value);
}

bool TVirtualImageData::DisabledPreview() const {
  return FOwner ? FOwner->DisabledPreview() : FDisabledPreview;
}

void TVirtualImageData::SetDisabledPreview(bool value) {
  FDisabledPreview = value;
  if (FOwner) FOwner->SetDisabledPreview(value);
}

const std::vector<TFXProperty>& TVirtualImageData::Properties() const {
  using D = TVirtualImageData;
  static const std::vector<TFXProperty> properties = {
      FXProperty("DisabledPrint", &D::DisabledPrint, &D::SetDisabledPrint),
      FXProperty("DisabledPreview", &D::DisabledPreview, &D::SetDisabledPreview)};
  return properties;
}

}  // namespace album
