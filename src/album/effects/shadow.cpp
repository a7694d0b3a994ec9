#include "album/effects/shadow.h"

#include "album/document/album_error.h"

namespace album {

void TShadow::AssignData(engine::TdtpEffect& source) {
  auto* shadow = dynamic_cast<TShadow*>(&source);
  if (!shadow) throw EAlbumError("Assertion failure");
  FData->Assign(*shadow->FData);
}

}  // namespace album
