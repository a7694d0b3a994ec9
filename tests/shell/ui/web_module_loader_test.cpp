#include "platform/ui/web_module_loader.h"

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QString>
#include <QStringList>

#include "../../foundation/ui/ui_test_app.h"

namespace shell {
namespace {

QStringList gMessages;

void Collect(QtMsgType, const QMessageLogContext&, const QString& message) {
  gMessages.append(message);
}

// The program makes its application as main() does, without OpenGL; the first window that needs
// the web module loads it later. (Each case runs in a process of its own.)
TEST(WebModuleLoaderTest, TheFirstLoadAfterTheApplicationExistsWarnsOfNothing) {
  foundation::App();
  ASSERT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "OpenGL waits for the module";
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  platform::TWebModuleLoader::Get();
  qInstallMessageHandler(previous);
  EXPECT_TRUE(gMessages.filter(QStringLiteral("AA_ShareOpenGLContexts")).isEmpty())
      << gMessages.join(QLatin1Char('\n')).toStdString();
  EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr)
      << "the engine's contexts and the windows' share one";
}

}  // namespace
}  // namespace shell
