#pragma once

#include <stdexcept>

namespace album {

// A failure of the album model, carrying the model's fixed text ("ABANS has de fer saveState",
// "logicpages.numstofront:..."). Broken preconditions raise it too instead of aborting, so that
// the editor can report them and go on.
class EAlbumError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace album
