#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// A picture of a shown window that carries the places of its visible controls (ControlName,
// geometry in the window) in its text "controls", so that a saved picture is its own
// reference.
QImage WindowPicture(QWidget& window);

// One way a window's picture differs from its reference.
struct PictureDifference {
  QString Control;  // empty for the window itself
  QRect Place;      // in the picture, or in the reference for a missing control
  std::string What;
};

// How a window's picture differs from its reference as a user would see it: a control missing
// or new, moved or resized past what another font makes of a layout, or drawn differently at an
// eighth of the resolution. A font change passes.
std::vector<PictureDifference> PictureDifferences(const QImage& picture, const QImage& reference);

// The window's picture (WindowPicture) saved as "<name>.png" in the pictures folder beside the
// test output (PB_SCREENSHOT_DIR, else the build's "screenshots"); returns the picture.
QImage SavePicture(QWidget& window, const std::string& name);

// The picture of the window saved as SavePicture saves it, compared with the reference
// "tests/fixtures/windows/<name>.png"; a difference fails the test and saves the reference and
// a picture with the differing controls framed beside it. With PB_UPDATE_PICTURES=1 the picture
// becomes the reference instead.
void ExpectLikeReference(QWidget& window, const std::string& name);

}  // namespace testsupport
