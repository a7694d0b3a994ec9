/*
 * Fills the shape's pixels with a picture that is either repeated or stretched. Painting resamples
 * the picture once into a tile of output size, then looks up a tile pixel for each bitmap pixel,
 * wrapping at the tile's edges; the base class decides how strongly it replaces what is there. The
 * texture resource finds its storage and folder through the effect's shape, and its change
 * notification is passed on as a change of the effect.
 */
#include "engine/effects/dtp_texture_effect.h"

#include <pugixml.hpp>

#include "engine/pixels/round_int.h"
#include "engine/resources/resource_access.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "engine/shapes/shape_resource_owner.h"
#include "engine/storage/xml_values.h"
#include "platform/stretch_transfer.h"

namespace engine {

TzsStorage* TdtpTextureEffect::TOwner::Storage() const {
  // Asks for the shape on each call, so the answer follows the effect when its shape changes;
  // without a shape there is no storage.
  return FEffect.Shape() ? FEffect.Shape()->GetStorage() : nullptr;
}

std::filesystem::path TdtpTextureEffect::TOwner::WorkingFolder() const {
  TShapeResourceOwner owner;
  owner.SetDocument(FEffect.Shape() ? FEffect.Shape()->Document() : nullptr);
  return owner.WorkingFolder();
}

TdtpTextureEffect::TdtpTextureEffect() : FTexture(std::make_unique<TdtpBitmapResource>()) {
  // FOwner is declared before FTexture and so is destroyed after it, which keeps this pointer
  // valid for the resource's whole life.
  FTexture->SetOwner(&FOwner);
  FTexture->OnChange = [this](TdtpResource&) { Changed(); };
}

// Cuts the callback first, so that a change signalled while the resource is torn down cannot reach
// a half-destroyed effect.
TdtpTextureEffect::~TdtpTextureEffect() { FTexture->OnChange = nullptr; }

void TdtpTextureEffect::SetTiled(bool value) {
  if (value == FTiled) return;
  FTiled = value;
  Changed();
}

void TdtpTextureEffect::GetResourceNames(std::vector<std::string>& names) const {
  FTexture->GetArchiveNames(names);
}

platform::TRect TdtpTextureEffect::TileGeometry(const platform::TBitmap32& picture, float s) const {
  const platform::TFloatRect curbs = Shape()->EffectiveCurbs();
  int width, height, ox, oy;
  if (FTiled) {
    const float dpm = FRenderDpm > 0 ? FRenderDpm : kDefaultRenderDpm;
    // A 300 pixel wide picture at the default resolution and a scale of 4 pixels per millimetre
    // becomes 300 * 4 / 5.905512 = 203 pixels wide.
    width = RoundInt(picture.Width() * s / dpm);
    height = RoundInt(picture.Height() * s / dpm);
    ox = -RoundInt((curbs.Left + FOffsetX) * s);
    oy = -RoundInt((curbs.Top + FOffsetY) * s);
  } else {
    // The stretched picture is one tile of the shape's size, starting at the shape's edge inside
    // the curbs.
    width = RoundInt(Shape()->DocWidth() * s);
    height = RoundInt(Shape()->DocHeight() * s);
    ox = -RoundInt(curbs.Left * s);
    oy = -RoundInt(curbs.Top * s);
  }
  // Also keeps the remainders below from dividing by zero; the empty rectangle tells the caller to
  // stop.
  if (width <= 0 || height <= 0) return {};
  // Into 0 .. size - 1 without looping over a far origin.
  ox = ((ox % width) + width) % width;
  // The remainder of a negative number is negative in C++, hence the added size: -8 in a tile of
  // 203 becomes 195, so bitmap pixel 8 shows tile pixel 0.
  oy = ((oy % height) + height) % height;
  return {ox, oy, ox + width, oy + height};
}

void TdtpTextureEffect::PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) {
  if (!Shape() || !GetSourceBitmap(bitmap)) return;
  platform::TBitmap32 tile;
  platform::TPoint origin;
  {
    // The picture is used only inside this block; afterwards the tile has its own pixels.
    TResourceAccess access(*FTexture);
    const platform::TBitmap32* picture = FTexture->GetBitmap();
    if (!picture || picture->Empty()) return;
    const platform::TRect geometry = TileGeometry(*picture, info.Scale);
    // A tile that rounds to no pixel has nothing to paint.
    if (geometry.Width() <= 0 || geometry.Height() <= 0) return;
    tile.SetSize(geometry.Width(), geometry.Height());
    const platform::TCustomResampler& resampler =
        info.Resampler ? *info.Resampler : tile.Resampler();
    platform::StretchTransfer(tile, tile.BoundsRect(), tile.BoundsRect(), *picture,
                              picture->BoundsRect(), resampler, platform::dmOpaque);
    origin = {geometry.Left, geometry.Top};
  }
  // Works out the wrapped positions once per column and row, which spares the pixel loop two
  // divisions. The origin is not negative, so the indexes stay inside the tile.
  std::vector<int> cols(bitmap.Width()), rows(bitmap.Height());
  for (int x = 0; x < bitmap.Width(); ++x) cols[x] = (x + origin.X) % tile.Width();
  for (int y = 0; y < bitmap.Height(); ++y) rows[y] = (y + origin.Y) % tile.Height();
  ReplacePixels(bitmap, [&](int x, int y) { return tile.ScanLine(rows[y])[cols[x]]; });
}

void TdtpTextureEffect::SaveToXml(pugi::xml_node node) {
  TdtpReplacementEffect::SaveToXml(node);
  WriteFloat(node, "OffsetX", FOffsetX, 0);
  WriteFloat(node, "OffsetY", FOffsetY, 0);
  WriteFloat(node, "RenderDpm", FRenderDpm, 0);
  WriteBool(node, "Tiled", FTiled, false);
  FTexture->SaveToXml(AddNode(node, "Texture"));
}

void TdtpTextureEffect::LoadFromXml(pugi::xml_node node) {
  TdtpReplacementEffect::LoadFromXml(node);
  FOffsetX = static_cast<float>(ReadFloat(node, "OffsetX", 0));
  FOffsetY = static_cast<float>(ReadFloat(node, "OffsetY", 0));
  // A missing resolution loads as 0, which TileGeometry replaces with the default.
  FRenderDpm = static_cast<float>(ReadFloat(node, "RenderDpm", 0));
  FTiled = ReadBool(node, "Tiled", false);
  if (pugi::xml_node texture = FindNode(node, "Texture")) FTexture->LoadFromXml(texture);
}

}  // namespace engine
