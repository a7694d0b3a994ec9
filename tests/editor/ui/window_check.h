#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <string>
#include <vector>

namespace windowcheck {

inline std::string NameOf(const QWidget& widget) {
  const QString text = widget.property("text").toString();
  return std::string(widget.metaObject()->className()) + " " + widget.objectName().toStdString() +
         (text.isEmpty() ? "" : " \"" + text.toStdString() + "\"");
}

// Whether the widget lies inside a control of the kind, below the window.
template <class T>
bool Inside(const QWidget& widget, const QWidget& window) {
  for (const QWidget* above = widget.parentWidget(); above && above != &window;
       above = above->parentWidget())
    if (qobject_cast<const T*>(above)) return true;
  return false;
}

// The controls a user reads or handles; a drop-down's parts are its own business.
inline bool IsControl(const QWidget& widget, const QWidget& window) {
  if (Inside<QComboBox>(widget, window)) return false;
  if (const auto* label = qobject_cast<const QLabel*>(&widget))
    return !label->text().isEmpty() || !label->pixmap().isNull();
  return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
         qobject_cast<const QLineEdit*>(&widget) ||
         qobject_cast<const QAbstractScrollArea*>(&widget) ||
         (!widget.objectName().isEmpty() && !widget.objectName().startsWith("qt_"));
}

// Whether the control's text is drawn whole: as wide and high as it asks to be.
inline bool TextFits(const QWidget& widget) {
  const auto* label = qobject_cast<const QLabel*>(&widget);
  if (label && label->wordWrap()) return widget.height() >= widget.heightForWidth(widget.width());
  if (!label && !qobject_cast<const QAbstractButton*>(&widget)) return true;
  const QSize wanted = widget.sizeHint();
  return widget.width() >= wanted.width() && widget.height() >= wanted.height();
}

// Every control the window shows has a size and its text whole, and lies inside the window, its
// parents and the screen's free area unless a scroll box holds it: one line for each that
// does not.
inline std::vector<std::string> Problems(QWidget& window) {
  std::vector<std::string> problems;
  const QRect screen = window.screen()->availableGeometry();
  const QRect placed(window.mapToGlobal(QPoint(0, 0)), window.size());
  if (!screen.contains(placed)) problems.push_back("the window leaves the screen");
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisible() || !IsControl(*widget, window)) continue;
    const QRect rect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    if (rect.isEmpty()) {
      problems.push_back(NameOf(*widget) + " has no size");
      continue;
    }
    if (!TextFits(*widget)) problems.push_back(NameOf(*widget) + " cuts its text");
    // What a scroll box holds is brought into view by scrolling.
    if (Inside<QAbstractScrollArea>(*widget, window)) continue;
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
      const QRect bounds(above->mapTo(&window, QPoint(0, 0)), above->size());
      if (!bounds.contains(rect)) {
        problems.push_back(NameOf(*widget) + " is cut by " + NameOf(*above));
        break;
      }
      if (above == &window) break;
    }
  }
  return problems;
}

}  // namespace windowcheck
