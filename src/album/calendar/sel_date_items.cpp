/*
 * Owns the dated items and raises the version when the list or an item in it changes.
 */
#include "album/calendar/sel_date_items.h"

#include <cmath>

namespace album {

TSelDateItem& TSelDateItems::Add(const TDefaults& defaults) {
  // The callback holds this collection's address, which is why the collection cannot be copied.
  auto item = std::make_unique<TSelDateItem>([this] { Changed(); });
  item->SetMarkerColor(defaults.MarkerColor);
  item->SetMarkerShape(defaults.MarkerShape);
  item->SetFontColor(defaults.FontColor);
  FItems.push_back(std::move(item));
  Changed();
  return *FItems.back();
}

void TSelDateItems::Delete(int index) {
  // The index must be within 0..Count() - 1; erase does not check it.
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TSelDateItems::Clear() {
  FItems.clear();
  Changed();
}

int TSelDateItems::IndexOfDate(platform::TDateTime date) const {
  // Times of day are cut off, so 45000.25 and 45000.75 match.
  for (int i = 0; i < Count(); ++i)
    if (std::trunc(FItems[i]->Date()) == std::trunc(date)) return i;
  return -1;
}

void TSelDateItems::SetVisible(bool value) {
  FVisible = value;
  Changed();
}

}  // namespace album
