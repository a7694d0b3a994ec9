#pragma once

#include <QRect>
#include <string>

class QLabel;
class QScrollArea;
class QWidget;

namespace editor {

// The scroll boxes that hold the automatic composition's tiles: a tile is a direct child of the
// box's content widget, placed on the box's grid (TTileGrid); the content grows to hold it.
class TTileBox {
 public:
  // The box scrolls up and down only, its scroll bar always there, and its narrowest width holds
  // that many columns of tiles.
  static void Configure(QScrollArea& box, int columns, int tileWidth);
  // The tiles already in the box.
  static int Count(QScrollArea& box);
  // Makes tile a child of the box's content and moves it to grid position n.
  static void Adopt(QScrollArea& box, QWidget& tile);
  static void PlaceAt(QScrollArea& box, QWidget& tile, int n);
  // A tile's name label: Tahoma, 12 pixels, transparent, wrapping words.
  static QLabel* NameLabel(QWidget& tile, QRect bounds, Qt::Alignment alignment);
  // The file name without its folder, with an ellipsis where it does not fit the label.
  static void ShowName(QLabel& label, const std::string& path);
};

}  // namespace editor
