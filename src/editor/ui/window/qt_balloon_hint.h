#pragma once

#include <QTimer>
#include <QWidget>
#include <string>

#include "album/interaction/balloon_hint.h"

class QLabel;

namespace editor {

// The album's balloon hint: a small window beside a point of the page view with the
// information icon and a text, gone after its time, when the album hides it or at a click.
//
//   TQtBalloonHint balloon(documentPanel);
//   document.SetBalloonHint(&balloon);
class TQtBalloonHint : public QWidget, public album::IBalloonHint {
 public:
  // The page view is the panel's document view; points are in its client area.
  explicit TQtBalloonHint(QWidget& documentPanel);

  void Show(const std::string& text, int x, int y, int milliseconds) override;
  void Hide() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPoint GlobalPoint(int x, int y) const;

  QWidget& FPanel;
  QLabel* FText;
  QTimer FTimer;
};

}  // namespace editor
