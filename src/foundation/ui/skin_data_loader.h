#pragma once

#include <QString>

class QWidget;

namespace foundation {

// The skin: one application-wide style sheet (the office look of pagers, XP buttons, gauges
// and panels), put on the application once by LoadSkinData.
class TSkinDataLoader {
 public:
  // Makes the skin the application's style sheet, its pager tab font scaled to the screen.
  static void LoadSkinData();
  static bool Loaded();

  // Makes a window built before or after LoadSkinData take the skin: its style is polished
  // again, children included. Nothing before LoadSkinData.
  static void ApplySkin(QWidget& control);

  // The style sheet for a screen of the given pixels per inch.
  static QString StyleSheet(int pixelsPerInch);
};

}  // namespace foundation
