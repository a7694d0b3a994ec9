/*
 * Hides a frame's picture by two flags, which are stored, loaded and copied next to the base's
 * data. Only the preview flag acts here.
 */
#include "album/effects/virtual_image.h"

#include "engine/storage/xml_values.h"

namespace album {

void TVirtualImage::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  // MustOperate false is the case to act on: DisabledPreview is set and the rendering is
  // transparent. The colour has alpha 0.
  if (!MustOperate(info)) bitmap.Clear(0x00FFFFFF);
}

void TVirtualImage::LoadFromXml(pugi::xml_node node) {
  TEffect::LoadFromXml(node);
  FDisabledPrint = engine::ReadBool(node, "disabledprint", false);
  FDisabledPreview = engine::ReadBool(node, "disabledpreview", false);
}

void TVirtualImage::SaveToXml(pugi::xml_node node) {
  TEffect::SaveToXml(node);
  engine::WriteBool(node, "disabledprint", FDisabledPrint, false);
  engine::WriteBool(node, "disabledpreview", FDisabledPreview, false);
}

void TVirtualImage::AssignData(engine::TdtpEffect& source) {
  TEffect::AssignData(source);
  // Another kind of effect leaves both flags as they are.
  if (const auto* image = dynamic_cast<const TVirtualImage*>(&source)) {
    FDisabledPrint = image->FDisabledPrint;
    FDisabledPreview = image->FDisabledPreview;
  }
}

}  // namespace album
