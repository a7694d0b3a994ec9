#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "shell/wizard/categoria.h"

class QLabel;
class QPushButton;
class QWidget;

namespace shell {

// One category of the start page: a button and its picture, one row of the category box.
class TButCat : public QObject {
  Q_OBJECT

 public:
  // Row `row` of `box`; a click on the button or the picture calls `onClick`.
  TButCat(QWidget* box, int row, const TCategoria& category, const std::string& caption,
          std::function<void(TButCat&)> onClick);
  ~TButCat() override;

  const TCategoria& Category() const { return FCategory; }
  void SetCaption(const std::string& caption);
  QPushButton* Button() const { return FButton; }

  static constexpr int kRowHeight = 80;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TCategoria FCategory;
  QPushButton* FButton;
  QLabel* FPicture;
  std::function<void(TButCat&)> FOnClick;
};

}  // namespace shell
