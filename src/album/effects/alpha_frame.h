#pragma once

#include <memory>
#include <string>

#include "album/effects/alpha_frame_data.h"
#include "album/effects/effect.h"
#include "platform/bitmap32.h"

namespace album {

// Blends a frame picture of the frames folder over the photo: a PNG or JNG with its own
// transparency, or an MNG whose second picture also gives the photo's alpha. The picture is read
// when its name is set through the parameters (at the first painting during bulk work).
class TAlphaFrame : public TEffect {
 public:
  static constexpr const char* kClassName = "TAlphaFrame";

  TAlphaFrame();
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "alphaframe"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override {
    return FrameShowsPhoto() && Data().active() != 0;
  }
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  // Takes the name unless it is the one it has. An empty name raises "TAlphaFrame.Load(')/" and
  // the frame's file name while active, and clears the pictures otherwise.
  void Load(const std::string& name);

  int32_t GetActive() const { return Data().active(); }
  void SetActive(int32_t value) { Data().Setactive(value); }
  const std::string& GetMascara() const { return Data().mascara(); }
  const platform::TBitmap32& FramePicture() const { return *FFrame; }
  TAlphaFrameData& Data() { return static_cast<TAlphaFrameData&>(*GetData()); }
  const TAlphaFrameData& Data() const { return static_cast<const TAlphaFrameData&>(*GetData()); }

 private:
  void TakeName(const std::string& name);
  void ReadPicture(const std::string& name);

  std::unique_ptr<platform::TBitmap32> FAlpha;
  std::unique_ptr<platform::TBitmap32> FFrame;
  bool FLoaded = false;
};

}  // namespace album
