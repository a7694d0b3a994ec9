#pragma once

#include <QTabWidget>

namespace foundation {

class TRowTabBar;

// A tab widget whose tabs wrap onto rows (TRowTabBar), so that a narrow panel with many pages
// still shows every tab's whole caption.
class TRowTabWidget : public QTabWidget {
  Q_OBJECT

 public:
  explicit TRowTabWidget(QWidget* parent = nullptr);

  TRowTabBar& RowBar() const { return *FBar; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TRowTabBar* FBar;
};

}  // namespace foundation
