/*
 * Drives the progress window with 64-bit counts although its bar takes int values. SetMax picks a
 * divisor that the later SetMin and SetPosition calls share, so it has to come first. The window
 * is fetched at first use unless the constructor was given one.
 */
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

TQtProgressView::TQtProgressView(foundation::TFRMProgressBarHE& window) : FWindow(&window) {}

foundation::TFRMProgressBarHE& TQtProgressView::Window() const {
  if (FWindow == nullptr) FWindow = &foundation::GetProgressBarHE(false);
  return *FWindow;
}

void TQtProgressView::SetTitle(const std::string& text) {
  Window().SetTitle(QString::fromStdString(text));
}

int TQtProgressView::Scaled(int64_t value) const {
  return static_cast<int>(std::clamp<int64_t>(value / FDivisor, -kBarLimit, kBarLimit));
}

void TQtProgressView::SetMin(int64_t value) { Window().SetMin(Scaled(value)); }

void TQtProgressView::SetMax(int64_t value) {
  // Rounds up so the maximum fits: 3,000,000,000 gives divisor 2 and a bar maximum of
  // 1,500,000,000. Smaller maxima reset it to 1.
  FDivisor = value > kBarLimit ? value / kBarLimit + 1 : 1;
  Window().SetMax(Scaled(value));
}

void TQtProgressView::SetPosition(int64_t value) { Window().SetPosition(Scaled(value)); }

bool TQtProgressView::Visible() const { return Window().isVisible(); }

void TQtProgressView::Show() { Window().show(); }

void TQtProgressView::Refresh() { Window().repaint(); }

void TQtProgressView::Hide() { Window().hide(); }

void TQtProgressView::ProcessMessages() { QApplication::processEvents(); }

}  // namespace editor
