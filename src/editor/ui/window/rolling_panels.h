#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QSplitter;
class QWidget;

namespace editor {

// Side panels that the user rolls up and down (collapses to nothing in their splitter and opens
// again): a roll is reported once the window's layout has settled on it.
class TRollingPanels : public QObject {
  Q_OBJECT

 public:
  TRollingPanels(QSplitter& splitter, std::vector<QWidget*> panels, QObject* parent = nullptr);

  std::function<void()> OnRolled;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<bool> RollStates() const;
  void Check();

  QSplitter& FSplitter;
  std::vector<QWidget*> FPanels;
  std::vector<bool> FRolled;
  bool FPending = false;
};

}  // namespace editor
