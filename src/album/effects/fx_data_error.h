#pragma once

#include "album/document/album_error.h"

namespace album {

// A parameter name that a parameter class does not publish.
class EFXDataError : public EAlbumError {
 public:
  using EAlbumError::EAlbumError;
};

}  // namespace album
