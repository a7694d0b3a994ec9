#pragma once

#include <memory>

#include "engine/effects/dtp_replacement_effect.h"
#include "engine/resources/dtp_bitmap_resource.h"

namespace engine {

// A fill with a picture, tiled at RenderDpm texture pixels per millimetre from the shape's edge
// plus an offset, or stretched over the shape.
class TdtpTextureEffect : public TdtpReplacementEffect {
 public:
  static constexpr const char* kClassName = "TdtpTextureEffect";
  // 150 dots per inch; also stands in for a resolution of 0 or less from a file.
  static constexpr float kDefaultRenderDpm = 5.905512f;

  TdtpTextureEffect();
  ~TdtpTextureEffect() override;
  const char* ClassName() const override { return kClassName; }
  void PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void GetResourceNames(std::vector<std::string>& names) const override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  TdtpBitmapResource& Texture() { return *FTexture; }
  float OffsetX() const { return FOffsetX; }
  void SetOffsetX(float value) { FOffsetX = value; }
  float OffsetY() const { return FOffsetY; }
  void SetOffsetY(float value) { FOffsetY = value; }
  float RenderDpm() const { return FRenderDpm; }
  void SetRenderDpm(float value) { FRenderDpm = value; }
  bool Tiled() const { return FTiled; }
  void SetTiled(bool value);

 private:
  // The texture reaches the archive of the document that holds the effect's shape.
  class TOwner : public IResourceOwner {
   public:
    explicit TOwner(const TdtpTextureEffect& effect) : FEffect(effect) {}
    TzsStorage* Storage() const override;
    std::filesystem::path WorkingFolder() const override;

   private:
    const TdtpTextureEffect& FEffect;
  };

  // The tile's rectangle: its size, and the origin that the pixel (0, 0) of the bitmap maps to.
  platform::TRect TileGeometry(const platform::TBitmap32& picture, float scale) const;

  TOwner FOwner{*this};
  float FOffsetX = 0;
  float FOffsetY = 0;
  float FRenderDpm = kDefaultRenderDpm;
  std::unique_ptr<TdtpBitmapResource> FTexture;
  bool FTiled = true;
};

}  // namespace engine
