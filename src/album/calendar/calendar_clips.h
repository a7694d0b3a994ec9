#pragma once

#include <string>
#include <vector>

#include "platform/bitmap32.h"

namespace album {

// A clip picture that calendar events can carry, with its name.
struct TClipPicture {
  std::string Name;
  platform::TBitmap32 Bitmap;
};

// The program's seven calendar clip pictures, in their fixed order ("buho" .. "oveja"). The
// artwork is the program's own; these are labelled stand-ins of the same names: a translucent
// coloured disc with the name written across it, made once on first use.
class TCalendarClips {
 public:
  static const std::vector<TClipPicture>& Pictures();
  // Raises ECalendarError "List index out of bounds (i)" outside the list.
  static const TClipPicture& At(int index);
  // The first picture of exactly that name; nullptr when none.
  static const TClipPicture* Find(const std::string& name);

  static constexpr int kSide = 265;

 private:
  static TClipPicture MakeStandIn(const std::string& name, platform::TColor color);
};

}  // namespace album
