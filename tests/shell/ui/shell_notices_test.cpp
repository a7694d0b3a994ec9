// The shell's small notices: their texts, heights and results, the download notice's show rule,
// the composition choice and the inactive distributor's link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>

#include "../../foundation/ui/ui_test_app.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/jv_xp_button.h"
#include "shell/ui/selection/form_msg.h"
#include "shell/ui/start/frm_error_distrib.h"
#include "shell/ui/widgets/qt_shell_notices.h"
#include "shell/ui/widgets/shell_notice.h"
#include "shell/ui/wizard/frm_auto_manual.h"
#include "ui/pointer_input.h"

namespace shell {
namespace {

// Collects what each notice showed while it was open. The dialog is gone by the time the test
// compares, so the values are copied inside the answer and not read afterwards.
class ShellNoticesTest : public ::testing::Test {
 protected:
  ShellNoticesTest() { foundation::App(); }
  // The configuration is one instance for the whole process, so a test that turned the alerts off
  // would silence the notices of the tests after it.
  ~ShellNoticesTest() override {
    foundation::TDirsAndFilesConfig::GetInstance().SetAlertsEnabled(true);
  }

  // Answers the next dialog by clicking its button of that object name.
  void Click(const char* button) {
    // The answer runs later, when the notice opens. It keeps only the pointer to the button's
    // name, so callers must pass text that lives until then, such as a literal.
    dialogs_.AnswerDialog([this, button](QDialog& dialog) {
      shown_.push_back({dialog.objectName(), dialog.height(),
                        static_cast<QTabWidget*>(dialog.findChild<QTabWidget*>())->tabText(0),
                        foundation::Child<QLabel>(dialog, "Label1")->text()});
      // The values are recorded before this click, which ends the dialog and settles the result
      // returned next.
      foundation::Child<QPushButton>(dialog, button)->click();
      return dialog.result();
    });
  }
  struct Shown {
    QString name;
    int height;
    QString caption, text;
  };

