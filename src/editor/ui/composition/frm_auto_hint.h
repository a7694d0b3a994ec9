#pragma once

#include <QFrame>
#include <string>

class QLabel;
class QTimer;

namespace editor {

// The enlarged photo beside a picker tile: shown for three seconds or until the mouse moves
// over it.
class TFrmAutoHint : public QFrame {
 public:
  static constexpr int kShowMs = 3000;

  explicit TFrmAutoHint(QWidget* form);

  // The tile's photo as the tile shows it turned, beside the tile within the form.
  void ShowFor(QWidget& tile, const std::string& path, int rotation);

  QLabel* ImaHint;
  QTimer* THint;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace editor
