/*
 * Decides which widgets of a shown window count as its controls and gives each a name. The walk
 * takes one level at a time from ShownChildren and asks two separate questions: QtPart, whether a
 * widget is listed, and HoldsControls, whether the walk goes below it.
 */
#include "support/ui/window_controls.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

namespace testsupport {
namespace {

bool Composite(const QWidget& widget) {
  return qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
         qobject_cast<const QComboBox*>(&widget) != nullptr ||
         qobject_cast<const QTabBar*>(&widget) != nullptr ||
         qobject_cast<const QScrollBar*>(&widget) != nullptr;
}

void AddShown(const QWidget& parent, std::vector<const QWidget*>& controls) {
  for (const QWidget* child : ShownChildren(parent)) {
    if (!QtPart(*child)) controls.push_back(child);
    if (HoldsControls(*child)) AddShown(*child, controls);
  }
}

}  // namespace

std::vector<QWidget*> ShownChildren(const QWidget& parent) {
  std::vector<QWidget*> shown;
  for (QObject* object : parent.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // A child is visible only while its ancestors are, so a window not yet shown yields no
    // controls.
    if (child != nullptr && !child->isWindow() && child->isVisible()) shown.push_back(child);
  }
  return shown;
}

bool QtPart(const QWidget& widget) {
  // A tab widget's bar is a control as the user sees it.
  return widget.objectName().startsWith(QLatin1String("qt_")) &&
         widget.objectName() != QLatin1String("qt_tabwidget_tabbar");
}

bool HoldsControls(const QWidget& widget) {
  if (Composite(widget)) return false;
  return !QtPart(widget) || widget.objectName() == QLatin1String("qt_scrollarea_viewport") ||
         widget.objectName() == QLatin1String("qt_tabwidget_stackedwidget");
}

std::vector<const QWidget*> ShownControls(const QWidget& window) {
  std::vector<const QWidget*> controls;
  AddShown(window, controls);
  return controls;
}

QString ControlName(const QWidget& window, const QWidget& control) {
  // The recursion ends at the window even when that has no name. The control must lie under the
  // window, or the climb would run past the topmost parent.
  if (!control.objectName().isEmpty() || &control == &window) return control.objectName();
  const QWidget& parent = *control.parentWidget();
  int place = 0;
  for (const QObject* sibling : parent.children()) {
    // Stopping at the control counts only the earlier unnamed siblings of its exact class, hidden
    // ones included.
    if (sibling == &control) break;
    if (sibling->metaObject() == control.metaObject() && sibling->objectName().isEmpty()) ++place;
  }
  return ControlName(window, parent) + "/" + control.metaObject()->className() + "#" +
         QString::number(place);
}

}  // namespace testsupport
