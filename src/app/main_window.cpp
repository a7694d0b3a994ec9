/*
 * Makes a window that owns a small sample document and shows it in a view with rulers.
 */
#include "app/main_window.h"

#include "engine/document/dtp_document.h"
#include "engine/shapes/dtp_ellipse_shape.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "engine/ui/qt_document_view.h"
#include "platform/program_info.h"

namespace app {

namespace {

template <class TShape>
void AddSampleShape(engine::TdtpDocument& document, float left, float top, float width,
                    float height, platform::TColor color) {
  auto shape = std::make_unique<TShape>();
  shape->SetDocBounds(left, top, width, height);
  shape->SetFillColor(color);
  document.AddShape(std::move(shape));
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), FDocument(std::make_unique<engine::TdtpDocument>()) {
  setWindowTitle(QString::fromStdString(platform::ProgramTitle()));
  resize(1024, 700);
  AddSampleShape<engine::TdtpRectangleShape>(*FDocument, 30, 30, 60, 40, 0x3080E0);
  AddSampleShape<engine::TdtpEllipseShape>(*FDocument, 110, 60, 50, 50, 0xC06020);
  // Cleared after the shapes are added, so that the samples don't count as unsaved changes.
  FDocument->SetModified(false);
  // The window is the view's Qt parent, but QMainWindow deletes its children only after the
  // members here are gone. FDocument would then go first, hence the explicit delete in the
  // destructor.
  auto* view = new engine::TQtDocumentView(*FDocument, this);
  view->SetRulersVisible(true);
  setCentralWidget(view);
}

// The view goes with the window's children, before the document it shows.
MainWindow::~MainWindow() { delete centralWidget(); }

}  // namespace app
