#pragma once

#include <QRect>
#include <QString>

namespace foundation {

// A control of a window gets its name as object name (tests and translations find it by that),
// and its place when given.
template <class T>
T* NamedControl(T* control, const char* name, QRect geometry = {}) {
  control->setObjectName(QString::fromLatin1(name));
  if (!geometry.isNull()) control->setGeometry(geometry);
  return control;
}

}  // namespace foundation
