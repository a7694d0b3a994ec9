/*
 * Draws one month of a planner calendar into a bitmap, layer upon layer, so the order of the calls
 * decides what stays visible. PaintTo takes the size, draws the border, background and caption
 * band, then PaintMonth adds the title, day names, separator, week numbers and day cells. Dates,
 * colours and cell rectangles come from the calendar, while the cell size, the grid's left edge
 * and the separator offset are kept in members that earlier steps set for later ones. Text goes
 * through DrawText or TextOut, and straight lines are one-pixel fills.
 */
#include "album/calendar/calendar_painter.h"

#include <algorithm>
#include <cmath>

#include "album/calendar/calendar_text.h"
#include "engine/pixels/round_int.h"
#include "platform/polygon_filler.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace album {
namespace {

platform::TColor32 C32(platform::TColor color) { return platform::ColorToColor32(color); }

// Clearing the time as well as the day gives midnight on the 1st, so PaintGrid can reach the other
// dates by adding whole days.
platform::TDateTime FirstOfMonth(platform::TDateTime date) {
  platform::TDateTimeParts parts = platform::DecodeDateTime(date);
  parts.Day = 1;
  parts.Hour = parts.Minute = parts.Second = parts.MilliSecond = 0;
  return platform::EncodeDateTime(parts);
}

int DayOf(platform::TDateTime date) { return platform::DecodeDateTime(date).Day; }

}  // namespace

TCalendarPainter::TCalendarPainter(const TPlannerCalendar& calendar, platform::TBitmap32& bitmap)
    : FCalendar(calendar), FBitmap(bitmap), FCanvas(bitmap) {}

// The border and background follow r, but the caption band and the month are laid out from the
// bitmap's origin with the calendar's own width and height. The parts line up when r is the
// calendar's full rectangle at 0,0.
void TCalendarPainter::PaintTo(platform::TRect r) {
  FW = FCalendar.Width();
  FH = FCalendar.Height();
  if (FCalendar.BorderXP()) {
    // A clear brush makes Rectangle draw just the outline; the solid style is put back for later
    // drawing.
    FCanvas.Brush.Style = engine::bsClear;
    FCanvas.Pen.Color = C32(FCalendar.LineColor());
    FCanvas.Rectangle(r);
    FCanvas.Brush.Style = engine::bsSolid;
  }
  const int border = FCalendar.BorderWidth();
  r = {r.Left + border, r.Top + border, r.Right - border, r.Bottom - border};
  FBitmap.FillRectS(r, C32(FCalendar.Color()));
  PaintBackground(r);
  if (FCalendar.CaptionColor() != platform::clNone) PaintCaptionBand();
  PaintMonth();
}

// Each gradient needs both of its colours; with either one clNone, the flat colour filled by
// PaintTo stays visible there.
void TCalendarPainter::PaintBackground(const platform::TRect& r) {
  const int hgh = TextHeight(FCalendar.DayFont().Font, "gh");
  platform::TRect rest = r;
  const platform::TColor monthStart = FCalendar.MonthGradientStartColor();
  if (monthStart != platform::clNone && FCalendar.MonthGradientEndColor() != platform::clNone) {
    const int rows = FCalendar.RowCount();
    // The bottom is a bitmap coordinate, not a height added to r.Top: FH 210, 7 rows and a text
    // height of 20 give 217 / 7 + 20 - 4 = 47.
    const platform::TRect band{r.Left, r.Top, r.Right, (FH + rows) / rows + hgh - 4};
    FillGradient(monthStart, FCalendar.MonthGradientEndColor(),
                 FCalendar.MonthGradientDirection() == gdHorizontal, band, 80);
    // The second gradient starts where the month band ends, so it does not paint over it.
    rest.Top = band.Bottom;
  }
  if (FCalendar.GradientStartColor() != platform::clNone &&
      FCalendar.GradientEndColor() != platform::clNone)
    FillGradient(FCalendar.GradientStartColor(), FCalendar.GradientEndColor(),
                 FCalendar.GradientDirection() == gdHorizontal, rest, 80);
}

