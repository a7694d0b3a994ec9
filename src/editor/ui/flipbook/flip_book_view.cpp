/*
 * Draws a folder's flip book as two-page spreads and animates the turns between them. Clicks and
 * keys end in TurnTo, which notes the spread left and the one reached, reports the turn through
 * OnCommand, empties the image cache and starts FAnimation. The animation's ticks move
 * FTurnProgress from 0 to 1, and each repaint derives the leaf's place from it. A progress of 1
 * means that no turn is under way. Page images are read while painting, when first needed after a
 * Load or a turn.
 */
#include "editor/ui/flipbook/flip_book_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

#include "platform/unhandled.h"

namespace editor {

namespace {

// "pageBack" of the book.
const QColor kBackground(0x49, 0x61, 0x18);
const QColor kSpineShadow(0, 0, 0, 60);
constexpr int kSpineShadowWidth = 6;

}  // namespace

TFlipBookView::TFlipBookView(QWidget* parent)
    : QWidget(parent), FAnimation(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("FlipBookView"));
  setFocusPolicy(Qt::StrongFocus);
  FAnimation->setStartValue(0.0);
  FAnimation->setEndValue(1.0);
  connect(FAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    FTurnProgress = value.toDouble();
    update();
  });
}

void TFlipBookView::Load(const std::filesystem::path& folder) {
  // Comes first because it can raise: the view then still holds its earlier book, folder and
  // spread.
  FConfig = TFlipBookConfig::Load(folder);
  FFolder = folder;
  FImages.clear();
  FAnimation->stop();
  FTurnProgress = 1;
  // Halving turns a page into its spread: page 1 gives spread 0, pages 4 and 5 give spread 2. A
  // first page beyond the book's end opens the last spread.
  FSpread = FTurnFrom = std::min(FConfig.FirstPage / 2, SpreadCount() - 1);
  update();
}

// Spread 0 holds page 1 alone, hence the extra one. 8 pages make 5 spreads, the last with page 8
// alone on the left; 7 pages make 4, the last with pages 6 and 7.
int TFlipBookView::SpreadCount() const { return static_cast<int>(FConfig.Pages.size()) / 2 + 1; }

// 0 stands for an empty side, which DrawPage leaves unpainted.
int TFlipBookView::PageOnLeft(int spread) const {
  const int page = 2 * spread;
  return page >= 1 && page <= static_cast<int>(FConfig.Pages.size()) ? page : 0;
}

int TFlipBookView::PageOnRight(int spread) const {
  const int page = 2 * spread + 1;
  return page <= static_cast<int>(FConfig.Pages.size()) ? page : 0;
}

void TFlipBookView::TurnTo(int spread) {
  // Turning back from the cover or forward from the last spread is clamped to the current spread
  // and so ends at the next line, without a command or an animation.
  spread = std::clamp(spread, 0, std::max(SpreadCount() - 1, 0));
  if (spread == FSpread || FConfig.Pages.empty()) return;
  FTurnFrom = FSpread;
  FSpread = spread;
  // The numbers are not limited to existing pages: spread 0 sends "0/1", and the last spread of an
  // 8-page book sends "8/9". The receiver has to cope with both.
  if (OnCommand)
    OnCommand(kFlipCommand, std::to_string(2 * spread) + "/" + std::to_string(2 * spread + 1));
  // Emptied after the command, so that files the receiver has just written replace the images read
  // before.
  FImages.clear();
  // A turn still running is cut short; the new one starts at 0 from the spread that the earlier
  // turn was heading for.
  FAnimation->stop();
  FTurnProgress = 0;
  if (FTurnDuration > 0) {
    FAnimation->setDuration(FTurnDuration);
    FAnimation->start();
  } else {
    FTurnProgress = 1;
  }
  update();
}

