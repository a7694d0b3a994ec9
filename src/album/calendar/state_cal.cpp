/*
 * Copies a calendar shape's content by value when made and writes it to another calendar in
 * ApplyTo, so it does not depend on the first shape staying alive. After Discard it can no longer
 * be applied.
 */
#include "album/calendar/state_cal.h"

#include "album/calendar/calendar_shape.h"

namespace album {

TStateCal::TStateCal(const TCalendarShape& shape)
    : FYear(shape.GetYear()),
      FMonth(shape.GetMonth()),
      FShowWeeks(shape.GetShowWeeks()),
      FEventsText(shape.GetEventsText()),
      FDayNames(shape.GetDayNames()),
      FMonthNames(shape.GetMonthNames()),
      FCaptionColor(shape.GetCaptionColor()),
      FCaptionTextColor(shape.GetCaptionTextColor()),
      FPosNum(shape.GetPosNum()),
      FShowCaselles(shape.GetShowCaselles()) {}

bool TStateCal::ApplyTo(engine::TdtpShape& shape, bool /*skipBackgrounds*/) {
  auto* calendar = dynamic_cast<TCalendarShape*>(&shape);
  // The cast gives null for a shape that is not a calendar. Discard empties the events text, so
  // without the flag a discarded state would wipe the calendar's events.
  if (FDiscarded || !calendar) return false;
  calendar->SetYear(FYear);
  calendar->SetMonth(FMonth);
  calendar->SetShowWeeks(FShowWeeks);
  calendar->ClearEvents();
  calendar->SetEventsText(FEventsText);
  calendar->SetDayNames(FDayNames);
  calendar->SetMonthNames(FMonthNames);
  calendar->SetCaptionColor(FCaptionColor);
  calendar->SetCaptionTextColor(FCaptionTextColor);
  calendar->SetPosNum(FPosNum);
  calendar->SetShowCaselles(FShowCaselles);
  return true;
}

void TStateCal::Discard() {
  FDiscarded = true;
  FEventsText.clear();
}

}  // namespace album
