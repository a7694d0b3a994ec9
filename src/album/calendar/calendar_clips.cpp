/*
 * Builds a fixed list of labelled pictures and looks entries up by position or by name. The first
 * call to Pictures fills the list through MakeStandIn, and At and Find read that same list. It is
 * constant from then on, so the references and pointers handed out stay valid while the program
 * runs.
 */
#include "album/calendar/calendar_clips.h"

#include <algorithm>

#include "album/calendar/calendar_error.h"
#include "album/calendar/calendar_text.h"
#include "engine/pixels/canvas32.h"
#include "platform/color.h"

namespace album {

const std::vector<TClipPicture>& TCalendarClips::Pictures() {
  static const std::vector<TClipPicture> pictures = [] {
    const std::pair<const char*, platform::TColor> kClips[] = {
        {"buho", 0x3F6F9F},   {"cerdo", 0xB4A0F0}, {"gallo", 0x2020D0}, {"gato", 0x3080E0},
        {"jirafa", 0x30C0E8}, {"leon", 0x2098C8},  {"oveja", 0xD0D0D0}};
    std::vector<TClipPicture> list;
    for (const auto& [name, color] : kClips) list.push_back(MakeStandIn(name, color));
    return list;
  }();
  return pictures;
}

const TClipPicture& TCalendarClips::At(int index) {
  const std::vector<TClipPicture>& pictures = Pictures();
  // Seven entries make 0 to 6 valid: At(-1) and At(7) both throw.
  if (index < 0 || index >= static_cast<int>(pictures.size()))
    throw ECalendarError("List index out of bounds (" + std::to_string(index) + ")");
  return pictures[index];
}

const TClipPicture* TCalendarClips::Find(const std::string& name) {
  const std::vector<TClipPicture>& pictures = Pictures();
  const auto it = std::ranges::find(pictures, name, &TClipPicture::Name);
  return it == pictures.end() ? nullptr : &*it;
}

TClipPicture TCalendarClips::MakeStandIn(const std::string& name, platform::TColor color) {
  TClipPicture clip{name, platform::TBitmap32(kSide, kSide)};
  // Pixels outside the ellipse keep alpha 0, so the corners stay transparent when the picture is
  // blended.
  clip.Bitmap.Clear(0);
  engine::TCanvas32 canvas(clip.Bitmap);
  canvas.Pen.Color = platform::clBlack32;
  canvas.Brush.Color = platform::ColorToColor32(color);
  canvas.Ellipse(clip.Bitmap.BoundsRect());
  const engine::TBitmapFont font{"Arial", kSide / 5, engine::fsBold};
  const engine::TTextExtent extent = CalendarTextExtent(font, name);
  // Centres the name both ways: an extent 101 wide starts at (265 - 101) / 2 = 82.
  DrawCalendarText(clip.Bitmap, font, (kSide - extent.Width) / 2, (kSide - extent.Height) / 2, name,
                   platform::clBlack32, clip.Bitmap.BoundsRect());
  return clip;
}

}  // namespace album
