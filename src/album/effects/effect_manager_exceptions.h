#pragma once

#include "album/document/album_error.h"

namespace album {

// A shape lacks the effect that the effects manager was asked to read.
class TEffectManagerExceptions : public EAlbumError {
 public:
  using EAlbumError::EAlbumError;
};

}  // namespace album
