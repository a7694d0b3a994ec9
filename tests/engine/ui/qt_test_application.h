#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace enginetest {

// The one Qt application of the test binary: made by the first test that needs it and destroyed
// when the tests end, before the program's statics. The input devices that Qt makes on demand
// (menus, drags) are its children and must go while Qt's device registry still exists.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  static void Ensure() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "engine_ui_tests";
    static char* argv[] = {name, nullptr};
    FApplication = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { FApplication.reset(); }

 private:
  static inline std::unique_ptr<QApplication> FApplication;
};

inline ::testing::Environment* const kQtApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// The application that clipboards, fonts, widgets and the PDF writer need.
inline void EnsureQtApplication() { QtApplicationEnvironment::Ensure(); }

}  // namespace enginetest
