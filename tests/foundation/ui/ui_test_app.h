#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "foundation/ui/scripted_dialog_runner.h"

namespace foundation {

// The application of the window tests (offscreen), with the skin loaded.
QApplication& App();

// The control of the window with that object name; a test failure when there is none.
template <class T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The texts of the message boxes the runner met, in order.
inline QStringList MessageTexts(const TScriptedDialogRunner& dialogs) {
  QStringList texts;
  for (const auto& m : dialogs.ShownMessages) texts << m.Text;
  return texts;
}

}  // namespace foundation
