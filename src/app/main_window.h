#pragma once

#include <QMainWindow>

namespace app {

// The program's main window until the application shell's own start-up takes over.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace app
