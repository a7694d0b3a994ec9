#include "support/ui/window_picture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "support/files.h"
#include "support/ui/window_controls.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

constexpr const char* kControlsKey = "controls";
// Pictures are compared in cells of this many pixels a side.
constexpr int kCell = 8;
// How far a control may move or grow in pixels, or as a part of the window's size or of its
// own, before it counts as moved or resized: another font moves and sizes laid-out controls.
constexpr int kMovePixels = 16;
constexpr double kMovePart = 0.04;
constexpr int kGrowPixels = 24;
constexpr double kGrowPart = 0.3;
// How much a control's picture may differ on average, as a part of the grey scale: another
// font's texts differ by up to about 0.04, a picture that is not drawn by far more.
constexpr double kDrawnPart = 0.1;

using TControls = std::map<QString, QRect>;

std::string Text(const QRect& r) {
  return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ") " +
         std::to_string(r.width()) + " x " + std::to_string(r.height());
}

TControls Controls(const QImage& picture) {
  TControls controls;
  for (const QString& line : picture.text(kControlsKey).split('\n', Qt::SkipEmptyParts)) {
    const QStringList fields = line.split('\t');
    if (fields.size() == 5)
      controls[fields[0]] =
          QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt());
  }
  return controls;
}

// One side of a control: where it starts and how long it is, in a window that long.
struct TSpan {
  int Start, Length, Window;
};

// A span is in place when its start, its end counted from the window's far side or its
// middle as a part of the window stays within the tolerance.
bool InPlace(TSpan was, TSpan is) {
  const double tolerance = std::max<double>(kMovePixels, kMovePart * was.Window);
  const double start = is.Start - was.Start;
  const double end = (is.Window - is.Start - is.Length) - (was.Window - was.Start - was.Length);
  const double middle =
      ((is.Start + is.Length / 2.0) / is.Window - (was.Start + was.Length / 2.0) / was.Window) *
      was.Window;
  return std::min({std::abs(start), std::abs(end), std::abs(middle)}) <= tolerance;
}

bool SameLength(int was, int is) {
  return std::abs(is - was) <= std::max<double>(kGrowPixels, kGrowPart * was);
}

// The grey levels of a part of a picture in cells.
QImage Cells(const QImage& picture, const QRect& part, QSize cells) {
  return picture.copy(part)
      .convertToFormat(QImage::Format_Grayscale8)
      .scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean difference of two parts of pictures as a part of the grey scale, compared in the
// cells of the reference's part.
double DrawnDifference(const QImage& picture, const QRect& is, const QImage& reference,
                       const QRect& was) {
  const QRect shown = is & picture.rect();
  const QRect kept = was & reference.rect();
  if (shown.isEmpty() || kept.isEmpty()) return 0;
  const QSize cells((kept.width() + kCell - 1) / kCell, (kept.height() + kCell - 1) / kCell);
  const QImage a = Cells(picture, shown, cells);
  const QImage b = Cells(reference, kept, cells);
  double sum = 0;
  for (int y = 0; y < cells.height(); ++y)
    for (int x = 0; x < cells.width(); ++x)
      sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  return sum / (255.0 * cells.width() * cells.height());
}

fs::path PicturesDir() {
  if (const char* dir = std::getenv("PB_SCREENSHOT_DIR")) return dir;
  return fs::path(PB_BINARY_DIR) / "screenshots";
}

// Where SavePicture keeps the picture of that name.
fs::path ShotPath(const std::string& name) { return PicturesDir() / (name + ".png"); }

QString Path(const fs::path& path) { return QString::fromStdString(path.string()); }

// The picture with the differing controls framed in red.
QImage Framed(const QImage& picture, const std::vector<PictureDifference>& differences) {
  QImage framed = picture.convertToFormat(QImage::Format_RGB32);
  QPainter painter(&framed);
  painter.setPen(QPen(Qt::red, 2));
  for (const PictureDifference& difference : differences) painter.drawRect(difference.Place);
  return framed;
}

}  // namespace

QImage WindowPicture(QWidget& window) {
  QCoreApplication::processEvents();
  QImage picture = window.grab().toImage();
  QString controls;
  for (const QWidget* control : ShownControls(window)) {
    const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
    controls +=
        ControlName(window, *control) + QString::asprintf("\t%d\t%d\t%d\t%d\n", place.x(),
                                                          place.y(), place.width(), place.height());
  }
  picture.setText(kControlsKey, controls);
  return picture;
}

std::vector<PictureDifference> PictureDifferences(const QImage& picture, const QImage& reference) {
  std::vector<PictureDifference> differences;
  if (!SameLength(reference.width(), picture.width()) ||
      !SameLength(reference.height(), picture.height()))
    differences.push_back(
        {{}, picture.rect(), "the window's reference is " + Text(reference.rect())});
  const TControls is = Controls(picture);
  const TControls was = Controls(reference);
  for (const auto& [name, place] : was) {
    const auto found = is.find(name);
    if (found == is.end()) {
      differences.push_back({name, place, "missing"});
      continue;
    }
    const QRect& now = found->second;
    if (!InPlace({place.x(), place.width(), reference.width()},
                 {now.x(), now.width(), picture.width()}) ||
        !InPlace({place.y(), place.height(), reference.height()},
                 {now.y(), now.height(), picture.height()}))
      differences.push_back({name, now, "moved from " + Text(place)});
    else if (!SameLength(place.width(), now.width()) || !SameLength(place.height(), now.height()))
      differences.push_back({name, now, "resized from " + Text(place)});
    else if (const double drawn = DrawnDifference(picture, now, reference, place);
             drawn > kDrawnPart)
      differences.push_back({name, now,
                             "drawn otherwise: " + std::to_string(static_cast<int>(drawn * 100)) +
                                 "% of the grey scale apart"});
  }
  for (const auto& [name, place] : is)
    if (!was.contains(name)) differences.push_back({name, place, "not in the reference"});
  return differences;
}

QImage SavePicture(QWidget& window, const std::string& name) {
  const QImage picture = WindowPicture(window);
  const fs::path shot = ShotPath(name);
  fs::create_directories(shot.parent_path());
  EXPECT_TRUE(picture.save(Path(shot))) << shot;
  return picture;
}

void ExpectLikeReference(QWidget& window, const std::string& name) {
  const QImage picture = SavePicture(window, name);
  const fs::path shot = ShotPath(name);
  const fs::path dir = shot.parent_path();
  const fs::path kept = FixturesDir() / "windows" / (name + ".png");
  if (std::getenv("PB_UPDATE_PICTURES") != nullptr) {
    fs::create_directories(kept.parent_path());
    EXPECT_TRUE(picture.save(Path(kept))) << kept;
    return;
  }
  const QImage reference(Path(kept));
  if (reference.isNull()) {
    ADD_FAILURE() << "no reference " << kept << " for " << shot
                  << "; PB_UPDATE_PICTURES=1 makes it from the picture";
    return;
  }
  const std::vector<PictureDifference> differences = PictureDifferences(picture, reference);
  if (differences.empty()) return;
  Framed(picture, differences).save(Path(dir / (name + "-differences.png")));
  reference.save(Path(dir / (name + "-reference.png")));
  std::ostringstream told;
  for (const PictureDifference& difference : differences)
    told << "\n  " << difference.Control.toStdString() << " at " << Text(difference.Place) << ": "
         << difference.What;
  ADD_FAILURE() << shot << " differs from " << kept << ":" << told.str()
                << "\n(a changed window: PB_UPDATE_PICTURES=1 makes the picture its reference)";
}

}  // namespace testsupport
