/*
 * Shows a text beside a point of the page view for a limited time. Show sets the text, turns the
 * point into screen coordinates, keeps the balloon on that screen and starts the timer. The timer,
 * Hide and a click all end in hiding the same widget, which is reused for the next text.
 */
#include "editor/ui/window/qt_balloon_hint.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace editor {

namespace {

// Below and right of the point, clear of the pointer.
constexpr QPoint kOffset{12, 18};
constexpr int kIconSide = 32;
constexpr int kTextWidth = 260;

}  // namespace

TQtBalloonHint::TQtBalloonHint(QWidget& documentPanel)
    : QWidget(&documentPanel, Qt::ToolTip | Qt::FramelessWindowHint), FPanel(documentPanel) {
  setObjectName(QStringLiteral("BalloonHint"));
  // Keeps the keyboard focus in the editor when the balloon appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setStyleSheet(QStringLiteral(
      "#BalloonHint { background: #FFFFE1; border: 1px solid #767676; border-radius: 6px; }"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 8, 10, 8);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("BalloonIcon"));
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSide));
  row->addWidget(icon, 0, Qt::AlignTop);
  FText = new QLabel(this);
  FText->setObjectName(QStringLiteral("BalloonText"));
  FText->setWordWrap(true);
  FText->setMaximumWidth(kTextWidth);
  row->addWidget(FText);
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &QWidget::hide);
}

void TQtBalloonHint::Show(const std::string& text, int x, int y, int milliseconds) {
  FText->setText(QString::fromStdString(text));
  // The size must follow the new text before width and height are used below.
  adjustSize();
  QPoint at = GlobalPoint(x, y) + kOffset;
  // Kept on the screen that holds the point.
  if (const QScreen* screen = QGuiApplication::screenAt(GlobalPoint(x, y))) {
    const QRect room = screen->availableGeometry();
    // With a screen from 0 to 1919 and a balloon 300 wide, 1912 becomes 1619. The inner max keeps
    // the bounds in order when the balloon is wider than the screen; the left edge then wins.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
  }
  move(at);
  show();
  raise();
  // Starting a running timer restarts it, so a new text gets its full time.
  FTimer.start(milliseconds);
}

void TQtBalloonHint::Hide() {
  FTimer.stop();
  hide();
}

void TQtBalloonHint::mousePressEvent(QMouseEvent* event) {
  Hide();
  event->accept();
}

QPoint TQtBalloonHint::GlobalPoint(int x, int y) const {
  const QWidget* client = &FPanel;
  // Looked up at each call; without a scroll area the point counts from the panel itself.
  if (const auto* view = FPanel.findChild<QAbstractScrollArea*>()) client = view->viewport();
  return client->mapToGlobal(QPoint(x, y));
}

}  // namespace editor
