#include "ui_test_app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "foundation/ui/skin_data_loader.h"

namespace foundation {
namespace {

// The per-user folder of the program is fixed at its first use: point it at a folder of this
// run before any test starts.
class UserFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/foundation_ui_tests.XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) return;
    dir_ = dir;
    setenv("XDG_CONFIG_HOME", dir, 1);
    std::filesystem::create_directories(dir_ / "foundation_ui_tests");
  }
  void TearDown() override {
    std::error_code error;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
  }

 private:
  std::filesystem::path dir_;
};

[[maybe_unused]] ::testing::Environment* const kUserFolder =
    ::testing::AddGlobalTestEnvironment(new UserFolderEnvironment);

}  // namespace

QApplication& App() {
  static int argc = 1;
  static char name[] = "foundation_ui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals go first at exit, and the shared windows live on.
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    TSkinDataLoader::LoadSkinData();
    return created;
  }();
  return *app;
}

}  // namespace foundation

// Fontconfig keeps caches that Qt's font database never frees.
// fontconfig keeps its configuration for the process; the X11 platform's D-Bus connection
// keeps its buffers.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
