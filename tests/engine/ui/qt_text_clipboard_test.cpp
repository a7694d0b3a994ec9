#include "engine/ui/qt_text_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "qt_test_application.h"

namespace enginetest {
namespace {

// Text goes through the desktop's clipboard unchanged, characters outside ASCII included.
TEST(QtTextClipboard, RoundTripsUtf8Text) {
  EnsureQtApplication();
  engine::TQtTextClipboard clipboard;
  const std::string text = "<?xml version=\"1.0\"?><Selection>\xC3\xA9t\xC3\xA9</Selection>";
  clipboard.SetText(text);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
  EXPECT_EQ(clipboard.GetText(), text);
}

}  // namespace
}  // namespace enginetest
