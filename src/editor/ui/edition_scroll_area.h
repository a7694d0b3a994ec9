#pragma once

#include <QScrollArea>
#include <functional>

namespace editor {

// The scroll box of the property editor's panel: as wide as the editor asks while the window
// has room for it, scrolled where the screen is too narrow, so that no shape's properties widen
// the window past the screen.
class TEditionScrollArea : public QScrollArea {
 public:
  explicit TEditionScrollArea(QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The editor asks for another width (the window makes room for it).
  std::function<void()> OnWishChanged;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace editor
