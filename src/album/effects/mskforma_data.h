#pragma once

#include "album/effects/fx_data_of.h"

namespace album {

// NoPerm: whether a mask the user drops on the frame may replace the shape mask.
class TMskformaData : public TFXDataOf<TMskformaData> {
 public:
  explicit TMskformaData(bool noPerm = false) : FNoPerm(noPerm) {}

  const std::vector<std::string>& Names() const override;
  bool NoPerm() const { return FNoPerm; }
  void SetNoPerm(bool value) { FNoPerm = value; }

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  bool FNoPerm;
};

}  // namespace album
