#include "editor/composition/chosen_photo.h"

#include "foundation/images/image_files.h"
#include "platform/date_time.h"

namespace editor {

std::unique_ptr<TChosenPhoto> TChosenPhoto::Make(const std::string& path, int rotation) {
  auto photo = std::make_unique<TChosenPhoto>();
  photo->Path = path;
  photo->Rotation = rotation;
  try {
    foundation::GetImageFileSize(path, photo->Width, photo->Height);
  } catch (const std::exception&) {
    // The tile shows the photo as unreadable; the plans see a square of no size.
    photo->Width = photo->Height = 0;
  }
  photo->PictureDate = platform::Now();
  return photo;
}

}  // namespace editor
