#include "app/main_window.h"

#include "platform/program_info.h"

namespace app {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QString::fromStdString(platform::ProgramTitle()));
  resize(1024, 700);
}

}  // namespace app
