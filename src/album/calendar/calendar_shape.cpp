/*
 * Keeps the month calendar of an album page: its settings, names and events live in one calendar
 * component, and the code here edits, draws, loads and saves them. Edits go to the component and
 * then mostly through ContentChanged, which refreshes the shape unless the album is in a bulk
 * update. Events travel as one string of records, written by GetEventsText and read back by
 * SetEventsText, so both sides must agree on field order and escapes. Painting runs in two cached
 * steps, a picture at print resolution and a resampled copy at device size, each tagged with the
 * calendar version it shows.
 */
#include "album/calendar/calendar_shape.h"

#include <pugixml.hpp>

#include "album/calendar/calendar_clips.h"
#include "album/calendar/calendar_error.h"
#include "album/calendar/state_cal.h"
#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/effect.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/shape_clipboard.h"
#include "engine/pixels/round_int.h"
#include "engine/storage/xml_values.h"
#include "foundation/lang/locale_numbers.h"
#include "platform/number_text.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace album {
namespace {

constexpr const char* kDayNames[7] = {"lun.", "mar.", "mié.", "jue.", "vie.", "sáb.", "dom."};
constexpr const char* kMonthNames[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                         "jul", "ago", "sep", "oct", "nov", "dic"};

// The record form has no quoting of its own; these keep a text's "^" and "@" from ending a
// field or a record.
std::string EscapeField(const std::string& text) {
  // "%" has to be escaped too, or a text that already contains "%5E" would come back as "^". With
  // it, "%5E" is stored as "%255E" and "50%^" as "50%25%5E".
  std::string out;
  for (const char c : text) {
    if (c == '%')
      out += "%25";
    else if (c == '^')
      out += "%5E";
    else if (c == '@')
      out += "%40";
    else
      out += c;
  }
  return out;
}

// Only the three escapes are read back, so texts of older albums keep any other "%".
std::string UnescapeField(const std::string& text) {
  static constexpr std::pair<const char*, char> kEscapes[] = {
      {"%25", '%'}, {"%5E", '^'}, {"%5e", '^'}, {"%40", '@'}};
  // One pass from left to right, and a restored character is not looked at again. "%255E"
  // therefore gives "%" from "%25", then the plain "5E", and ends as "%5E" rather than "^".
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    // Near the end of the text compare() sees fewer than three characters, which match no escape,
    // so a lone "%" or "%4" is kept as it stands.
    for (const auto& [escape, c] : kEscapes)
      if (text.compare(i, 3, escape) == 0) {
        out += c;
        // The loop's own ++i takes the third character of the escape.
        i += 2;
        replaced = true;
        break;
      }
    if (!replaced) out += text[i];
  }
  return out;
}

// The text up to the next "^" (all of it when none), taken off the record.
std::string TakeField(std::string& record) {
  const size_t end = record.find('^');
  std::string field = record.substr(0, end);
  // The separator goes with the field. Without a separator the record becomes empty, and further
  // calls return empty fields.
  record.erase(0, end == std::string::npos ? record.size() : end + 1);
  return field;
}

// Splits at CR, LF or CR LF. Empty lines between breaks are kept, so a name's position still tells
// its index, while a break at the very end adds no further line: "a\r\rb\r" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    // CR LF counts as one break. In "lun.\r\nmar." the break is found at 4 and the next line
    // starts at 6; stepping by 1 would insert an empty line and shift the later names.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Checks the range before the cast, so a number from a stored record can't become an enum value
// outside evsRectangle to evsNone. It relies on those two being the lowest and highest values of
// the enum.
TEventShape MarkerShapeOf(int value) {
  if (value < evsRectangle || value > evsNone)
    throw ECalendarError("Invalid marker shape " + std::to_string(value));
  return static_cast<TEventShape>(value);
}

}  // namespace

// The names set here also serve albums that carry no name lists, because LoadFromXml replaces them
// only when it finds the entries.
TCalendarShape::TCalendarShape() {
  FCalendar.NameOfDays().SetUseIntlNames(false);
  for (int i = 0; i < 7; ++i) FCalendar.NameOfDays().SetName(i, kDayNames[i]);
  FCalendar.NameOfMonths().SetUseIntlNames(false);
  for (int i = 0; i < 12; ++i) FCalendar.NameOfMonths().SetName(i, kMonthNames[i]);
  FCalendar.SetShowSelection(false);
  FCalendar.SetStartDay(1);
}

