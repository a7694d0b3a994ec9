/*
 * Tests how the manual is offered, downloaded and shown, with a lab server answering the version
 * question and supplying the file. OpenManual() may open two windows in turn, the download offer
 * and then the viewer, so scripted answers must be queued in that order. The cases differ in which
 * manual lies in the folder beforehand and in what goes wrong, and they compare the file's bytes
 * afterwards to see whether it was replaced.
 */
#include "shell/ui/manual/qt_manual_service.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "../../foundation/ui/ui_test_app.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "manual/manual_lab.h"
#include "platform/file_ops.h"
#include "shell/ui/manual/wnd_view_manual.h"
#include "support/failing_file_ops.h"

namespace shell {
namespace {

using foundation::Child;

// What the download window showed.
struct TOffer {
  QString Text, Link, Cancel, Caption;
};

// Holds a service that keeps its manual in a temporary folder and talks to the lab server. The
// derived fixture passes another download address to the lab.
class ManualServiceTest : public ::testing::Test {
 protected:
  explicit ManualServiceTest(const std::string& url = "") : lab_(installation_.Lab(), url) {
    // The host and port come from the running lab, so this must happen after lab_ is built.
    service_.SetManualService("http://", {lab_.Service().HostPort()}, "/dbinterface.asmx", "2051");
  }

  std::filesystem::path Manual() const { return folder_ / "manual.pdf"; }
  // The download window's answer: its texts, then a click on `button`.
  void AnswerOffer(const char* button) {
    // The texts are read before the click, which may close the window or change it. The caption is
    // read afterwards, because a failed download reports its reason there.
    dialogs_.AnswerDialog([this, button](QDialog& dialog) {
      offer_ = {Child<QLabel>(dialog, "L1")->text(),
                Child<QPushButton>(dialog, "L2")->text(),
                Child<QPushButton>(dialog, "BCancel")->text(),
                {}};
      Child<QPushButton>(dialog, button)->click();
      offer_.Caption = dialog.windowTitle();
      return dialog.result();
    });
  }
  // The viewer's answer: the page count it shows.
  void AnswerViewer() {
    dialogs_.AnswerDialog([this](QDialog& dialog) {
      // The cast is unchecked, so this answer must meet the viewer: queue it after the offer's
      // answer whenever an offer is expected.
      shownPages_ = static_cast<TWNDViewManual&>(dialog).PageCount();
      return int(QDialog::Accepted);
    });
  }
  int VersionQuestions() const {
    int asked = 0;
    // Entries without an operation count as no match. Each comparison adds 0 or 1.
    for (const nlohmann::json& entry : lab_.Service().Journal())
      asked += entry.value("operation", "") == "getVersionManual";
    return asked;
  }

