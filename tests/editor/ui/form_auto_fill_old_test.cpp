#include "editor/ui/form_auto_fill_old.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "../../foundation/ui/ui_test_app.h"
#include "composition/wizard_fixture.h"

namespace editor {
namespace {

using foundation::Child;

class FormAutoFillOldTest : public test::WizardTest {
 protected:
  // The window over the album with the photos chosen; answer runs while it shows.
  int Execute(int photos, const std::function<void()>& answer) {
    AddPhotos(form_.Wizard().Photos(), photos);
    dialogs_.AnswerDialog([&](QDialog& dialog) {
      answer();
      return dialog.result();
    });
    return form_.Execute(Document(), {8, 4});
  }

  void Click(const char* name) { Child<QPushButton>(form_, name)->click(); }

  QApplication& app_ = foundation::App();
  foundation::TScriptedDialogRunner dialogs_;
  TFormAutoFillOld form_{editor_, progress_};
};

TEST_F(FormAutoFillOldTest, AceptarFillsTheAlbumAndTheQualityComesBack) {
  Document().SetQuality(engine::sfMitchell);
  const int result = Execute(4, [&] {
    EXPECT_EQ(Document().Quality(), engine::sfNearest);
    EXPECT_EQ(Child<QComboBox>(form_, "CBNumpag")->currentText(), "4");
    EXPECT_EQ(Child<QLabel>(form_, "LRatio")->text(),
              QString::fromUtf8(
                  "Con las imágenes seleccionadas,\ntendrás una media de 1,00 imágenes\npor "
                  "página"));
    Click("btnok");
  });
  EXPECT_EQ(result, TAutoFillOldWizard::kOk);
  EXPECT_EQ(Document().Quality(), engine::sfMitchell);
  EXPECT_FALSE(form_.Wizard().Running());
}

TEST_F(FormAutoFillOldTest, ALargerPageCountAsksAndNoKeepsTheWindowOpen) {
  const int result = Execute(4, [&] {
    Child<QComboBox>(form_, "CBNumpag")->setCurrentIndex(1);
    EXPECT_EQ(form_.Wizard().SelectedPageCount(), 8);
    EXPECT_EQ(Child<QLabel>(form_, "LRatio")->text(),
              QString::fromUtf8(
                  "Con las imágenes seleccionadas,\ntendrás una media de 0,50 imágenes\npor "
                  "página"));
    dialogs_.AnswerMessage(QMessageBox::No);
    Click("btnok");
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(foundation::MessageTexts(dialogs_).size(), 1);
    Click("btncancel");
  });
  EXPECT_EQ(result, TAutoFillOldWizard::kCancel);
  EXPECT_EQ(editor_.Calls, std::vector<std::string>{"rebind"});
}

TEST_F(FormAutoFillOldTest, EscapeCancelsAndRestoresTheRendering) {
  Document().SetQuality(engine::sfMitchell);
  const int result = Execute(2, [&] { form_.reject(); });
  EXPECT_EQ(result, TAutoFillOldWizard::kCancel);
  EXPECT_EQ(Document().Quality(), engine::sfMitchell);
}

}  // namespace
}  // namespace editor
