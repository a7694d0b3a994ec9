#pragma once

#include <string>

#include "album/calendar/planner_calendar.h"
#include "album/shapes/state_templates.h"

namespace album {

class TCalendarShape;

// The content of a calendar kept across a template change: month, week numbers, names,
// events, colours and cell look. The title switches stay with the shape they belong to.
class TStateCal : public TStateTemplates {
 public:
  explicit TStateCal(const TCalendarShape& shape);

  // Gives a calendar this content, its events replacing the calendar's own; false for any
  // other shape. A refused value raises and leaves the values set before it.
  bool ApplyTo(engine::TdtpShape& shape, bool skipBackgrounds) override;
  // A calendar's state holds no lists.
  void ClearLists() override {}
  void Discard() override;

 private:
  int FYear;
  int FMonth;
  bool FShowWeeks;
  std::string FEventsText;
  std::string FDayNames;
  std::string FMonthNames;
  platform::TColor FCaptionColor;
  platform::TColor FCaptionTextColor;
  TNumPos FPosNum;
  bool FShowCaselles;
  bool FDiscarded = false;
};

}  // namespace album
