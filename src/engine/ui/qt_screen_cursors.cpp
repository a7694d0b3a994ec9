/*
 * Turns a cursor number into a Qt cursor. The engine's own cursors are painted once into a map and
 * looked up first; other numbers go to a table of Qt's standard shapes.
 */
#include "engine/ui/qt_screen_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

#include "engine/document/control_input.h"
#include "engine/shapes/dtp_screen_cursors.h"

namespace engine {

namespace {

// The pictures are drawn on a square of this many pixels, and coordinates in the drawing functions
// must stay within 0 to 31.
constexpr int kSize = 32;
// Centre of the cross and also the hot spot of the engine's cursors, so a click lands where the
// lines meet.
constexpr int kCentre = 15;

using TPicture = std::function<void(QPainter&)>;

// A white-edged black picture on a transparent ground, so it shows on any page.
QCursor Draw(const TPicture& picture, int hotX, int hotY) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // The picture is drawn twice: the 3-pixel white pen first, then the 1-pixel black one over it,
  // which leaves a white edge about one pixel wide on either side.
  painter.setPen(QPen(Qt::white, 3));
  picture(painter);
  painter.setPen(QPen(Qt::black, 1));
  picture(painter);
  // The painter must let go of the pixmap before the cursor takes it.
  painter.end();
  return QCursor(pixmap, hotX, hotY);
}

void Cross(QPainter& p) {
  // Both arms reach 11 pixels from the centre, from 4 to 26, which leaves the lower right corner
  // for a glyph.
  p.drawLine(kCentre, 4, kCentre, 26);
  p.drawLine(4, kCentre, 26, kCentre);
}

// A cross with a small picture of what it inserts at its lower right.
QCursor CrossWith(const TPicture& glyph) {
  return Draw(
      [&](QPainter& p) {
        Cross(p);
        glyph(p);
      },
      kCentre, kCentre);
}

QCursor Rotation() {
  return Draw(
      [](QPainter& p) {
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc runs from 30 to 330 degrees, so a 60-degree gap stays open on the right.
        p.drawArc(QRect(6, 6, 19, 19), 30 * 16, 300 * 16);
        // The arrow head's middle point (25, 11) lies close to the arc's start at 30 degrees.
        QPainterPath head;
        head.moveTo(24, 4);
        head.lineTo(25, 11);
        head.lineTo(18, 10);
        p.drawPath(head);
      },
      kCentre, kCentre);
}

QCursor SizeCopy() {
  return Draw(
      [](QPainter& p) {
        Cross(p);
        // Each pair of strokes meets at the end of an arm and makes an arrow head there, four in
        // all.
        p.drawLine(11, 8, kCentre, 4);
        p.drawLine(19, 8, kCentre, 4);
        p.drawLine(11, 22, kCentre, 26);
        p.drawLine(19, 22, kCentre, 26);
        p.drawLine(8, 11, 4, kCentre);
        p.drawLine(8, 19, 4, kCentre);
        p.drawLine(22, 11, 26, kCentre);
        p.drawLine(22, 19, 26, kCentre);
        // A small plus sign in the lower right corner marks the copy.
        p.drawLine(25, 20, 25, 30);
        p.drawLine(20, 25, 30, 25);
      },
      kCentre, kCentre);
}

std::map<int16_t, QCursor> MakeEngineCursors() {
  return {
      {crDtpRotation, Rotation()},
      {crDtpSizeCopy, SizeCopy()},
      {crDtpCross, CrossWith([](QPainter&) {})},
      {crDtpCrossLine, CrossWith([](QPainter& p) { p.drawLine(20, 29, 29, 20); })},
      {crDtpCrossArrow, CrossWith([](QPainter& p) {
         // The line of the plain line cursor, with two short strokes from its upper right end as
         // the arrow head.
         p.drawLine(20, 29, 29, 20);
         p.drawLine(29, 20, 24, 21);
         p.drawLine(29, 20, 28, 25);
       })},
      {crDtpCrossRectangle, CrossWith([](QPainter& p) { p.drawRect(20, 21, 9, 7); })},
      {crDtpCrossEllipse, CrossWith([](QPainter& p) { p.drawEllipse(20, 21, 9, 7); })},
      {crDtpCrossText, CrossWith([](QPainter& p) {
         p.drawLine(20, 20, 29, 20);
         p.drawLine(24, 20, 24, 29);
       })},
      {crDtpCrossImage, CrossWith([](QPainter& p) {
         // A frame with a peak inside it stands for an image.
         p.drawRect(19, 20, 10, 9);
         p.drawLine(20, 28, 23, 24);
         p.drawLine(23, 24, 28, 28);
       })},
  };
}

Qt::CursorShape StandardShape(int16_t number) {
  switch (number) {
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    // Qt's BDiag is the diagonal rising to the right, and FDiag the one falling to the right.
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
      return Qt::ForbiddenCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

QCursor ScreenCursor(int16_t number) {
  // Registered once, on first use (a cursor picture needs the application).
  static const std::map<int16_t, QCursor> engineCursors = MakeEngineCursors();
  // A number found in the map wins over the standard shapes.
  const auto found = engineCursors.find(number);
  return found != engineCursors.end() ? found->second : QCursor(StandardShape(number));
}

}  // namespace engine
