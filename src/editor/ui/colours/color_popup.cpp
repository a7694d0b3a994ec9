/*
 * Wraps the palette model in a popup window. Mouse and key events are passed to the model, whose
 * true answer means the choice is over and its result goes to Close; otherwise the window just
 * repaints. Configure sets the layout, Open matches it to a colour and sets FOpen, and Close
 * clears that flag, so one opening gives at most one OnClosed. The window's fixed size is taken
 * from the model again after steps that may alter its layout.
 */
#include "editor/ui/colours/color_popup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <numbers>

#include "platform/color.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

QColor ToQColor(platform::TColor color) {
  const platform::TColor rgb = platform::ColorToRGB(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QRect ToQRect(const TPaletteRect& r) {
  // Right and Bottom lie just outside the rectangle: Left 2 and Right 20 give a width of 18.
  return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

QPolygon Hexagon(int x, int y, double radius) {
  QPolygon hexagon;
  for (int j = 0; j < 6; ++j) {
    // Corners lie 60 degrees apart, starting straight to the right. With radius 10 the first three
    // are (10, 0), (5, 9) and (-5, 9) from the centre.
    const double angle = std::numbers::pi / 3 * j;
    hexagon << QPoint(x + static_cast<int>(std::lround(radius * std::cos(angle))),
                      y + static_cast<int>(std::lround(radius * std::sin(angle))));
  }
  return hexagon;
}

QChar Accelerator(const QString& text) {
  const int amp = text.indexOf('&');
  // "Cu&stom" gives S. Without an ampersand, or with one at the very end, the result is a null
  // character, which equals no letter key.
  return amp >= 0 && amp + 1 < text.size() ? text[amp + 1].toUpper() : QChar();
}

constexpr int kEdge = 2;

}  // namespace

TColorPopup::TColorPopup(QWidget* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("ColorPopup");
  // Without tracking, Qt sends moves only while a button is held, and the cell under the pointer
  // would not light up.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  Configure({}, {}, false, 8);
}

void TColorPopup::Configure(const QString& defaultText, const QString& customText,
                            bool showSystemColors, int spacing) {
  FDefaultText = defaultText;
  FCustomText = customText;
  const QFontMetrics metrics(font());
  TPaletteOptions o;
  o.HasDefault = !defaultText.isEmpty();
  o.HasCustom = !customText.isEmpty();
  o.ShowSystemColors = showSystemColors;
  o.Spacing = spacing;
  o.Edge = kEdge;
  // The ampersand is not drawn, so it is left out of the width.
  o.DefaultTextWidth = metrics.horizontalAdvance(QString(defaultText).remove('&'));
  o.CustomTextWidth = metrics.horizontalAdvance(QString(customText).remove('&'));
  o.DefaultTextHeight = o.CustomTextHeight = metrics.height();
  FPalette.SetOptions(o);
  FitSize();
}

void TColorPopup::FitSize() { setFixedSize(FPalette.Width(), FPalette.Height()); }

void TColorPopup::Open(QPoint topLeft, platform::TColor color) {
  FPalette.SyncWithColor(color);
  // Comes after the sync, so the window takes the size the model has for this colour.
  FitSize();
  move(topLeft);
  // Set before show(), so that a hide from here on is reported.
  FOpen = true;
  show();
  activateWindow();
  setFocus();
}

void TColorPopup::Resync(platform::TColor color) {
  FPalette.SyncWithColor(color);
  FitSize();
  update();
}

// Every way out ends here once: accepted, cancelled, or the window hidden by the system.
void TColorPopup::Close(const TPaletteResult& result) {
  // hide() below calls hideEvent, which calls Close again. With the flag cleared first, that inner
  // call returns here and the real result is reported once.
  if (!FOpen) return;
  FOpen = false;
  hide();
  if (OnClosed) platform::RunGuarded("TColorPopup", [&] { OnClosed(result); });
}

void TColorPopup::hideEvent(QHideEvent* event) {
  // When the window was hidden from outside, FOpen is still set and an empty result is reported;
  // after a normal Close this does nothing.
  Close({});
  QWidget::hideEvent(event);
}

bool TColorPopup::AltLetter(QKeyEvent* event) {
  if (!(event->modifiers() & Qt::AltModifier)) return false;
  if (event->key() < Qt::Key_A || event->key() > Qt::Key_Z) return false;
  // Qt's codes for A to Z equal the capital letters' character codes, so the key can be compared
  // directly with the upper-case accelerator.
  const QChar letter(event->key());
  const TPaletteOptions& o = FPalette.Options();
  if (o.HasDefault && letter == Accelerator(FDefaultText)) {
    Close({TPaletteResult::TKind::Default, 0});
    return true;
  }
  if (o.HasCustom && letter == Accelerator(FCustomText)) {
    const TPaletteRect r = FPalette.CustomRect();
    TPaletteResult ignored;
    // Plays a click on the corner of the Custom cell, so the key takes the same path through the
    // model as the mouse. The results are dropped because the popup stays open.
    FPalette.MouseDown(r.Left, r.Top, ignored);
    FPalette.MouseUp(r.Left, r.Top, ignored);
    FitSize();
    update();
    return true;
  }
  return false;
}

void TColorPopup::keyPressEvent(QKeyEvent* event) {
  // Comes first so that an accelerator is not also handled as a palette key; other Alt
  // combinations go on to the switch.
  if (AltLetter(event)) return;
  TPaletteKey key;
  switch (event->key()) {
    case Qt::Key_Left:
      key = TPaletteKey::Left;
      break;
    case Qt::Key_Right:
      key = TPaletteKey::Right;
      break;
    case Qt::Key_Up:
      key = TPaletteKey::Up;
      break;
    case Qt::Key_Down:
      key = TPaletteKey::Down;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key = TPaletteKey::Enter;
      break;
    case Qt::Key_Space:
      key = TPaletteKey::Space;
      break;
    case Qt::Key_Escape:
      key = TPaletteKey::Escape;
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  TPaletteResult result;
  if (FPalette.KeyDown(key, result)) return Close(result);
  update();
}

void TColorPopup::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The last argument tells the model whether this is a drag with the left button held.
  FPalette.MouseMove(p.x(), p.y(), event->buttons() & Qt::LeftButton);
  update();
}

void TColorPopup::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  TPaletteResult result;
  if (FPalette.MouseDown(p.x(), p.y(), result)) return Close(result);
  update();
}

void TColorPopup::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  TPaletteResult result;
  if (FPalette.MouseUp(p.x(), p.y(), result)) return Close(result);
  // A release may change the layout, so the window is resized before it is repainted.
  FitSize();
  update();
}

