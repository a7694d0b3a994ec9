#pragma once

#include <memory>
#include <string>

#include "album/effects/effect.h"
#include "platform/bitmap32.h"

namespace album {

// The base of the mask family: effects that cut or cover the picture with a mask picture, read
// when its file is set and kept at 800 pixels on the longer side.
class Tmascara : public TEffect {
 public:
  static constexpr const char* kClassName = "Tmascara";
  static constexpr int kMaskLongSide = 800;

  Tmascara() : FMask(std::make_unique<platform::TBitmap32>()) {}
  const char* ClassName() const override { return kClassName; }
  bool IsMask() const override { return true; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return Active(); }
  // Reads the picture unless the name is the one it has: the file at the path given, kept in the
  // album's working folder or the installation's masks and frames (MaskPicturePath), or from the
  // project store; an empty name raises "TMascara.Load(')/" and the frame's file name.
  void SetMaskFile(const std::string& name) override;
  // The name takes the folder, keeping its file-name part.
  void ChangeFolder(const std::filesystem::path& folder) override;
  // The base's, then the mask picture of a mask effect.
  void AssignData(engine::TdtpEffect& source) override;

  const std::string& MaskFile() const { return FMaskFile; }
  const platform::TBitmap32& MaskPicture() const { return *FMask; }

 protected:
  platform::TBitmap32& Mask() { return *FMask; }
  // The place the mask covers: the device rectangle on a photo frame of exactly that class,
  // the whole bitmap on any other shape.
  platform::TRect MaskPlace(const platform::TBitmap32& bitmap) const;
  // Before a new picture is read.
  virtual void NewMaskFile() {}

 private:
  void Load(const std::string& name);

  std::string FMaskFile;
  std::unique_ptr<platform::TBitmap32> FMask;
};

}  // namespace album
