#pragma once

#include <QFont>

#include "engine/document/ruler_text_painter.h"

namespace engine {

// Ruler text drawn with Qt's fonts straight into the ruler's bitmap.
class TQtRulerTextPainter : public IRulerTextPainter {
 public:
  void SetFont(const TRulerFont& font) override;
  platform::TPoint TextExtent(const std::string& text) override;
  void TextOut(platform::TBitmap32& bitmap, int x, int y, const std::string& text, int angle,
               platform::TColor32 color) override;

 private:
  QFont FFont;
};

}  // namespace engine
