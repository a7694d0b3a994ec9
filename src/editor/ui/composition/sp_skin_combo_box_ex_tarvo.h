#pragma once

#include <QComboBox>

namespace editor {

// The page-count drop-down: the mouse wheel scrolls the active window's page, never the
// selection.
class TspSkinComboBoxExTarvo : public QComboBox {
 public:
  explicit TspSkinComboBoxExTarvo(QWidget* parent = nullptr);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace editor
