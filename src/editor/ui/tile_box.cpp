/*
 * Arranges tiles on a grid inside a scroll area and prepares their name labels. Adopt counts the
 * tiles present, makes the new one a child of the content widget and lets PlaceAt move it. The
 * content widget is created on first use and holds nothing but tiles, since each direct child
 * counts as one.
 */
#include "editor/ui/tile_box.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <filesystem>

#include "editor/composition/tile_grid.h"

namespace editor {

namespace {

constexpr int kNameLength = 300;

// The width inside the frame and beside a shown scroll bar, also before the box is laid out.
int ClientWidth(QScrollArea& box) {
  const QScrollBar& bar = *box.verticalScrollBar();
  const bool barShown = box.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                        (box.verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && bar.isVisible());
  return box.contentsRect().width() - (barShown ? bar.sizeHint().width() : 0);
}

QWidget& Content(QScrollArea& box) {
  if (!box.widget()) {
    box.setWidget(new QWidget);
    // The height starts at zero; PlaceAt raises it as tiles arrive.
    box.widget()->resize(ClientWidth(box), 0);
  }
  return *box.widget();
}

}  // namespace

void TTileBox::Configure(QScrollArea& box, int columns, int tileWidth) {
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int frame = 2 * box.frameWidth();
  const int bar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box);
  // Every column brings one gap and one more closes the row: two columns of 100 pixels need 200
  // plus three gaps, then the scroll bar and both frame edges.
  box.setMinimumWidth(columns * (tileWidth + TTileGrid::kGap) + TTileGrid::kGap + bar + frame);
}

int TTileBox::Count(QScrollArea& box) {
  // Only direct children count, so labels and pictures inside a tile are left out.
  return static_cast<int>(
      Content(box).findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());
}

void TTileBox::Adopt(QScrollArea& box, QWidget& tile) {
  // The count is taken before the tile joins the content; afterwards it would include the tile
  // itself and put the first one at position 1 instead of 0.
  const int n = Count(box);
  tile.setParent(&Content(box));
  PlaceAt(box, tile, n);
  // Qt hides a widget when its parent changes, so it has to be shown again.
  tile.show();
}

void TTileBox::PlaceAt(QScrollArea& box, QWidget& tile, int n) {
  // The content widget scrolls as a whole: its own coordinates need no scroll position.
  const TTileGrid grid{ClientWidth(box), tile.width(), tile.height(), 0};
  const platform::TPoint at = grid.Position(n);
  tile.move(at.X, at.Y);
  QWidget& content = Content(box);
  const int bottom = at.Y + tile.height() + TTileGrid::kGap;
  // The content only grows here: with a height of 500, placing a tile that ends at 200 leaves it
  // at 500.
  content.resize(ClientWidth(box), std::max(content.height(), bottom));
}

QLabel* TTileBox::NameLabel(QWidget& tile, QRect bounds, Qt::Alignment alignment) {
  auto* label = new QLabel(&tile);
  label->setObjectName(QStringLiteral("LName"));
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(12);
  label->setFont(font);
  // A font that stands in for Tahoma may need a taller line than the tile's design gives.
  bounds.setHeight(std::max(bounds.height(), label->fontMetrics().height()));
  label->setGeometry(bounds);
  label->setAlignment(alignment);
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TranslucentBackground);
  // Clicks on the name go through to the tile underneath.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

void TTileBox::ShowName(QLabel& label, const std::string& path) {
  const QString name =
      QString::fromStdString(std::filesystem::path(path).filename().string()).left(kNameLength);
  // The cut depends on the label's current font and width, so both must be set before; the tooltip
  // keeps the name without the ellipsis.
  label.setText(label.fontMetrics().elidedText(name, Qt::ElideRight, label.width()));
  label.setToolTip(name);
}

}  // namespace editor
