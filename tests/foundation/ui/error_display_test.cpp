// The program's error display: failures caught at the edge of a handler reach the user.
#include "foundation/ui/error_display.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>
#include <thread>

#include "platform/unhandled.h"
#include "ui_test_app.h"

namespace foundation {
namespace {

class ErrorDisplayTest : public ::testing::Test {
 protected:
  ErrorDisplayTest() { App(); }
  static void Fail(const char* message) {
    platform::RunGuarded("TFormDocHE2.Guardar", [message] { throw std::runtime_error(message); });
  }
  TScriptedDialogRunner dialogs_;
};

TEST_F(ErrorDisplayTest, AFailureOfAHandlerIsShownAsAnErrorOnceTheLoopRunsAgain) {
  TErrorDisplay display;
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Fail("Saveascomp error:disco lleno");
  EXPECT_TRUE(dialogs_.ShownMessages.empty()) << "not inside the handler that failed";
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs_.ShownMessages.size(), 1u);
  EXPECT_EQ(dialogs_.ShownMessages[0].Text, QStringLiteral("Saveascomp error:disco lleno"));
  EXPECT_EQ(dialogs_.ShownMessages[0].Type, TMsgDlgType::mtError);
}

TEST_F(ErrorDisplayTest, AWorkerThreadsFailureShowsOnTheWindowsThread) {
  TErrorDisplay display;
  dialogs_.AnswerMessage(QMessageBox::Ok);
  std::thread worker([] { Fail("Fdocument not set"); });
  worker.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(MessageTexts(dialogs_), QStringList{QStringLiteral("Fdocument not set")});
}

// A box that cannot show is not reported again, which would try to show it for ever.
TEST_F(ErrorDisplayTest, ABoxThatFailsIsNotShownAgain) {
  TErrorDisplay display;
  Fail("sin respuesta");  // the scripted runner has no answer: the box raises
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(dialogs_.ShownMessages.size(), 1u);
}

TEST_F(ErrorDisplayTest, WithoutTheDisplayNothingIsShown) {
  { TErrorDisplay display; }
  Fail("a la salida");
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs_.ShownMessages.empty());
}

}  // namespace
}  // namespace foundation
