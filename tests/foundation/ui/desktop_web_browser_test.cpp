#include "foundation/ui/desktop_web_browser.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cstdlib>
#include <string>

#include "support/temp_dir.h"
#include "ui_test_app.h"

namespace foundation {
namespace {

QStringList gLogged;

void Record(QtMsgType, const QMessageLogContext&, const QString& message) { gLogged << message; }

// A desktop without a browser: nothing on the search path, no browser named in the environment.
class NoBrowserDesktop {
 public:
  NoBrowserDesktop() : FPath(std::getenv("PATH")) {
    setenv("PATH", FEmpty.path().c_str(), 1);
    unsetenv("BROWSER");
    unsetenv("DEFAULT_BROWSER");
  }
  ~NoBrowserDesktop() { setenv("PATH", FPath.c_str(), 1); }

 private:
  std::string FPath;
  testsupport::TempDir FEmpty;
};

// The customer area's address carries the login: what Qt says of an address it cannot open names
// the page, never the password.
TEST(DesktopWebBrowser, WhatIsLoggedOfAnAddressLeavesItsLoginOut) {
  App();
  const NoBrowserDesktop desktop;
  gLogged.clear();
  const QtMessageHandler previous = qInstallMessageHandler(Record);
  const bool opened = TDesktopWebBrowser().OpenUrl(
      "https://lab.example:8089/pay/?eml=lucia.martin@example.com&pwd=Pilar2024&idm=es");
  qInstallMessageHandler(previous);
  EXPECT_FALSE(opened);
  ASSERT_FALSE(gLogged.isEmpty()) << "Qt tells that no browser was found";
  for (const QString& message : gLogged) {
    EXPECT_FALSE(message.contains(QStringLiteral("Pilar2024"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("lucia.martin"))) << message.toStdString();
  }
  EXPECT_TRUE(gLogged.join(' ').contains(QStringLiteral("https://lab.example:8089/pay/")))
      << gLogged.join(' ').toStdString();
}

}  // namespace
}  // namespace foundation
