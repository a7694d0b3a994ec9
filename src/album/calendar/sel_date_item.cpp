/*
 * Changes the fields of one dated item and calls FChanged after each change, once the new value is
 * in place.
 */
#include "album/calendar/sel_date_item.h"

namespace album {

void TSelDateItem::SetDate(platform::TDateTime value) {
  // Only the date is compared first; the other setters report even an equal value.
  if (FDate == value) return;
  FDate = value;
  FChanged();
}

void TSelDateItem::SetText(const std::string& value) {
  FText = value;
  FChanged();
}

void TSelDateItem::SetMarkerColor(platform::TColor value) {
  FMarkerColor = value;
  FChanged();
}

void TSelDateItem::SetMarkerShape(TEventShape value) {
  FMarkerShape = value;
  FChanged();
}

void TSelDateItem::SetFontColor(platform::TColor value) {
  FFontColor = value;
  FChanged();
}

void TSelDateItem::SetClip(const platform::TBitmap32* picture, const std::string& name) {
  FClipName = picture ? name : std::string();
  // An existing bitmap is refilled in place, so a pointer from Clip() survives a new picture but
  // not a dropped one.
  if (!picture)
    FClip.reset();
  else if (FClip)
    FClip->Assign(*picture);
  else
    FClip = std::make_unique<platform::TBitmap32>(*picture);
  FChanged();
}

}  // namespace album