// Null while the shape has no document or sits in one of another type; callers have to test for
// it.
TDocument* TCalendarShape::AlbumDocument() const { return dynamic_cast<TDocument*>(Document()); }

// Bulk updates skip both steps, so filling an album neither repaints for each setter nor marks the
// document as modified.
void TCalendarShape::ContentChanged() {
  TDocument* document = AlbumDocument();
  if (!document || document->BulkUpdate()) return;
  Refresh();
  SetModified(true);
}

// Only ECalendarError is swallowed. Any other exception passes on to the caller, and
// ContentChanged is then not reached.
template <typename F>
void TCalendarShape::TryChange(F change) {
  try {
    change();
  } catch (const ECalendarError&) {
    // The calendar kept its old value; the shape shows it again.
  }
  ContentChanged();
}

void TCalendarShape::SetYear(int value) {
  TryChange([&] { FCalendar.SetYear(value); });
}

void TCalendarShape::SetMonth(int value) {
  TryChange([&] { FCalendar.SetMonth(value); });
}

void TCalendarShape::SetShowWeeks(bool value) {
  TryChange([&] { FCalendar.SetShowWeeks(value); });
}

void TCalendarShape::SetShowYearInLabel(bool value) {
  TryChange([&] { FCalendar.SetshowYearInLabel(value); });
}

void TCalendarShape::SetShowMonthInLabel(bool value) {
  TryChange([&] { FCalendar.SetshowMonthInLabel(value); });
}

void TCalendarShape::SetCaptionColor(platform::TColor value) {
  TryChange([&] { FCalendar.SetCaptionColor(value); });
}

void TCalendarShape::SetCaptionTextColor(platform::TColor value) {
  TryChange([&] { FCalendar.SetCaptionTextColor(value); });
}

void TCalendarShape::SetPosNum(TNumPos value) {
  FCalendar.SetPosNum(value);
  ContentChanged();
}

void TCalendarShape::SetShowCaselles(bool value) {
  FCalendar.Setshowcaselles(value);
  ContentChanged();
}

std::string TCalendarShape::GetDayNames() const {
  std::string text;
  for (int i = 0; i < 7; ++i) text += (i ? "\r" : "") + FCalendar.NameOfDays().Name(i);
  return text;
}

// Sets all seven names each time, and lines after the seventh are ignored.
void TCalendarShape::SetDayNames(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 0; i < 7; ++i)
    FCalendar.NameOfDays().SetName(static_cast<int>(i), i < lines.size() ? lines[i] : "");
  ContentChanged();
}

std::string TCalendarShape::GetMonthNames() const {
  std::string text;
  for (int i = 0; i < 12; ++i) text += (i ? "\r" : "") + FCalendar.NameOfMonths().Name(i);
  return text;
}

void TCalendarShape::SetMonthNames(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 0; i < 12; ++i)
    FCalendar.NameOfMonths().SetName(static_cast<int>(i), i < lines.size() ? lines[i] : "");
  ContentChanged();
}

// The field order here is the order in which AddEventRecord takes the fields off again. The text
// and the clip name are escaped because they are free text; the other fields are numbers.
std::string TCalendarShape::GetEventsText() const {
  std::string text;
  const TSelDateItems& events = FCalendar.GetEvents();
  for (int i = 0; i < events.Count(); ++i) {
    const TSelDateItem& item = events.Items(i);
    text += platform::FloatToText(item.Date()) + "^" + EscapeField(item.Text()) + "^" +
            std::to_string(item.MarkerShape()) + "^" +
            std::to_string(static_cast<int32_t>(item.MarkerColor())) + "^" +
            std::to_string(static_cast<int32_t>(item.FontColor())) + "^" +
            (item.Clip() ? EscapeField(item.ClipName()) : "") + "@";
  }
  return text;
}

void TCalendarShape::SetEventsText(const std::string& text) {
  std::string rest = text;
  // A raw "@" can only end a record, since EscapeField writes those inside texts as "%40".
  // Whatever follows the last "@" is not read as a record.
  for (size_t end = rest.find('@'); end != std::string::npos; end = rest.find('@')) {
    AddEventRecord(rest.substr(0, end));
    rest.erase(0, end + 1);
  }
}

