// The calendar drawn at print size (2400 x 2400 pixels, a 16-inch calendar at 150 dpi) against
// copying that picture, and a repaint of an unchanged calendar shape against drawing a picture
// of its size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "album/album_init.h"
#include "album/calendar/calendar_shape.h"
#include "ratio.h"

namespace {

constexpr int kSide = 2400;
// 2400 pixels at 150 dpi are 16 inches, so this is 16 x 25.4 = 406.4 mm.
constexpr float kSideMm = kSide * 25.4f / 150;

// The look the calendar shape gives a calendar of that size, with one event.
void SetUpCalendar(album::TPlannerCalendar& calendar) {
  calendar.SetStartDay(1);
  calendar.SetShowSelection(false);
  calendar.SetShowWeeks(true);
  calendar.SetSize(kSide, kSide);
  album::TCalendarFont title{{"Arial", 144, 0}, platform::clBlack};
  album::TCalendarFont small{{"Arial", 96, 0}, platform::clBlack};
  calendar.SetFont(title);
  calendar.SetDayFont(small);
  calendar.SetWeekFont(small);
  calendar.SetDate(1, 3, 2021);
  album::TSelDateItem& item = calendar.GetEvents().Add(calendar.EventDefaults());
  item.SetDate(44264);
  item.SetText("evento");
}

void BM_CalendarPaint(benchmark::State& state) {
  // Set-up and allocation are left out of the timing; the loop holds only the painting of the
  // calendar.
  album::TPlannerCalendar calendar;
  SetUpCalendar(calendar);
  platform::TBitmap32 bitmap(kSide, kSide);
  for (auto _ : state) {
    calendar.PaintTo(bitmap, bitmap.BoundsRect());
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}

// One iteration copies 2400 x 2400 x 4 bytes eight times, about 184 MB. The limit of 3.0 on the
// ratio therefore allows one painting the time of 24 single copies.
void BM_CalendarCopy8x(benchmark::State& state) {
  std::vector<uint32_t> from(size_t{kSide} * kSide, 0x12345678), to(from.size());
  for (auto _ : state)
    for (int i = 0; i < 8; ++i) {
      std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
      benchmark::DoNotOptimize(to.data());
    }
}

void BM_CalendarShapeRepaint(benchmark::State& state) {
  album::InitAlbum();
  album::TCalendarShape shape;
  shape.SetDocBounds(0, 0, kSideMm, kSideMm);
  // 2400 / 406.4 is about 5.9 pixels per millimetre, so the shape's bounds in millimetres fill the
  // bitmap exactly.
  const float scale = kSide / kSideMm;
  shape.SetTransform({scale, 0, 0, scale, 0, 0});
  platform::TBitmap32 bitmap(kSide, kSide);
  // This first paint is not timed, so that work the shape does only once does not count as part of
  // a repaint.
  shape.PaintDIB(bitmap, {});
  for (auto _ : state) {
    shape.PaintDIB(bitmap, {});
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}

void BM_CalendarPictureDraw(benchmark::State& state) {
  // Both bitmaps have the calendar's pixel size, so the draw covers as many pixels as the repaint
  // it is compared with.
  platform::TBitmap32 picture(kSide, kSide), bitmap(kSide, kSide);
  picture.Clear(platform::clWhite32);
  for (auto _ : state) {
    bitmap.Draw(0, 0, picture);
    benchmark::DoNotOptimize(bitmap.Bits());
  }
}

}  // namespace

BENCHMARK(BM_CalendarPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarCopy8x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarShapeRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarPictureDraw)->Unit(benchmark::kMillisecond);

PB_RATIO(calendar_paint_vs_8_copies, "BM_CalendarPaint", "BM_CalendarCopy8x", 3.0);
PB_RATIO(calendar_repaint_vs_draw, "BM_CalendarShapeRepaint", "BM_CalendarPictureDraw", 1.5);