QRect TFlipBookView::BookRect() const {
  if (FConfig.Width <= 0 || FConfig.Height <= 0) return {};
  // A book of 400 by 300 in a widget of 800 by 400 is drawn 533 by 400, starting at x 133. The
  // width covers both facing pages.
  const QSize size = QSize(FConfig.Width, FConfig.Height).scaled(this->size(), Qt::KeepAspectRatio);
  return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

// The page must lie between 1 and the number of pages. An image that fails to load is cached as
// well, so its side stays white until the cache is next emptied. The reference is good until then.
const QImage& TFlipBookView::PageImage(int bookPage) {
  auto found = FImages.find(bookPage);
  if (found == FImages.end()) {
    const std::filesystem::path file = FFolder / FConfig.Pages[bookPage - 1];
    found = FImages.emplace(bookPage, QImage(QString::fromStdString(file.string()))).first;
  }
  return found->second;
}

void TFlipBookView::DrawPage(QPainter& painter, int bookPage, const QRect& target) {
  if (bookPage == 0 || target.width() <= 0) return;
  const QImage& image = PageImage(bookPage);
  if (image.isNull())
    painter.fillRect(target, Qt::white);
  else
    painter.drawImage(target, image);
}

// The leaf being turned: the page it leaves narrows towards the spine, then its back widens on
// the other side.
void TFlipBookView::DrawTurningLeaf(QPainter& painter, const QRect& book) {
  const bool forward = FSpread > FTurnFrom;
  const int spine = book.left() + book.width() / 2;
  const int half = book.width() / 2;
  const bool firstHalf = FTurnProgress < 0.5;
  // With a half of 300 and a forward turn, progress 0.25 draws the old right page 150 wide to the
  // right of the spine, and 0.75 draws the new left page 150 wide to its left. A backward turn
  // mirrors this.
  const int leafWidth =
      static_cast<int>(half * (firstHalf ? 1 - 2 * FTurnProgress : 2 * FTurnProgress - 1));
  const bool onRight = forward == firstHalf;
  const QRect leaf(onRight ? spine : spine - leafWidth, book.top(), leafWidth, book.height());
  const int page = firstHalf ? (forward ? PageOnRight(FTurnFrom) : PageOnLeft(FTurnFrom))
                             : (forward ? PageOnLeft(FSpread) : PageOnRight(FSpread));
  DrawPage(painter, page, leaf);
}

void TFlipBookView::paintEvent(QPaintEvent* /*event*/) {
  platform::RunGuarded("TFlipBookView.Paint", [&] {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), kBackground);
    const QRect book = BookRect();
    if (book.isEmpty()) return;
    const int half = book.width() / 2;
    const QRect left(book.left(), book.top(), half, book.height());
    // The right side takes the odd pixel: a book 533 wide is split into 266 and 267.
    const QRect right(book.left() + half, book.top(), book.width() - half, book.height());
    const bool turning = FTurnProgress < 1;
    const bool forward = FSpread > FTurnFrom;
    // Under the leaf: the side it leaves keeps the old page, the side it uncovers the new one.
    DrawPage(painter, PageOnLeft(turning && forward ? FTurnFrom : FSpread), left);
    DrawPage(painter, PageOnRight(turning && !forward ? FTurnFrom : FSpread), right);
    if (turning) DrawTurningLeaf(painter, book);
    // Drawn last, so that the shadow also lies over the turning leaf.
    painter.fillRect(QRect(book.left() + half - kSpineShadowWidth / 2, book.top(),
                           kSpineShadowWidth, book.height()),
                     kSpineShadow);
  });
}

void TFlipBookView::mousePressEvent(QMouseEvent* event) {
  platform::RunGuarded("TFlipBookView.Click", [&] {
    const QRect book = BookRect();
    if (event->button() != Qt::LeftButton || !book.contains(event->position().toPoint())) return;
    if (event->position().x() >= book.center().x())
      TurnForward();
    else
      TurnBack();
  });
}

void TFlipBookView::keyPressEvent(QKeyEvent* event) {
  platform::RunGuarded("TFlipBookView.Key", [&] {
    switch (event->key()) {
      case Qt::Key_Right:
      case Qt::Key_PageDown:
      case Qt::Key_Space:
        TurnForward();
        break;
      case Qt::Key_Left:
      case Qt::Key_PageUp:
        TurnBack();
        break;
      case Qt::Key_Home:
        TurnTo(0);
        break;
      case Qt::Key_End:
        TurnTo(SpreadCount() - 1);
        break;
      default:
        // The base class ignores the event, which lets the parent widget have the key.
        QWidget::keyPressEvent(event);
    }
  });
}

}  // namespace editor