// Reads every field before it adds the event, so a bad number or marker shape throws without
// leaving a half-filled event in the list. Records are appended through NewEvent, not
// ReplaceEvent, so an event already there for the same date is not removed.
void TCalendarShape::AddEventRecord(const std::string& record) {
  std::string rest = record;
  const platform::TDateTime date = foundation::LocaleStrToFloat(TakeField(rest));
  const std::string eventText = UnescapeField(TakeField(rest));
  const TEventShape shape = MarkerShapeOf(platform::ParseInt(TakeField(rest)));
  const auto markerColor = static_cast<platform::TColor>(platform::ParseInt(TakeField(rest)));
  const auto fontColor = static_cast<platform::TColor>(platform::ParseInt(TakeField(rest)));
  // After five fields have been taken, what remains is the clip name. An empty name means no clip,
  // and when the lookup yields null the event is still added, just without a picture.
  const TClipPicture* clip = rest.empty() ? nullptr : TCalendarClips::Find(UnescapeField(rest));
  TSelDateItem& item = NewEvent(date, eventText);
  item.SetMarkerShape(shape);
  item.SetMarkerColor(markerColor);
  item.SetFontColor(fontColor);
  if (clip) item.SetClip(&clip->Bitmap, clip->Name);
}

void TCalendarShape::ClearEvents() { FCalendar.GetEvents().Clear(); }

// The new item starts from the calendar's event defaults; callers then overwrite marker and
// colours through the returned reference.
TSelDateItem& TCalendarShape::NewEvent(platform::TDateTime date, const std::string& text) {
  TSelDateItem& item = FCalendar.GetEvents().Add(FCalendar.EventDefaults());
  item.SetDate(date);
  item.SetText(text);
  return item;
}

bool TCalendarShape::HasDateItem(platform::TDateTime date) const {
  return FCalendar.GetEvents().IndexOfDate(date) >= 0;
}

// Removes the one event that IndexOfDate finds. A date without an event leaves the list alone, but
// the shape is still refreshed.
void TCalendarShape::DeleteDateItem(platform::TDateTime date) {
  TSelDateItems& events = FCalendar.GetEvents();
  const int index = events.IndexOfDate(date);
  if (index >= 0) events.Delete(index);
  ContentChanged();
}

void TCalendarShape::ReplaceEvent(platform::TDateTime date, const std::string& text,
                                  TEventShape shape, platform::TColor markerColor,
                                  platform::TColor fontColor, int clip) {
  // The clip is looked up first because a bad index raises, and the old event of that date must
  // still be there when it does.
  const TClipPicture* picture = clip == -1 ? nullptr : &TCalendarClips::At(clip);
  TSelDateItems& events = FCalendar.GetEvents();
  if (const int index = events.IndexOfDate(date); index >= 0) events.Delete(index);
  TSelDateItem& item = NewEvent(date, text);
  item.SetMarkerShape(shape);
  item.SetMarkerColor(markerColor);
  item.SetFontColor(fontColor);
  if (picture) item.SetClip(&picture->Bitmap, picture->Name);
  ContentChanged();
}

void TCalendarShape::AddEvent(platform::TDateTime date, const std::string& text, int kind,
                              platform::TColor markerColor, platform::TColor fontColor, int clip) {
  const TEventShape shape = kind == 0   ? evsRectangle
                            : kind == 1 ? evsCircle
                                        : FCalendar.EventMarkerShape();
  ReplaceEvent(date, text, shape, markerColor, fontColor, clip);
}

void TCalendarShape::AddHoliday(platform::TDateTime date, const std::string& text, int clip) {
  ReplaceEvent(date, text, evsNone, FCalendar.EventMarkerColor(), FCalendar.WeekendColor(), clip);
}

void TCalendarShape::GetMonthDayRange(int& first, int& last) const {
  first = 1;
  // Goes by the month of the selected date: any day in April gives the range 1 to 30.
  last = platform::DecodeDateTime(LastDateOfMonth(FCalendar.SelectedDate())).Day;
}

platform::TDateTime TCalendarShape::LastDateOfMonth(platform::TDateTime date) {
  platform::TDateTimeParts parts = platform::DecodeDateTime(date);
  parts.Day = TPlannerCalendar::DaysInMonth(parts.Month, parts.Year);
  // Clears the time of day so that the result is midnight: 15 April 18:30 gives 30 April 00:00.
  parts.Hour = parts.Minute = parts.Second = parts.MilliSecond = 0;
  return platform::EncodeDateTime(parts);
}

void TCalendarShape::MoveToFolder(const std::filesystem::path& folder) {
  TISharedUtility::MoveEffectsToFolder(*this, folder);
}