void TColorPopup::PaintCell(QPainter& painter, int item, const TPaletteRect& rect,
                            QColor fill) const {
  const bool selected = FPalette.Selected() == item, hot = FPalette.Hot() == item;
  const QRect r = ToQRect(rect);
  // A selected cell is filled with the highlight colour unless the pointer is on it. The border is
  // dark for a selected cell and light for one that is only hot.
  painter.fillRect(r, selected && !hot ? palette().highlight() : palette().button());
  if (selected || hot) {
    painter.setPen(selected ? palette().dark().color() : palette().light().color());
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
  // The Default and Custom cells pass no colour and end here; paintEvent adds their text.
  if (!fill.isValid()) return;
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.setBrush(fill);
  // With kEdge 2 the left and top move in by 3 and the right and bottom by 4. The outline adds a
  // pixel to the right and below, so the swatch has an even margin of 3.
  painter.drawRect(r.adjusted(kEdge + 1, kEdge + 1, -kEdge - 2, -kEdge - 2));
}

void TColorPopup::PaintCustomArea(QPainter& painter) const {
  painter.setPen(Qt::NoPen);
  auto cells = [&](const std::vector<TCombCell>& list, bool grey) {
    const int last = static_cast<int>(list.size()) - 1;
    for (int i = 0; i <= last; ++i) {
      // The two ends of the grey row are drawn at full radius; its other cells and the honeycomb
      // use half of it.
      const bool large = grey && (i == 0 || i == last);
      const double radius = large ? kCombCellRadius : kCombCellRadius / 2.0;
      painter.setBrush(ToQColor(list[i].Color));
      painter.drawPolygon(Hexagon(list[i].X, list[i].Y, radius));
    }
  };
  cells(FPalette.Honeycomb(), false);
  cells(FPalette.GreyRow(), true);
  const TPaletteRect s = FPalette.SliderRect();
  for (int y = s.Top; y < s.Bottom; ++y) {
    // Runs from white at the top to nearly black: in a slider 100 high, row 0 gives 255, row 50
    // gives 255 - 127 = 128 and row 99 gives 3.
    const int level = 255 - 255 * (y - s.Top) / std::max(1, s.Bottom - s.Top);
    painter.setPen(QColor(level, level, level));
    painter.drawLine(s.Left, y, s.Left + 10, y);
  }
  painter.setPen(Qt::red);
  painter.setBrush(Qt::NoBrush);
  // Drawn last, so the frames lie over the cells and the slider.
  for (const TPaletteRect& r : {FPalette.CombRect(), FPalette.GreyRect(), s})
    painter.drawRect(ToQRect(r).adjusted(0, 0, -1, -1));
}

void TColorPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  for (int i = 0; i < FPalette.CellCount(); ++i)
    PaintCell(painter, i, FPalette.CellRect(i), ToQColor(PaletteEntry(i).Color));
  const TPaletteOptions& o = FPalette.Options();
  if (o.HasDefault) {
    PaintCell(painter, kDefaultCell, FPalette.DefaultRect(), {});
    painter.setPen(palette().buttonText().color());
    // TextShowMnemonic underlines the letter after the ampersand, the one AltLetter reacts to.
    painter.drawText(ToQRect(FPalette.DefaultRect()), Qt::AlignCenter | Qt::TextShowMnemonic,
                     FDefaultText);
  }
  if (o.HasCustom) {
    PaintCell(painter, kCustomCell, FPalette.CustomRect(), {});
    painter.setPen(palette().buttonText().color());
    painter.drawText(ToQRect(FPalette.CustomRect()), Qt::AlignCenter | Qt::TextShowMnemonic,
                     FCustomText);
    platform::TColor custom;
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // custom is read only after CustomColor has returned true; otherwise an empty brush leaves the
    // preview unfilled.
    painter.setBrush(FPalette.CustomColor(custom) ? QBrush(ToQColor(custom)) : QBrush());
    painter.drawRect(
        ToQRect(FPalette.PreviewRect()).adjusted(kEdge + 1, kEdge + 1, -kEdge - 2, -kEdge - 2));
  }
  if (FPalette.CustomAreaShown()) PaintCustomArea(painter);
  // The window's border comes last, so that nothing painted before covers it.
  painter.setPen(palette().light().color());
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace editor
