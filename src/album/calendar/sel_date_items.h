#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "album/calendar/sel_date_item.h"

namespace album {

// The dated items of a calendar (its selected days or its event days). Each change raises the
// version, by which a painted picture of the calendar knows whether it is still current.
class TSelDateItems {
 public:
  struct TDefaults {
    platform::TColor MarkerColor;
    TEventShape MarkerShape;
    platform::TColor FontColor;
  };

  TSelDateItems() = default;
  // Items report their changes to the collection they were made in.
  TSelDateItems(const TSelDateItems&) = delete;
  TSelDateItems& operator=(const TSelDateItems&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TSelDateItem& Items(int index) const { return *FItems.at(index); }
  // A new item with the calendar's marker colour, marker shape and event day colour.
  TSelDateItem& Add(const TDefaults& defaults);
  void Delete(int index);
  void Clear();
  // The first item of the same whole day as date; -1 when none.
  int IndexOfDate(platform::TDateTime date) const;
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  uint64_t Version() const { return FVersion; }

 private:
  void Changed() { ++FVersion; }

  std::vector<std::unique_ptr<TSelDateItem>> FItems;
  bool FVisible = true;
  uint64_t FVersion = 0;
};

}  // namespace album
