#pragma once

namespace album {

// The album's alert switches: the fold alert and the margin alert.
struct TAlertes {
  bool Middle = true;
  bool Margins = true;
};

}  // namespace album