void TCalendarShape::AssignShared(const TCalendarShape& other) {
  FShadowEnabled = other.FShadowEnabled;
  FFixedContent = other.FFixedContent;
  // Goes through the setter rather than the field, so that the move, resize and rotate locks
  // follow the copied flag.
  SetFixedParams(other.FFixedParams);
  FAlwaysPrint = other.FAlwaysPrint;
}

void TCalendarShape::SetFixedParams(bool value) {
  FFixedParams = value;
  SetAllowResize(!value);
  SetAllowMove(!value);
  SetAllowRotate(!value);
}

std::unique_ptr<TStateTemplates> TCalendarShape::GetStateTemplates(bool /*all*/) {
  return std::make_unique<TStateCal>(*this);
}

void TCalendarShape::Cut() { CutShape(*this); }

foundation::ICCPItem* TCalendarShape::CloneFor(foundation::ICCPDocument& document) {
  return PasteShapeClone(*this, document);
}

// Falls back to the document's standard resolution when the parent is not a page or the page
// reports no positive value.
int TCalendarShape::PrintDpi() const {
  float dpi = 0;
  if (auto* page = dynamic_cast<TPage*>(Parent())) dpi = page->GetResolution().GetDotsPerInch();
  return dpi > 0 ? engine::RoundInt(dpi) : static_cast<int>(TDocument::kResolutionDpi);
}

// Font heights are fixed shares of the picture's height, so the layout keeps its proportions: a
// height of 1000 pixels gives a title of 60 and small text of 40. Each font is changed on a copy,
// which leaves its other attributes as they were.
void TCalendarShape::FitFonts(int height) {
  const int title = engine::RoundInt(height * kTitleFontFactor);
  const int small = engine::RoundInt(height * kSmallFontFactor);
  const auto fit = [](const TCalendarFont& current, int pixels) {
    TCalendarFont font = current;
    font.Font.Name = "Arial";
    font.Font.Height = pixels;
    return font;
  };
  // Setting a font changes the calendar's version, so only a different one is set.
  if (FCalendar.Font().Font.Height != title || FCalendar.Font().Font.Name != "Arial")
    FCalendar.SetFont(fit(FCalendar.Font(), title));
  if (FCalendar.DayFont().Font.Height != small || FCalendar.DayFont().Font.Name != "Arial")
    FCalendar.SetDayFont(fit(FCalendar.DayFont(), small));
  if (FCalendar.WeekFont().Font.Height != small || FCalendar.WeekFont().Font.Name != "Arial")
    FCalendar.SetWeekFont(fit(FCalendar.WeekFont(), small));
}

// Returns the calendar drawn at print size, repainting only when its version differs from the
// stored one. The initial UINT64_MAX makes the first call paint.
const platform::TBitmap32& TCalendarShape::PrintPicture(int width, int height) {
  // Size and fonts are set before the version test, so a version change they cause is seen by it.
  // The test doesn't compare sizes itself and relies on the calendar's version for that.
  FCalendar.SetSize(width, height);
  FitFonts(height);
  if (FPrint.Version == FCalendar.Version()) return FPrint.Bitmap;
  FPrint.Bitmap.SetSize(width, height);
  FPrint.Bitmap.Clear(platform::clWhite32);
  FCalendar.PaintTo(FPrint.Bitmap, FPrint.Bitmap.BoundsRect());
  platform::TColor32* bits = FPrint.Bitmap.Bits();
  // Forces full alpha on each pixel while keeping its colour, so 0x00336699 becomes 0xFF336699.
  // The cast comes before the multiplication so that the pixel count is computed in size_t.
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) bits[i] |= 0xFF000000u;
  FPrint.Version = FCalendar.Version();
  return FPrint.Bitmap;
}

// Lays the calendar out in print pixels and then scales that picture to the device, so zooming
// changes the sampling but not the layout. Box sizes are in millimetres: 101.6 mm at 300 dpi is
// 1200 pixels.
void TCalendarShape::PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& /*info*/) {
  const double dpi = PrintDpi();
  const int width = engine::RoundInt(dpi * (DocWidth() / 25.4));
  const int height = engine::RoundInt(dpi * (DocHeight() / 25.4));
  const int deviceWidth = GetDeviceWidth(), deviceHeight = GetDeviceHeight();
  // A box that rounds to no pixels, in print or on the device, draws nothing and leaves both
  // cached pictures untouched.
  if (width <= 0 || height <= 0 || deviceWidth <= 0 || deviceHeight <= 0) return;
  const platform::TBitmap32& print = PrintPicture(width, height);
  // The version covers the content but not the zoom, so the device size is compared as well.
  // Moving the shape changes neither, and the copy is reused.
  if (FDevice.Version != FPrint.Version || FDevice.Bitmap.Width() != deviceWidth ||
      FDevice.Bitmap.Height() != deviceHeight) {
    FDevice.Bitmap.SetSize(deviceWidth, deviceHeight);
    platform::StretchTransfer(FDevice.Bitmap, FDevice.Bitmap.BoundsRect(),
                              FDevice.Bitmap.BoundsRect(), print, print.BoundsRect(),
                              platform::TLinearResampler(), platform::dmOpaque);
    FDevice.Version = FPrint.Version;
  }
  bitmap.Draw(GetDeviceLeft(), GetDeviceTop(), FDevice.Bitmap);
}