// Paints r as flat strips, across from left to right or else from top to bottom. Strip i is i /
// bands of the way from start to end, so the last one stops a step short: a channel going from 0
// to 160 in 80 bands ends at 158.
void TCalendarPainter::FillGradient(platform::TColor start, platform::TColor end, bool across,
                                    const platform::TRect& r, int bands) {
  // Keeps the divisions below from dividing by zero.
  bands = std::max(bands, 1);
  const platform::TColor from = platform::ColorToRGB(start), to = platform::ColorToRGB(end);
  const double size = static_cast<double>(across ? r.Width() : r.Height()) / bands;
  for (int i = 0; i < bands; ++i) {
    platform::TColor color = 0;
    // Blends the three colour channels separately, at bits 0, 8 and 16, so that none carries into
    // the next.
    for (int shift = 0; shift <= 16; shift += 8) {
      const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
      color |= static_cast<platform::TColor>(a + engine::RoundInt(i * (b - a) / double(bands)))
               << shift;
    }
    const auto offset = static_cast<uint16_t>(engine::RoundInt(i * size));
    // One pixel more than the truncated size, so rounded offsets leave no gaps: 100 pixels in 80
    // bands give a size of 1.25 and a step of 2, and the next strip paints over any overlap.
    const int step = static_cast<int>(std::trunc(size)) + 1;
    platform::TRect band = r;
    if (across) {
      band.Left = r.Left + offset;
      band.Right = std::min(band.Left + step, r.Right);
    } else {
      band.Top = r.Top + offset;
      band.Bottom = std::min(band.Top + step, r.Bottom);
    }
    FBitmap.FillRectS(band, C32(color));
  }
}

void TCalendarPainter::PaintCaptionBand() {
  const int border = FCalendar.BorderWidth();
  const int th = TextHeight(FCalendar.Font().Font, "X");
  const platform::TRect band{border, border, FW - border, th + 5};
  FBitmap.FillRectS(band, C32(FCalendar.CaptionColor()));
  FCanvas.Brush.Style = engine::bsClear;
  // Without the 3D look the outline takes the band's own colour and does not show.
  FCanvas.Pen.Color = C32(FCalendar.Caption3D() ? platform::clGray : FCalendar.CaptionColor());
  FCanvas.Rectangle(band);
  FCanvas.Brush.Style = engine::bsSolid;
  if (!FCalendar.Caption3D()) return;
  HorizontalLine(band.Left, band.Right - 1, band.Top, platform::clWhite);
  VerticalLine(band.Left, band.Top, band.Bottom - 1, platform::clWhite);
}

// The cell size and left edge must be set before any of the steps below, and PaintSeparator must
// run before PaintWeeks, which reads the offset it stores.
void TCalendarPainter::PaintMonth() {
  FDx = FCalendar.CellWidth();
  FDy = FCalendar.CellHeight();
  FX0 = FCalendar.GridLeft();
  PaintTitle();
  PaintDayNames();
  PaintSeparator();
  if (FCalendar.ShowWeeks()) PaintWeeks();
  PaintGrid();
}

void TCalendarPainter::PaintTitle() {
  const engine::TBitmapFont& font = FCalendar.Font().Font;
  const int width = CalendarTextExtent(font, FCalendar.Title()).Width;
  // A title wider than the room right of the grid's left edge lands outside the picture.
  const int room = FW - width - FX0;
  if (room < 0) return;
  // Centres the title between the grid's left edge and the picture's right: FW 300, FX0 30 and a
  // width of 90 leave a room of 180, so it starts at 120.
  TextOut(FX0 + room / 2, 2, FCalendar.Title(), font, FCalendar.CaptionTextColor(),
          FBitmap.BoundsRect());
}

