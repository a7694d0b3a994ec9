#pragma once

#include <QWidget>
#include <functional>

#include "editor/controls/color_palette.h"

namespace editor {

// The drop-down palette window of the colour picker button: paints the palette model and feeds
// it the mouse and the keys. It reports once per opening how it closed.
class TColorPopup : public QWidget {
  Q_OBJECT

 public:
  explicit TColorPopup(QWidget* owner = nullptr);

  TColorPalette& Palette() { return FPalette; }
  // Lays the palette out for the texts and switches; the texts' "&" marks the Alt letter.
  void Configure(const QString& defaultText, const QString& customText, bool showSystemColors,
                 int spacing);
  void Open(QPoint topLeft, platform::TColor color);
  void Resync(platform::TColor color);

  std::function<void(const TPaletteResult&)> OnClosed;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Close(const TPaletteResult& result);
  void FitSize();
  bool AltLetter(QKeyEvent* event);
  void PaintCell(class QPainter& painter, int item, const TPaletteRect& rect, QColor fill) const;
  void PaintCustomArea(QPainter& painter) const;

  TColorPalette FPalette;
  QString FDefaultText, FCustomText;
  bool FOpen = false;
};

}  // namespace editor
