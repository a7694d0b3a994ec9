/*
 * Makes one offscreen QApplication on the first call; later calls find it there. The screen's
 * description must be written and named in QT_QPA_PLATFORM before the application is constructed,
 * because Qt reads both while it starts.
 */
#include "test_application.h"

#include <QApplication>
#include <QFont>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "support/files.h"

namespace testsupport {

void TestApplication() {
  static QApplication* app = [] {
    // The pid keeps test processes that run side by side from overwriting each other's file.
    const std::filesystem::path screen =
        std::filesystem::temp_directory_path() /
        ("support_ui_tests_screen_" + std::to_string(getpid()) + ".json");
    WriteFileBytes(screen, "{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": " +
                               std::to_string(kScreen.width()) +
                               ", \"height\": " + std::to_string(kScreen.height()) +
                               ", \"logicalDpi\": 96, \"dpr\": 1}]}");
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
    // QApplication refers to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "support_ui_tests";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    QApplication::setFont(QFont("DejaVu Sans", 9));
    return created;
  }();
  (void)app;
}

}  // namespace testsupport

// LeakSanitizer calls this by its fixed name; leaks with libfontconfig in their stack go
// unreported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