  foundation::TScriptedDialogRunner dialogs_;
  std::vector<Shown> shown_;
  TQtShellNotices notices_{"Photobook"};
};

TEST_F(ShellNoticesTest, TheControllersNoticesShowTheirTextsAtTheirHeights) {
  struct Case {
    const char* name;
    // Each case carries its own call, so notices with different methods can run through the same
    // loop.
    std::function<bool(TQtShellNotices&)> show;
    const char* button;
    bool result;
    const char* window;
    int height;  // 0: as designed
    const char* caption;
    const char* text;
  };
  const char* kMissing =
      "Estas intentando abrir un producto del \r\ncual no tienes las plantillas descargadas.\r\n"
      "¿Quieres intentar descargar el fichero \r\nrequerido?";
  const std::vector<Case> cases = {
      {"damaged project", [](TQtShellNotices& n) { return n.DamagedProject(); }, "BAceptar", true,
       "FormAlertIntegrity", 0, "Error",
       "El archivo seleccionado contiene errores que deben ser reparados.\r\nComprueba tu "
       "proyecto después de la actualización."},
      {"missing template, OK", [](TQtShellNotices& n) { return n.MissingTemplate(); }, "BAceptar",
       true, "FormAlertNoNVC", 231, "Atención", kMissing},
      {"missing template, cancelled", [](TQtShellNotices& n) { return n.MissingTemplate(); },
       "BCancelar", false, "FormAlertNoNVC", 231, "Atención", kMissing},
      {"withdrawn product",
       [](TQtShellNotices& n) {
         // This notice has no answer to return, so the case supplies a constant true to fit the
         // common signature.
         n.ProductWithdrawn();
         return true;
       },
       "BAceptar", true, "FormAlertNoNVC2", 215, "Atención",
       "El producto ya no se encuentra en el catálogo.\r\nNo se puede descargar.\r\n"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the size check below proves exactly one dialog for this call.
    shown_.clear();
    // Queued ahead of the call below, which returns only after the dialog has been answered.
    Click(c.button);
    EXPECT_EQ(c.show(notices_), c.result) << c.name;
    ASSERT_EQ(shown_.size(), 1u) << c.name;
    EXPECT_EQ(shown_[0].name, c.window) << c.name;
    // A height of 0 leaves the check out: for the damaged project, only the name, caption and text
    // are compared.
    if (c.height != 0) {
      EXPECT_EQ(shown_[0].height, c.height) << c.name;
    }
    EXPECT_EQ(shown_[0].caption, QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(shown_[0].text, QString::fromUtf8(c.text)) << c.name;
  }
}

TEST_F(ShellNoticesTest, TheDownloadNoticeOnceDismissedForGoodIsNotShownAgainThisRun) {
  TFormMsg notice;
  dialogs_.AnswerDialog([](QDialog& dialog) {
    EXPECT_EQ(dialog.height(), TFormMsg::kHeight);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Atención..."));
    // Ticked before the click, because the click closes the dialog and the box is then no longer
    // open to change.
    foundation::Child<QCheckBox>(dialog, "NoMostrar")->setChecked(true);
    foundation::Child<QPushButton>(dialog, "BAceptar")->click();
    return dialog.result();
  });
  EXPECT_EQ(notice.ShowModal(), 1);
  // The second call on the same object gives 1, the same as an accepted notice, so a caller goes
  // on without telling the two apart. The count below stays at one dialog.
  EXPECT_EQ(notice.ShowModal(), 1) << "not shown: no answer was queued";
  EXPECT_EQ(dialogs_.ShownDialogs.size(), 1u);
}

TEST_F(ShellNoticesTest, WithTheAlertsOffTheDownloadNoticeIsNeverShown) {
  const foundation::TDirsAndFilesConfig& config = foundation::TDirsAndFilesConfig::GetInstance();
  // The folder of the user file is made first so that the setting has somewhere to go; the
  // assertion below confirms that it took.
  std::filesystem::create_directories(config.UserFile().parent_path());
  config.SetAlertsEnabled(false);
  ASSERT_FALSE(config.GetAlertsEnabled());
  TFormMsg notice;
  // The suppressed notice again answers 1, so turning the alerts off does not block whatever waits
  // for its acceptance.
  EXPECT_EQ(notice.ShowModal(), 1);
  EXPECT_TRUE(dialogs_.ShownDialogs.empty());
}

TEST_F(ShellNoticesTest, TheCompositionChoiceStandsWhenTheWindowIsClosedWithoutOne) {
  // One object serves all four calls, because the test is about what it remembers: closed gives
  // manual, BAuto gives automatic, closed again keeps automatic, and BManual returns to manual.
  TFrmAutoManual choice;
  const auto closeIt = [](QDialog& dialog) {
    dialog.reject();
    return dialog.result();
  };
  dialogs_.AnswerDialog(closeIt);
  EXPECT_EQ(choice.Choose(), TFrmAutoManual::kManual) << "manual the first time";
  dialogs_.AnswerDialog([](QDialog& dialog) {
    foundation::Child<QPushButton>(dialog, "BAuto")->click();
    return dialog.result();
  });
  EXPECT_EQ(choice.Choose(), TFrmAutoManual::kAutomatic);
  // Closing now has a different outcome from the first time: the last choice stands, not the
  // initial one.
  dialogs_.AnswerDialog(closeIt);
  EXPECT_EQ(choice.Choose(), TFrmAutoManual::kAutomatic);
  dialogs_.AnswerDialog([](QDialog& dialog) {
    foundation::Child<QPushButton>(dialog, "BManual")->click();
    return dialog.result();
  });
  EXPECT_EQ(choice.Choose(), TFrmAutoManual::kManual);
}

// Each choice is a button as wide as its sentence, inside the window and the screen, and a click
// on it chooses it.
TEST_F(ShellNoticesTest, TheCompositionChoicesShowTheirSentencesWhole) {
  TFrmAutoManual choice;
  dialogs_.AnswerDialog([](QDialog& dialog) {
    // Lets the pending layout work finish, so that the sizes and positions measured below are the
    // final ones.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
    for (const char* name : {"BManual", "BAuto"}) {
      const auto* button = foundation::Child<QPushButton>(dialog, name);
      // The size hint covers the whole sentence; a narrower button would cut it off.
      EXPECT_GE(button->width(), button->sizeHint().width()) << name;
      EXPECT_GE(button->height(), button->minimumSizeHint().height()) << name;
      EXPECT_TRUE(dialog.rect().contains(button->geometry())) << name;
    }
    pointertest::Click(*foundation::Child<QWidget>(dialog, "BAuto"));
    return dialog.result();
  });
  EXPECT_EQ(choice.Choose(), TFrmAutoManual::kAutomatic);
}

TEST_F(ShellNoticesTest, TheInactiveDistributorsLinkAddsTheLanguage) {
  TFrmErrorDistrib notice("Photobook");
  // The name given to the constructor is already in the label before Execute is called.
  EXPECT_TRUE(foundation::Child<QLabel>(notice, "Label1")
                  ->text()
                  .contains(QStringLiteral("la red comercial de Photobook, por lo que")));
  dialogs_.AnswerDialog([](QDialog& dialog) {
    foundation::Child<QPushButton>(dialog, "BAceptar")->click();
    return dialog.result();
  });
  notice.Execute("http://lab.example");
  // An empty code would let the address comparison pass with a bare "&idm=" at its end, so the
  // code is checked for content first.
  std::string language;
  foundation::TDataModule1::GetInstance().GetLangCode(language);
  EXPECT_FALSE(language.empty());
  EXPECT_EQ(notice.LinkAddress(), "http://lab.example&idm=" + language);
  EXPECT_EQ(dialogs_.ShownDialogs, std::vector<QString>{QStringLiteral("FrmErrorDistrib")});
}

}  // namespace
}  // namespace shell
