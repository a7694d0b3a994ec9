#pragma once

#include <QPushButton>
#include <QString>
#include <utility>

#include "foundation/ui/named_control.h"
#include "platform/unhandled.h"

namespace foundation {

// A named push button of a window whose click runs guarded: what the click raises is reported
// under the button's name, not passed to Qt's event loop.
template <class F>
QPushButton* GuardedButton(QWidget* parent, const char* name, const QString& caption, F click) {
  auto* button = NamedControl(new QPushButton(caption, parent), name);
  QObject::connect(button, &QPushButton::clicked, parent,
                   [name, click = std::move(click)] { platform::RunGuarded(name, click); });
  return button;
}

}  // namespace foundation
