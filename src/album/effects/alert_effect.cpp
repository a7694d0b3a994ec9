/*
 * Draws a warning icon over a photo frame while its amber or red flag is set. The two pictures are
 * loaded once into a holder shared by the process, and painting works on copies of them. The
 * setters keep the flags exclusive and ask the frame to repaint, and PaintEffect lets Draws decide
 * whether the icon shows before it places it.
 */
#include "album/effects/alert_effect.h"

#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "album/document/document.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/raster/png_helpers.h"

namespace album {

namespace {

struct TIcons {
  platform::TBitmap32 Amber;
  platform::TBitmap32 Red;
};

// Null before LoadIcons and after ReleaseIcons; Draws tests this, so painting in those states does
// nothing.
std::unique_ptr<TIcons>& Icons() {
  static std::unique_ptr<TIcons> icons;
  return icons;
}

void ReadIcon(platform::TBitmap32& icon, const std::filesystem::path& file) {
  // Blended where the picture has transparency, opaque otherwise.
  engine::LoadPngFileToBitmap32(icon, file, true);
  // Checked here because Draws only tests that the holder exists, not that its pictures have
  // pixels.
  if (icon.Empty()) throw std::runtime_error("No se puede leer " + file.string());
}

// Version 1 albums showed no alert on the background photos of their covers.
bool IsOldCoverBackground(const TBitmapShape& frame, const TDocument& document) {
  // A frame whose parent is not a page gives null here and so does not count as a cover
  // background.
  const auto* page = dynamic_cast<const TPage*>(frame.Parent());
  return document.TemplateVersion() <= 1 && page && page->IsCover() &&
         std::string(frame.ClassName()) == "TBackGround";
}

}  // namespace

void TAlertEffect::LoadIcons(const std::filesystem::path& resourcesFolder) {
  // Both pictures go into a fresh holder that replaces the shared one last, so a throw from the
  // second read discards the first as well.
  auto icons = std::make_unique<TIcons>();
  ReadIcon(icons->Amber, resourcesFolder / kAmberIcon);
  ReadIcon(icons->Red, resourcesFolder / kRedIcon);
  Icons() = std::move(icons);
}

void TAlertEffect::ReleaseIcons() { Icons().reset(); }

void TAlertEffect::SetAmber(bool value) {
  const bool changed = FAmber != value;
  FAmber = value;
  // Turning one flag on clears the other, but turning it off leaves the other alone. Since both
  // are never on, comparing the flag's own old value is enough to detect a change.
  if (value) FRed = false;
  RefreshFrame(changed);
}

void TAlertEffect::SetRed(bool value) {
  const bool changed = FRed != value;
  FRed = value;
  if (value) FAmber = false;
  RefreshFrame(changed);
}

void TAlertEffect::RefreshFrame(bool changed) {
  TBitmapShape* frame = Frame();
  const auto* document = frame ? dynamic_cast<TDocument*>(frame->Document()) : nullptr;
  // During a bulk update the flag is stored without a repaint.
  if (changed && document && !document->BulkUpdate()) frame->RefreshAll();
}

bool TAlertEffect::Draws(const platform::TBitmap32& bitmap,
                         const engine::TdtpPaintInfo& info) const {
  const TBitmapShape* frame = Frame();
  const auto* document = frame ? dynamic_cast<TDocument*>(frame->Document()) : nullptr;
  // The order matters: a non-null document implies a non-null frame, so the frame may be
  // dereferenced after that test. The typeid comparison excludes exactly TBarcodeShape, not
  // classes derived from it.
  return !bitmap.Empty() && Icons() && MustOperate(info) && document && document->ViewAlert() &&
         !frame->GetEmpty() && !frame->GetIsResource() && typeid(*frame) != typeid(TBarcodeShape) &&
         !IsOldCoverBackground(*frame, *document) && info.Mode == engine::dtScreen;
}

void TAlertEffect::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!Draws(bitmap, info)) return;
  // A copy, because the flips below would otherwise turn the shared icon for the other frames.
  // Draws has passed, so one flag is on and not amber means red.
  platform::TBitmap32 icon = FAmber ? Icons()->Amber : Icons()->Red;
  const TBitmapShape& frame = *Frame();
  const int w = icon.Width(), h = icon.Height();
  const int left = frame.GetDeviceLeft(), top = frame.GetDeviceTop();
  const int right = left + frame.GetDeviceWidth(), bottom = top + frame.GetDeviceHeight();
  // Drawn where the frame's own flips will take it to the top-right corner, turned so that it
  // shows upright there.
  const int x = frame.Mirrored() ? left : right - w;
  // For a flipped frame at top 10, 100 high, with an icon 16 high, y is 94; the flip then takes
  // rows 94 to 109 to rows 10 to 25.
  const int y = frame.Flipped() ? bottom - h : top;
  if (frame.Mirrored()) engine::FlipBitmap32Horizontal(icon);
  if (frame.Flipped()) engine::FlipBitmap32Vertical(icon);
  icon.SetDrawMode(FAmber ? Icons()->Amber.DrawMode() : Icons()->Red.DrawMode());
  bitmap.Draw(x, y, icon);
  // This is the top-right corner whatever the flips, so for a flipped or mirrored frame it differs
  // from the x and y drawn at.
  FIconRect = {right - w, top, right, top + h};
}

}  // namespace album