void TCalendarPainter::PaintDayNames() {
  const TCalendarFont& dayFont = FCalendar.DayFont();
  // The index is not wrapped here: StartDay 1 asks GetDayName for 1 to 7, StartDay 0 for 0 to 6.
  for (int j = 1; j <= 7; ++j) {
    const int left = (j - 1) * FDx + FX0;
    DrawText({left, FDy - 26, left + FDx, 2 * FDy},
             FCalendar.NameOfDays().GetDayName(j + FCalendar.StartDay() - 1), dayFont.Font,
             dayFont.Color, haCenter, vaTop);
  }
}

void TCalendarPainter::PaintSeparator() {
  // Below 24 pixels the offset wraps round and the line falls outside the picture.
  FSeparatorOffset = static_cast<uint16_t>(TextHeight(FCalendar.DayFont().Font, "gh") - 24);
  const int y = FDy + FSeparatorOffset;
  const int border = FCalendar.BorderWidth();
  HorizontalLine(border, FW - border, y, FCalendar.LineColor());
  if (FCalendar.Line3D()) HorizontalLine(border, FW - border, y + 1, platform::clWhite);
}

void TCalendarPainter::PaintWeeks() {
  const int top = FDy + FSeparatorOffset;
  // If the offset has wrapped, top lies far below FH - 2 and the line runs upwards, which
  // VerticalLine allows for.
  VerticalLine(FDx, top, FH - 2, FCalendar.LineColor());
  if (FCalendar.Line3D()) VerticalLine(FDx + 1, top + 1, FH - 2, platform::clWhite);
  const TCalendarFont& dayFont = FCalendar.DayFont();
  DrawText({2, FDy - 6, FDx + 2, 2 * FDy}, FCalendar.WeekName(), dayFont.Font, dayFont.Color,
           haCenter, vaTop);
  const TCalendarFont& weekFont = FCalendar.WeekFont();
  // Six rows to match the six rows of PaintGrid, even when the month fills fewer.
  for (int row = 1; row <= 6; ++row)
    DrawText(FCalendar.WeekRect(row), std::to_string(FCalendar.WeekNumber(row)), weekFont.Font,
             weekFont.Color, haCenter, vaCenter);
}

void TCalendarPainter::PaintGrid() {
  const platform::TDateTime first = FirstOfMonth(FCalendar.ShownDate());
  // s0 is the number of cells ahead of the 1st. DayOfWeek 4 with StartDay 1 gives 2, so the 1st
  // falls in the third cell; DayOfWeek 1 gives -1, which becomes 6. Adding 7 once is enough while
  // StartDay stays within 0 to 6.
  int s0 = TPlannerCalendar::DayOfWeek(first) - 1 - FCalendar.StartDay();
  if (s0 < 0) s0 += 7;
  const platform::TDateTimeParts shown = platform::DecodeDateTime(first);
  const int days = TPlannerCalendar::DaysInMonth(shown.Month, shown.Year);
  for (int v = 1; v <= 7; ++v)
    for (int b = 1; b <= 6; ++b) {
      // Numbers the cells 1 to 42, row by row. With s0 = 2 and 30 days, cells 3 to 32 belong to
      // the month, cell 1 is two days before the 1st, and cells 33 to 42 follow the month.
      const int n = v + 7 * (b - 1);
      const platform::TRect cell = FCalendar.CellRect(v, b);
      const platform::TDateTime date = first + (n - s0 - 1);
      if (n > s0 && n <= s0 + days)
        PaintDay(cell, date);
      else if (n <= s0 ? FCalendar.ShowDaysBefore() : FCalendar.ShowDaysAfter())
        PaintNeighbourDay(cell, date);
    }
}

