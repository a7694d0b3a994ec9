#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QAbstractScrollArea;
class QWheelEvent;
class QWidget;

namespace editor {

// The mouse wheel over the window scrolls the browser under the pointer (whatever has the
// focus): the browsers are tried in the given order, the first whose scroll box or one of its
// direct children is under the pointer gets the system's lines per notch, sideways with Shift.
// Anywhere else the wheel is left to the widget.
class TWheelRouter : public QObject {
  Q_OBJECT

 public:
  using TBrowsers = std::function<std::vector<QAbstractScrollArea*>()>;
  TWheelRouter(QWidget& window, TBrowsers browsers);
  ~TWheelRouter() override;

  // The browser the wheel goes to at a point of the screen; nullptr for none.
  QAbstractScrollArea* BrowserAt(const QPoint& globalPosition) const;
  // Scrolls it as one wheel event does; false when nothing under the pointer takes it.
  bool Route(const QWheelEvent& event) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& FWindow;
  TBrowsers FBrowsers;
};

}  // namespace editor
