/*
 * Builds one row of a list by hand: a push button and a picture label inside a box given by the
 * caller. The row number gives the position, and a click on either widget ends in the same
 * callback. The object is not a widget itself; it owns the two and removes them when it is
 * destroyed.
 */
#include "shell/ui/start/but_cat.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>

namespace shell {

namespace {

constexpr int kButtonHeight = 38;

}  // namespace

TButCat::TButCat(QWidget* box, int row, const TCategoria& category, const std::string& caption,
                 std::function<void(TButCat&)> onClick)
    : FCategory(category),
      FButton(new QPushButton(box)),
      FPicture(new QLabel(box)),
      FOnClick(std::move(onClick)) {
  FButton->setObjectName(QStringLiteral("ButCat%1").arg(row));
  FButton->setFont(QFont(QStringLiteral("Tahoma"), 8));
  // Centres the button in its row: row 2 starts at 160, so the button lies at (80 - 38) / 2 + 160
  // = 181.
  FButton->setGeometry(107, (kRowHeight - kButtonHeight) / 2 + kRowHeight * row, 170,
                       kButtonHeight);
  FPicture->setObjectName(QStringLiteral("ImgCat%1").arg(row));
  FPicture->setGeometry(1, kRowHeight * row, 100, 78);
  FPicture->setAlignment(Qt::AlignCenter);
  // With the error code a path that cannot be examined counts as no file instead of throwing.
  std::error_code error;
  if (std::filesystem::is_regular_file(category.ImagePath, error)) {
    // A picture that does not decode leaves the box empty.
    const QPixmap picture(QString::fromStdString(category.ImagePath), "PNG");
    if (!picture.isNull())
      FPicture->setPixmap(
          picture.scaled(FPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  // A QLabel has no clicked signal, so the mouse release is caught in eventFilter.
  FPicture->installEventFilter(this);
  SetCaption(caption);
  connect(FButton, &QPushButton::clicked, this, [this] { FOnClick(*this); });
  // Children added to a box that is already visible stay hidden until they are shown themselves.
  FButton->show();
  FPicture->show();
}

// The box is the Qt parent of both widgets, so this object must be destroyed before the box, which
// would otherwise delete them first.
TButCat::~TButCat() {
  delete FButton;
  delete FPicture;
}

void TButCat::SetCaption(const std::string& caption) {
  FButton->setText(QString::fromStdString(caption));
}

bool TButCat::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPicture && event->type() == QEvent::MouseButtonRelease) {
    FOnClick(*this);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace shell