// Settles the number's colour by precedence: out of range beats everything, then come selection,
// the event's font colour, and the weekend or plain text colour.
void TCalendarPainter::PaintDay(const platform::TRect& cell, platform::TDateTime date) {
  engine::TBitmapFont font = FCalendar.Font().Font;
  platform::TColor color = FCalendar.Font().Color;
  const TSelDateItem* item = FCalendar.HasEvent(date);
  if (item) {
    font.Style |= engine::fsBold;
    // Drawn before the number, which would otherwise be hidden under the marker.
    DrawEventMarker(cell, item->MarkerShape(), item->MarkerColor());
    color = item->FontColor();
  }
  if (IsSelected(date)) {
    color = FCalendar.DateInRange(date) ? FCalendar.SelectFontColor() : FCalendar.InActiveColor();
    // The fill covers an event's marker, and the early return leaves out its caption and clip; the
    // bold number is what remains of the event.
    FillCell(cell, FCalendar.DateSelectColor());
    PaintNumber(cell, date, font, color);
    PaintCellFrame(cell);
    return;
  }
  if (!item)
    color = FCalendar.IsInactiveDay(date) ? FCalendar.WeekendColor() : FCalendar.TextColor();
  if (!FCalendar.DateInRange(date)) color = FCalendar.InActiveColor();
  if (FCalendar.Look() == look3D) Paint3DFrame(cell);
  PaintNumber(cell, date, font, color);
  if (item) {
    PaintCaption(cell, *item, font, color);
    if (item->Clip()) PaintClip(cell, *item->Clip());
  }
  // The frame comes last so that marker, number and clip cannot cover it.
  PaintCellFrame(cell);
}

// Simpler than PaintDay: no 3D frame, caption or clip. The selection fill comes before the marker
// here, so a selected day still shows its event, and selection does not change the number's
// colour.
void TCalendarPainter::PaintNeighbourDay(const platform::TRect& cell, platform::TDateTime date) {
  engine::TBitmapFont font = FCalendar.Font().Font;
  platform::TColor color = FCalendar.InversColor();
  if (IsSelected(date)) FillCell(cell, FCalendar.DateSelectColor());
  if (const TSelDateItem* item = FCalendar.HasEvent(date)) {
    font.Style |= engine::fsBold;
    DrawEventMarker(cell, item->MarkerShape(), item->MarkerColor());
    color = item->FontColor();
  }
  if (!FCalendar.DateInRange(date)) color = FCalendar.InActiveColor();
  PaintNumber(cell, date, font, color);
  PaintCellFrame(cell);
}

void TCalendarPainter::PaintNumber(const platform::TRect& cell, platform::TDateTime date,
                                   const engine::TBitmapFont& font, platform::TColor color) {
  const std::string number = std::to_string(DayOf(date));
  // The trailing space keeps the number off the cell's right edge.
  if (FCalendar.PosNum() == np_topright)
    DrawText(cell, number + " ", font, color, haRight, vaTop);
  else
    DrawText(cell, number, font, color, haCenter, vaCenter);
}

void TCalendarPainter::PaintCaption(const platform::TRect& cell, const TSelDateItem& item,
                                    engine::TBitmapFont font, platform::TColor color) {
  // The font is passed by value, so halving it leaves the caller's font alone.
  font.Height /= 2;
  DrawText(cell, " " + item.Text(), font, color, haLeft, vaBottom);
}

void TCalendarPainter::PaintClip(const platform::TRect& cell, const platform::TBitmap32& clip) {
  // The clip is stretched to a square in the top left corner, whatever its own proportions: a cell
  // 90 wide gives 30 by 30. Cells under 3 pixels wide give 0 and are skipped.
  const int side = cell.Width() / 3;
  if (side <= 0 || clip.Empty()) return;
  const platform::TRect target{cell.Left, cell.Top, cell.Left + side, cell.Top + side};
  platform::StretchTransfer(FBitmap, target, platform::IntersectRect(target, FBitmap.ClipRect()),
                            clip, clip.BoundsRect(), platform::TLinearResampler(),
                            platform::dmBlend);
}

void TCalendarPainter::PaintCellFrame(const platform::TRect& cell) {
  if (!FCalendar.showcaselles()) return;
  FCanvas.Brush.Style = engine::bsClear;
  FCanvas.Pen.Color = platform::clBlack32;
  FCanvas.Rectangle(cell);
  FCanvas.Brush.Style = engine::bsSolid;
}

