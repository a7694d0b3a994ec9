#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/metafile/metafile_drawing.h"
#include "engine/metafile/metafile_player.h"
#include "engine/pixels/canvas32.h"
#include "engine/resources/dtp_resource.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "engine/shapes/shape_resource_owner.h"

namespace engine {

// A vector picture (an enhanced metafile) stretched over the shape's box, played by our own
// player. Its opaque black lines take Pen's colour and its RGB(255, 255, 220) fills Brush's.
// The flattened drawing is kept for the last device size and colours, and with it the drawing
// rendered once into a layer (up to kMaxLayerPixels) that later paints only blend.
class TdtpExposedMetafile : public TdtpEffectShape {
 public:
  static constexpr const char* kClassName = "TdtpExposedMetafile";
  static constexpr double kDotsPerMillimetre = 5.9055118110236;
  static constexpr size_t kMaxLayerPixels = size_t{1} << 21;

  TdtpExposedMetafile();
  ~TdtpExposedMetafile() override;
  const char* ClassName() const override { return kClassName; }

  bool OverrideBrush() const { return FOverrideBrush; }
  bool OverridePen() const { return FOverridePen; }
  void SetOverrideBrush(bool value);
  void SetOverridePen(bool value);
  const TBrush& Brush() const { return FBrush; }
  const TPen& Pen() const { return FPen; }
  void SetBrush(const TBrush& brush);
  void SetPen(const TPen& pen);
  const platform::TBitmap32* BrushBitmap() const { return FBrushBitmap.get(); }
  void SetBrushBitmap(std::unique_ptr<platform::TBitmap32> bitmap);
  TdtpResource& MetafileResource() { return *FMetafileResource; }
  // The loaded metafile's picture in pixels; 0 x 0 without one or for a damaged one.
  platform::TPoint PicturePixelSize();

  void GetResourceNames(std::vector<std::string>& names) const override;
  void PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void SetDocument(IShapeDocument* document) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

 private:
  struct TCacheKey {
    int Width = 0;
    int Height = 0;
    platform::TColor32 Pen = 0;
    platform::TColor32 Brush = 0;
    friend bool operator==(const TCacheKey&, const TCacheKey&) = default;
  };

  void StyleChanged();
  void FitToMetafile();
  void DropCache();
  const TMetafileDrawing& DrawingFor(const TMetafilePlayer& player, const TCacheKey& key);
  void RenderLayer();
  void PaintMetafile(platform::TBitmap32& bitmap);

  bool FOverrideBrush = false;
  bool FOverridePen = false;
  TBrush FBrush;
  TPen FPen;
  std::unique_ptr<platform::TBitmap32> FBrushBitmap;
  TShapeResourceOwner FOwner;
  std::unique_ptr<TdtpResource> FMetafileResource;
  std::optional<TCacheKey> FCacheKey;
  TMetafileDrawing FCache;
  // The cached drawing over its bounds, on a transparent ground; nil when too large.
  std::unique_ptr<platform::TBitmap32> FLayer;
};

}  // namespace engine
