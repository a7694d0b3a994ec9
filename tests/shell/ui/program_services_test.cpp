#include "shell/ui/startup/program_services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>
#include <typeinfo>

#include "../../foundation/installation_fixture.h"
#include "../../foundation/ui/ui_test_app.h"
#include "album/document/document.h"
#include "album/effects/effects_manager.h"
#include "album/effects/void_ima.h"
#include "album/shapes/bitmap_shape.h"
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

// The program's start makes the album's shapes known by their class names, which its undo makes
// them again by: undoing a photo frame's deletion (a page template's drop deletes the page's
// frames so) brings back a photo frame with its placeholder, not a bare shape that draws nothing.
TEST(ProgramServicesTest, AnUndoneDeletionBringsBackAPhotoFrameWithItsPlaceholder) {
  foundation::App();
  const foundation::TestInstallation installation;
  TNoBrowser browser;
  TProgramServices services(browser);
  services.Initialize();
  album::TDocument document;
  album::TPage& page = *document.GetPage(document.AddPage(std::make_unique<album::TPage>()));
  std::unique_ptr<album::TBitmapShape> made = document.NewPhotoFrame(false);
  const int index = page.AddShape(std::move(made));
  document.BeginUndo("Arrastrar objeto");
  page.DeleteShape(index);
  document.EndUndo();
  document.Undo();
  ASSERT_GT(page.GetShapeCount(), index);
  engine::TdtpShape& restored = *page.GetShapes(index);
  ASSERT_EQ(typeid(restored), typeid(album::TBitmapShape)) << restored.ClassName();
  const auto& frame = static_cast<const album::TBitmapShape&>(restored);
  EXPECT_TRUE(frame.GetEmpty());
  EXPECT_NE(album::TEffectsManager::FindEffect<album::TVoidIma>(&frame), nullptr);
}

}  // namespace
}  // namespace shell