// White on the top and left, grey on the bottom and right, makes the cell look raised. The white
// lines stop a pixel short, so the top right and bottom left corners are grey.
void TCalendarPainter::Paint3DFrame(const platform::TRect& cell) {
  HorizontalLine(cell.Left, cell.Right - 1, cell.Top, platform::clWhite);
  VerticalLine(cell.Left, cell.Top, cell.Bottom - 1, platform::clWhite);
  HorizontalLine(cell.Left, cell.Right, cell.Bottom - 1, platform::clGray);
  VerticalLine(cell.Right - 1, cell.Top, cell.Bottom, platform::clGray);
}

void TCalendarPainter::FillCell(const platform::TRect& cell, platform::TColor color) {
  FBitmap.FillRectS(cell, C32(color));
}

bool TCalendarPainter::IsSelected(platform::TDateTime date) const {
  // A negative index means the date is not in the selection.
  return FCalendar.ShowSelection() && FCalendar.SelectedDates().IndexOfDate(date) >= 0;
}

void TCalendarPainter::DrawEventMarker(platform::TRect cell, TEventShape shape,
                                       platform::TColor color) {
  // Moves in by a pixel on each side, leaving the cell's outermost pixels free for its frame.
  cell = {cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
  const platform::TColor32 c = C32(color);
  FCanvas.Pen.Color = FCanvas.Brush.Color = c;
  const float mx = cell.Left + ((cell.Right - cell.Left) >> 1);
  const float my = cell.Top + ((cell.Bottom - cell.Top) >> 1);
  const float l = cell.Left, t = cell.Top, r = cell.Right, b = cell.Bottom;
  switch (shape) {
    case evsRectangle:
      FBitmap.FillRectS(cell, c);
      break;
    case evsCircle:
      FCanvas.Ellipse(cell);
      break;
    case evsSquare:
      // The corners are the midpoints of the cell's edges, so evsSquare appears as a diamond.
      platform::PolygonFS(FBitmap, {{mx, t}, {r, my}, {mx, b}, {l, my}}, c);
      break;
    case evsTriangle:
      platform::PolygonFS(FBitmap, {{mx, t}, {r, b}, {l, b}}, c);
      break;
    case evsNone:
      break;
  }
}

// Covers x1 up to but not including x2. The ends are not swapped as in VerticalLine, so x1 should
// not exceed x2.
void TCalendarPainter::HorizontalLine(int x1, int x2, int y, platform::TColor color) {
  FBitmap.FillRectS({x1, y, x2, y + 1}, C32(color));
}

void TCalendarPainter::VerticalLine(int x, int y1, int y2, platform::TColor color) {
  // Like a pen line, the end point is left out, whichever way the line runs.
  const platform::TRect line =
      y1 <= y2 ? platform::TRect{x, y1, x + 1, y2} : platform::TRect{x, y2 + 1, x + 1, y1 + 1};
  // Running up from 10 to 4 fills rows 5 to 10: the start is drawn, the end is not.
  FBitmap.FillRectS(line, C32(color));
}

int TCalendarPainter::TextHeight(const engine::TBitmapFont& font, const std::string& text) const {
  return CalendarTextExtent(font, text).Height;
}

// Left and top are the defaults when no other alignment matches. Text larger than r gets a
// negative offset when centred, spills over both sides and is clipped to r.
void TCalendarPainter::DrawText(const platform::TRect& r, const std::string& text,
                                const engine::TBitmapFont& font, platform::TColor color, THAlign h,
                                TVAlign v) {
  const engine::TTextExtent extent = CalendarTextExtent(font, text);
  int x = r.Left, y = r.Top;
  if (h == haCenter) x += (r.Width() - extent.Width) / 2;
  if (h == haRight) x = r.Right - extent.Width;
  if (v == vaCenter) y += (r.Height() - extent.Height) / 2;
  if (v == vaBottom) y = r.Bottom - extent.Height;
  TextOut(x, y, text, font, color, r);
}

void TCalendarPainter::TextOut(int x, int y, const std::string& text,
                               const engine::TBitmapFont& font, platform::TColor color,
                               const platform::TRect& clip) {
  DrawCalendarText(FBitmap, font, x, y, text, C32(color), clip);
}

}  // namespace album
