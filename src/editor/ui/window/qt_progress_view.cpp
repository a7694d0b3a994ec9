#include "editor/ui/window/qt_progress_view.h"

#include <QApplication>
#include <QString>
#include <algorithm>
#include <limits>

#include "foundation/ui/frm_progress_bar_he.h"

namespace editor {

namespace {

constexpr int64_t kBarLimit = std::numeric_limits<int>::max();

}  // namespace

TQtProgressView::TQtProgressView(foundation::TFRMProgressBarHE& window) : FWindow(window) {}

void TQtProgressView::SetTitle(const std::string& text) {
  FWindow.SetTitle(QString::fromStdString(text));
}

int TQtProgressView::Scaled(int64_t value) const {
  return static_cast<int>(std::clamp<int64_t>(value / FDivisor, -kBarLimit, kBarLimit));
}

void TQtProgressView::SetMin(int64_t value) { FWindow.SetMin(Scaled(value)); }

void TQtProgressView::SetMax(int64_t value) {
  FDivisor = value > kBarLimit ? value / kBarLimit + 1 : 1;
  FWindow.SetMax(Scaled(value));
}

void TQtProgressView::SetPosition(int64_t value) { FWindow.SetPosition(Scaled(value)); }

bool TQtProgressView::Visible() const { return FWindow.isVisible(); }

void TQtProgressView::Show() { FWindow.show(); }

void TQtProgressView::Refresh() { FWindow.repaint(); }

void TQtProgressView::Hide() { FWindow.hide(); }

void TQtProgressView::ProcessMessages() { QApplication::processEvents(); }

}  // namespace editor
