#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap32.h"
#include "platform/color.h"
#include "platform/date_time.h"

namespace album {

enum TEventShape : uint8_t { evsRectangle, evsCircle, evsSquare, evsTriangle, evsNone };

// A dated item of a calendar: an event day with its caption, marker and clip picture.
class TSelDateItem {
 public:
  // changed: told after every change, so that the calendar knows it must be drawn anew.
  explicit TSelDateItem(std::function<void()> changed) : FChanged(std::move(changed)) {}

  platform::TDateTime Date() const { return FDate; }
  void SetDate(platform::TDateTime value);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  platform::TColor MarkerColor() const { return FMarkerColor; }
  void SetMarkerColor(platform::TColor value);
  TEventShape MarkerShape() const { return FMarkerShape; }
  void SetMarkerShape(TEventShape value);
  platform::TColor FontColor() const { return FFontColor; }
  void SetFontColor(platform::TColor value);
  // The item's own picture; nullptr when it has none.
  const platform::TBitmap32* Clip() const { return FClip.get(); }
  // The name of the clip picture, by which the events text refers to it.
  const std::string& ClipName() const { return FClipName; }
  // The item keeps a copy; nullptr drops its picture.
  void SetClip(const platform::TBitmap32* picture, const std::string& name = {});

 private:
  std::function<void()> FChanged;
  platform::TDateTime FDate = 0;
  std::string FText;
  platform::TColor FMarkerColor = platform::clYellow;
  TEventShape FMarkerShape = evsCircle;
  platform::TColor FFontColor = platform::clBlack;
  std::unique_ptr<platform::TBitmap32> FClip;
  std::string FClipName;
};

}  // namespace album