void TCalendarShape::LoadFromXml(pugi::xml_node node) {
  engine::TdtpEffectShape::LoadFromXml(node);
  FShadowEnabled = engine::ReadBool(node, "shadow", false);
  FFixedContent = engine::ReadBool(node, "fixedcontent", false);
  FFixedParams = engine::ReadBool(node, "fixedparams", false);
  FAlwaysPrint = engine::ReadBool(node, "alwaysprint", false);
  // Month and year are set in one call with day 1, a day every month has, so no mix of old and new
  // values is checked in between. If the pair is refused, the calendar keeps its date and the rest
  // of the node is still read.
  TryChange([&] {
    FCalendar.SetDate(1, engine::ReadInteger(node, "month", FCalendar.Month()),
                      engine::ReadInteger(node, "year", FCalendar.Year()));
  });
  FCalendar.SetShowWeeks(engine::ReadBool(node, "show_weeks", false));
  FCalendar.SetshowYearInLabel(engine::ReadBool(node, "show_year", true));
  FCalendar.SetshowMonthInLabel(engine::ReadBool(node, "show_month", true));
  // Any stored number other than np_topright is read as np_center, so an unknown value can't reach
  // the calendar.
  FCalendar.SetPosNum(engine::ReadInteger(node, "day_pos", np_center) == np_topright ? np_topright
                                                                                     : np_center);
  FCalendar.Setshowcaselles(engine::ReadBool(node, "show_frame", false));
  FCalendar.SetCaptionColor(engine::ReadColor(node, "header_color", platform::clNone));
  FCalendar.SetCaptionTextColor(engine::ReadColor(node, "headerfont_color", platform::clBlack));
  // An absent entry keeps the current names, whereas an entry with empty text would empty all
  // seven.
  if (pugi::xml_node names = engine::FindNode(node, "days_names")) SetDayNames(names.text().get());
  if (pugi::xml_node names = engine::FindNode(node, "days_month"))
    SetMonthNames(names.text().get());
  // SetEventsText only adds, so the old events have to go first or loading into a used shape would
  // mix both lists.
  ClearEvents();
  SetEventsText(engine::ReadString(node, "event_day_list", {}));
}

// Apart from year, month and the name lists, the last argument of each call equals the fallback
// LoadFromXml uses for the same entry; change the two together.
void TCalendarShape::SaveToXml(pugi::xml_node node) {
  engine::TdtpEffectShape::SaveToXml(node);
  engine::WriteBool(node, "shadow", FShadowEnabled, false);
  engine::WriteBool(node, "fixedcontent", FFixedContent, false);
  engine::WriteBool(node, "fixedparams", FFixedParams, false);
  engine::WriteBool(node, "alwaysprint", FAlwaysPrint, false);
  engine::WriteInteger(node, "year", GetYear(), 0);
  engine::WriteInteger(node, "month", GetMonth(), 0);
  engine::WriteBool(node, "show_weeks", GetShowWeeks(), false);
  engine::WriteBool(node, "show_year", GetShowYearInLabel(), true);
  engine::WriteBool(node, "show_month", GetShowMonthInLabel(), true);
  engine::WriteInteger(node, "day_pos", GetPosNum(), np_center);
  engine::WriteBool(node, "show_frame", GetShowCaselles(), false);
  engine::WriteColor(node, "header_color", GetCaptionColor(), platform::clNone);
  engine::WriteColor(node, "headerfont_color", GetCaptionTextColor(), platform::clBlack);
  engine::WriteString(node, "days_names", GetDayNames(), {});
  engine::WriteString(node, "days_month", GetMonthNames(), {});
  engine::WriteString(node, "event_day_list", GetEventsText(), {});
}

}  // namespace album
