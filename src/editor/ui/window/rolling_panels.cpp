#include "editor/ui/window/rolling_panels.h"

#include <QEvent>
#include <QSplitter>
#include <QTimer>
#include <utility>

#include "platform/unhandled.h"

namespace editor {

TRollingPanels::TRollingPanels(QSplitter& splitter, std::vector<QWidget*> panels, QObject* parent)
    : QObject(parent), FSplitter(splitter), FPanels(std::move(panels)) {
  FRolled = RollStates();
  // A collapsed panel may keep its size and go out of sight.
  for (QWidget* panel : FPanels) panel->installEventFilter(this);
}

std::vector<bool> TRollingPanels::RollStates() const {
  const QList<int> sizes = FSplitter.sizes();
  std::vector<bool> rolled;
  for (QWidget* panel : FPanels) {
    const int index = FSplitter.indexOf(panel);
    rolled.push_back(index >= 0 && index < sizes.size() && sizes[index] == 0);
  }
  return rolled;
}

bool TRollingPanels::eventFilter(QObject* watched, QEvent* event) {
  // The page's own area changes in the same layout pass: look once it has its new size.
  const QEvent::Type type = event->type();
  const bool layout = type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show ||
                      type == QEvent::Hide;
  if (layout && !std::exchange(FPending, true)) QTimer::singleShot(0, this, [this] { Check(); });
  return QObject::eventFilter(watched, event);
}

void TRollingPanels::Check() {
  FPending = false;
  std::vector<bool> rolled = RollStates();
  if (rolled == FRolled) return;
  FRolled = std::move(rolled);
  platform::RunGuarded("TFormDocHE2.RollStateChange", [this] {
    if (OnRolled) OnRolled();
  });
}

}  // namespace editor
