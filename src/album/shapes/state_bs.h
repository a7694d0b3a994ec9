#pragma once

#include <memory>
#include <string>
#include <vector>

#include "album/effects/fx_data.h"
#include "album/shapes/state_templates.h"

namespace album {

class TDocument;
class TBitmapShape;

// A photo frame's content: its photo by path, the size and rotations of the source picture and
// a copy of every album effect's parameters. Masks belong to the frame and are not carried.
class TStateBS : public TStateTemplates {
 public:
  // Nothing of an empty frame or of a virtual image.
  static std::unique_ptr<TStateBS> Capture(TBitmapShape& frame);

  bool ApplyTo(engine::TdtpShape& shape, bool skipBackgrounds) override;
  void ClearLists() override;
  void Discard() override;

  TDocument* Document = nullptr;
  std::string FileName;
  std::string SourceName;
  bool IsResource = false;
  float SrcWidth = 0, SrcHeight = 0;
  int RotateAngle = 0;
  std::string RotateHistoric;
  std::vector<std::string> EffectClassList;
  std::vector<std::unique_ptr<TFXData>> EffectDataList;  // nullptr for an effect without one

 private:
  void Restore(TBitmapShape& frame) const;
  void RestoreEffects(TBitmapShape& frame, bool background) const;
};

}  // namespace album