  // The comma expression creates the application during member initialisation. As the first member
  // it precedes the service and anything else that may need Qt.
  bool appMade_ = (foundation::App(), true);
  ShellInstallation installation_;
  ManualLab lab_;
  testsupport::TempDir folder_;
  foundation::TScriptedDialogRunner dialogs_;
  TQtManualService service_{folder_.path()};
  TOffer offer_;
  int shownPages_ = 0;
};

TEST_F(ManualServiceTest, WithoutAManualTheFirstOneIsOfferedDownloadedAndShown) {
  AnswerOffer("L2");
  AnswerViewer();
  EXPECT_TRUE(service_.OpenManual(false));
  EXPECT_EQ(offer_.Text, QStringLiteral("Pulse en el siguiente enlace para descargar el manual"));
  EXPECT_EQ(offer_.Link, QStringLiteral("Empezar la descarga"));
  EXPECT_EQ(offer_.Cancel, QStringLiteral("Cancelar"));
  // The stored file must match the served one byte for byte.
  EXPECT_EQ(testsupport::ReadFileBytes(Manual()), ManualLab::Manual());
  EXPECT_EQ(shownPages_, 1);
}

TEST_F(ManualServiceTest, TheSameVersionShowsTheManualWithoutAnOffer) {
  testsupport::WriteFileBytes(Manual(), ManualLab::Manual());
  AnswerViewer();
  EXPECT_TRUE(service_.OpenManual(false));
  // The viewer is the only window, yet the service was still asked once: the versions were
  // compared and found equal.
  EXPECT_EQ(dialogs_.ShownDialogs, std::vector<QString>{QStringLiteral("WNDViewManual")});
  EXPECT_EQ(VersionQuestions(), 1);
}

TEST_F(ManualServiceTest, AnotherVersionIsOfferedAndMayBeDeclined) {
  // A valid PDF whose date differs, which is enough for the service to treat the server's manual
  // as another version.
  const std::string older = SmallPdf("D:20200101000000Z");
  testsupport::WriteFileBytes(Manual(), older);
  AnswerOffer("BCancel");
  AnswerViewer();
  // Declining the update still counts as success, because the older manual is shown.
  EXPECT_TRUE(service_.OpenManual(false));
  EXPECT_EQ(offer_.Text, QStringLiteral("Se dispone de una nueva versión del manual, que puede "
                                        "ser descargada de nuestro servidor."));
  EXPECT_EQ(offer_.Link,
            QStringLiteral(" Pulse sobre este enlace para descargar la nueva versión"));
  EXPECT_EQ(offer_.Cancel, QStringLiteral("No actualizar por ahora"));
  EXPECT_EQ(testsupport::ReadFileBytes(Manual()), older);
}

TEST_F(ManualServiceTest, TheBatchModeNeverAsksTheService) {
  // The argument turns on the batch mode. With no local manual there is nothing to open, so the
  // call fails without a window or a request.
  EXPECT_FALSE(service_.OpenManual(true)) << "no manual, and none asked for";
  EXPECT_TRUE(dialogs_.ShownDialogs.empty());
  EXPECT_EQ(VersionQuestions(), 0);
}

TEST_F(ManualServiceTest, AManualThatCannotBeWrittenIsToldAndTheOldOneShown) {
  const std::string older = SmallPdf("D:20200101000000Z");
  testsupport::WriteFileBytes(Manual(), older);
  testsupport::TFailingNth failing(0);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  dialogs_.AnswerDialog([&](QDialog& dialog) {
    // The failing file operations are in force only during the click, so the viewer opened
    // afterwards reads the old manual normally. AnswerOffer() has no place for such a scope.
    platform::TScopedFileOps scope(failing);
    Child<QPushButton>(dialog, "L2")->click();
    return dialog.result();
  });
  AnswerViewer();
  EXPECT_TRUE(service_.OpenManual(false));
  // Proves that the planned failure was really reached during the download.
  EXPECT_TRUE(failing.Failed());
  EXPECT_EQ(foundation::MessageTexts(dialogs_),
            QStringList{QStringLiteral(
                "No se pudo actualizar el manual. Compruebe permisos de escritura.")});
  EXPECT_EQ(testsupport::ReadFileBytes(Manual()), older);
}

// The service names an address whose answer is an HTML page with status 200.
class ManualErrorPageTest : public ManualServiceTest {
 protected:
  ManualErrorPageTest() : ManualServiceTest("/pay/manual/manual.pdf") {}
};

TEST_F(ManualErrorPageTest, ADownloadThatFailsLeavesTheOldManualAndTellsWhyInTheCaption) {
  const std::string older = SmallPdf("D:20200101000000Z");
  testsupport::WriteFileBytes(Manual(), older);
  AnswerOffer("L2");
  AnswerViewer();
  EXPECT_TRUE(service_.OpenManual(false));
  // The caption captured after the click must no longer be the plain "Atención".
  EXPECT_NE(offer_.Caption, QStringLiteral("Atención"));
  // An answer with status 200 is not enough to replace the manual; an HTML page must be rejected
  // and the old bytes kept.
  EXPECT_EQ(testsupport::ReadFileBytes(Manual()), older);
  EXPECT_EQ(shownPages_, 1);
}

}  // namespace
}  // namespace shell
