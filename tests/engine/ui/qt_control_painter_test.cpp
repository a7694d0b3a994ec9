/*
 * Draws hosted controls through the engine's control painter once the Qt one is installed, and
 * checks the bitmap that comes back. The check is loose, an opaque centre and a number of colours,
 * so it does not depend on the exact look of a widget style.
 */
#include "engine/ui/qt_control_painter.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <vector>

#include "engine/shapes/control_painter.h"
#include "qt_test_application.h"

namespace {

int DistinctColours(const platform::TBitmap32& bitmap) {
  std::vector<platform::TColor32> seen;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (std::find(seen.begin(), seen.end(), bitmap.Pixel(x, y)) == seen.end())
        seen.push_back(bitmap.Pixel(x, y));
  return static_cast<int>(seen.size());
}

TEST(QtControlPainter, PaintsEachHostedClassWithItsText) {
  enginetest::EnsureQtApplication();
  engine::InstallQtControlPainter();
  for (const char* className : {"TButton", "TEdit", "TGroupBox"}) {
    SCOPED_TRACE(className);
    engine::TVclControl control;
    control.ClassName = className;
    control.Text = "Hello";
    control.FontHeight = -14;
    platform::TBitmap32 picture(120, 40);
    picture.Clear(0);
    engine::ControlPainter()(control, picture);
    // An opaque background with the text and frame drawn on it.
    EXPECT_EQ(platform::AlphaComponent(picture.Pixel(60, 20)), 255);
    // The cleared picture holds 1 colour, so more than 3 means that something was drawn over the
    // background.
    EXPECT_GT(DistinctColours(picture), 3);
  }
  // The painter is shared by the whole program, so it is taken out again before other tests run.
  engine::SetControlPainter(nullptr);
}

}  // namespace
