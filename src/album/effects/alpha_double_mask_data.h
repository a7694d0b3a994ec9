#pragma once

#include "album/effects/alpha_mask_data.h"

namespace album {

// The parameters of the two-frame mask: those of the alpha mask, as a class of its own.
class TAlphaDoubleMaskData : public TFXDataOf<TAlphaDoubleMaskData, TAlphaMaskData> {
 public:
  using TFXDataOf::TFXDataOf;
};

}  // namespace album
