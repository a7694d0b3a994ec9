#include "shell/ui/startup/program_services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "../../foundation/ui/ui_test_app.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "foundation/util/web_browser.h"
#include "platform/unhandled.h"

namespace shell {
namespace {

class TNoBrowser : public foundation::IWebBrowser {
 public:
  bool OpenUrl(const std::string&) override { return true; }
};

// The services of a window run install the program's error display: a window command's
// failure is shown to the user while they live, and only written down afterwards.
TEST(ProgramServicesTest, AWindowCommandsFailureIsShownWhileTheServicesLive) {
  foundation::App();
  TNoBrowser browser;
  foundation::TScriptedDialogRunner dialogs;
  const auto fail = [] {
    platform::RunGuarded("TFormDocHE2.Deshacer",
                         [] { throw std::runtime_error("Fdocument not set"); });
    QCoreApplication::processEvents();
  };
  {
    const TProgramServices services(browser);
    dialogs.AnswerMessage(QMessageBox::Ok);
    fail();
  }
  fail();
  EXPECT_EQ(foundation::MessageTexts(dialogs), QStringList{QStringLiteral("Fdocument not set")});
}

// The program knows every shape of an album by its class name: an undone deletion and a pasted
// shape come back as what they were.
TEST(ProgramServicesTest, TheAlbumsShapesAreKnownByTheirClassNames) {
  foundation::App();
  TNoBrowser browser;
  TProgramServices services(browser);
  services.Initialize();
  for (const char* name : {"TBitmapShape", "TBackGround", "TMemoShape", "TTextShape",
                           "TBubbleShape", "TClipartShape", "TFormaShape", "TCalendarShape"})
    EXPECT_STREQ(engine::FindShapeClass(name).Create()->ClassName(), name);
}

}  // namespace
}  // namespace shell
