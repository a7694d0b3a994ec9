#pragma once

#include <QScrollArea>

namespace editor {

// The scroll box of the property editor's panel: as wide as the editor asks while the window
// has room for it, scrolled where the screen is too narrow, so that no shape's properties widen
// the window past the screen.
class TEditionScrollArea : public QScrollArea {
 public:
  explicit TEditionScrollArea(QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace editor
