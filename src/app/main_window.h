#pragma once

#include <QMainWindow>
#include <memory>

namespace engine {
class TdtpDocument;
}

namespace app {

// The program's main window until the application shell's own start-up takes over: an engine
// document of one page, editable with the mouse.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

 private:
  std::unique_ptr<engine::TdtpDocument> FDocument;
};

}  // namespace app
