#pragma once

#include <string>

#include "album/calendar/planner_calendar.h"
#include "engine/pixels/canvas32.h"

namespace album {

// Draws one calendar onto a bitmap: background, title band, title, weekday names, week numbers
// and the day grid, with the calendar's layout values. Text goes through the engine's FreeType
// output, so no window system is needed.
class TCalendarPainter {
 public:
  TCalendarPainter(const TPlannerCalendar& calendar, platform::TBitmap32& bitmap);

  void PaintTo(platform::TRect r);
  // bands colour steps from start to end, across (left to right) or downwards.
  void FillGradient(platform::TColor start, platform::TColor end, bool across,
                    const platform::TRect& r, int bands);
  void DrawEventMarker(platform::TRect cell, TEventShape shape, platform::TColor color);

 private:
  enum THAlign { haLeft, haCenter, haRight };
  enum TVAlign { vaTop, vaCenter, vaBottom };

  void PaintBackground(const platform::TRect& r);
  void PaintCaptionBand();
  void PaintMonth();
  void PaintTitle();
  void PaintDayNames();
  void PaintSeparator();
  void PaintWeeks();
  void PaintGrid();
  void PaintDay(const platform::TRect& cell, platform::TDateTime date);
  void PaintNeighbourDay(const platform::TRect& cell, platform::TDateTime date);
  void PaintNumber(const platform::TRect& cell, platform::TDateTime date,
                   const engine::TBitmapFont& font, platform::TColor color);
  void PaintCaption(const platform::TRect& cell, const TSelDateItem& item, engine::TBitmapFont font,
                    platform::TColor color);
  void PaintClip(const platform::TRect& cell, const platform::TBitmap32& clip);
  void PaintCellFrame(const platform::TRect& cell);
  void Paint3DFrame(const platform::TRect& cell);
  void FillCell(const platform::TRect& cell, platform::TColor color);
  bool IsSelected(platform::TDateTime date) const;
  void HorizontalLine(int x1, int x2, int y, platform::TColor color);
  void VerticalLine(int x, int y1, int y2, platform::TColor color);
  int TextHeight(const engine::TBitmapFont& font, const std::string& text) const;
  // One line of text inside r (and clipped to it).
  void DrawText(const platform::TRect& r, const std::string& text, const engine::TBitmapFont& font,
                platform::TColor color, THAlign h, TVAlign v);
  // Text with its cell's top-left corner at (x, y), clipped to the bitmap only.
  void TextOut(int x, int y, const std::string& text, const engine::TBitmapFont& font,
               platform::TColor color, const platform::TRect& clip);

  const TPlannerCalendar& FCalendar;
  platform::TBitmap32& FBitmap;
  engine::TCanvas32 FCanvas;
  int FDx = 0, FDy = 0, FX0 = 0, FW = 0, FH = 0, FSeparatorOffset = 0;
};

}  // namespace album
