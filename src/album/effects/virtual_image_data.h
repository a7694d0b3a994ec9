#pragma once

#include "album/effects/fx_data_of.h"

namespace album {

class TVirtualImage;

// A view onto the two flags of its virtual image. A copy without an owner (an undo state) keeps
// the flags itself; one with an owner remembers what it last wrote.
class TVirtualImageData : public TFXDataOf<TVirtualImageData> {
 public:
  explicit TVirtualImageData(TVirtualImage* owner = nullptr) : FOwner(owner) {}

  const std::vector<std::string>& Names() const override;
  bool DisabledPrint() const;
  void SetDisabledPrint(bool value);
  bool DisabledPreview() const;
  void SetDisabledPreview(bool value);

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  TVirtualImage* FOwner;
  bool FDisabledPrint = false;
  bool FDisabledPreview = false;
};

}  // namespace album
