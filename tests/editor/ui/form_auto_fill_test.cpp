/*
 * Walks the composition window through its steps with the named buttons and checks the page shown,
 * the wizard's choices and the calls that reach the editor. Execute opens the window and returns,
 * so clicks follow it directly. The Pager index tells the step: cover 0, background 1, photos 2,
 * page counts 3 and a last one at 4. The way forward from the photos depends on how many the
 * wizard holds, which is why Execute takes a number.
 */
#include "editor/ui/composition/form_auto_fill.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "../../foundation/ui/ui_test_app.h"
#include "composition/wizard_fixture.h"
#include "editor/ui/colours/color_picker_button.h"
#include "editor/ui/composition/form_alert_auto_fill.h"
#include "editor/ui/composition/form_alert_auto_fill2.h"

namespace editor {
namespace {

using foundation::Child;

// Declares the application first, since form_ is a widget and needs it for its whole life.
class FormAutoFillTest : public test::WizardTest {
 protected:
  FormAutoFillTest() {
    // The tips were ticked away before: these runs are about the steps.
    TFormAlertAutoFill::GetInstance().chkNoMostrar->setChecked(true);
    TFormAlertAutoFill2::GetInstance().chkNoMostrar->setChecked(true);
    form_.SetInitialFolder(dir_ / "photos");
  }

  // The window on its first step, the photos chosen and the album's four pages offered.
  void Execute(int photos) {
    form_.Execute(Document(), {Variant(4)}, TProductVariant{});
    // Added after opening and straight to the wizard's list, so no picker tile has to be clicked.
    AddPhotos(form_.Wizard().Photos(), photos);
  }

  void Click(const char* name) { Child<QPushButton>(form_, name)->click(); }
  int Step() { return Child<QStackedWidget>(form_, "Pager")->currentIndex(); }

  // Through the cover, background and photo steps to the laid-out page counts.
  void ToPageCounts() {
    // Gets as far as the photos step when the number of photos is out of range; the last click
    // then raises a message, for which an answer must be queued.
    Click("JvXPButton1");
    Click("BNext3");
    Click("BNext2");
  }

  QApplication& app_ = foundation::App();
  foundation::TScriptedDialogRunner dialogs_;
  TFormAutoFill form_{editor_, progress_};
};

TEST_F(FormAutoFillTest, TheNamedButtonsLeadThroughTheStepsToAnOrder) {
  Execute(8);
  EXPECT_TRUE(form_.isVisible());
  EXPECT_EQ(Step(), 0);
  Click("JvXPButton1");
  EXPECT_EQ(Step(), 1);
  Click("JvXPButton5");
  EXPECT_EQ(Step(), 0);
  Click("JvXPButton1");
  Click("BNext3");
  EXPECT_EQ(Step(), 2);
  Click("BNext2");
  EXPECT_EQ(Step(), 3);
  auto* pageCounts = Child<QComboBox>(form_, "LVNumPages");
  // One variant was passed to Execute, so there is one count to choose.
  ASSERT_EQ(pageCounts->count(), 1);
  EXPECT_EQ(pageCounts->currentText(), "4");
  // Eight photos over four pages: 8 / 4 = 2,00.
  EXPECT_EQ(Child<QLabel>(form_, "LImasPerpage")->text(),
            QString::fromUtf8("2,00 imágenes por página"));
  // The step from the page counts to the last page raises a message during the click, so its
  // answer is queued first.
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Click("btnok");
  EXPECT_EQ(Step(), 4);
  Click("JvXPButton6");
  EXPECT_EQ(Step(), 3);
  Click("btnok");
  Click("BFi");
  // Going back and forth between the steps leaves no trace here: the editor sees one rebind and
  // then the order.
  EXPECT_EQ(editor_.Calls, (std::vector<std::string>{"rebind", "order"}));
  EXPECT_FALSE(form_.isVisible());
  EXPECT_FALSE(form_.Wizard().Running());
}

TEST_F(FormAutoFillTest, TheTitleReachesTheWizardWhenItsEditingEnds) {
  Execute(8);
  auto* title = Child<QLineEdit>(form_, "ETitol");
  // setText does not emit editingFinished, so the wizard still has the empty title until the
  // signal is sent by hand.
  title->setText(QString::fromUtf8("Verano"));
  EXPECT_EQ(form_.Wizard().Choices().Title, "");
  emit title->editingFinished();
  EXPECT_EQ(form_.Wizard().Choices().Title, "Verano");
}

TEST_F(FormAutoFillTest, TheBackgroundStepsColoursReachTheWizard) {
  Execute(8);
  Click("JvXPButton1");
  auto* image = Child<QRadioButton>(form_, "CRB_CosIma");
  // Puts the choice on the image first, so that the colour button has something to switch.
  image->click();
  EXPECT_FALSE(Child<QRadioButton>(form_, "CRB_CosColor")->isChecked());
  // Picking a colour also moves the choice from image to colour, without a click on the radio
  // button.
  Child<TColorPickerButton>(form_, "CBcolorFons")->SetSelectionColor(0x0000FF);
  EXPECT_TRUE(Child<QRadioButton>(form_, "CRB_CosColor")->isChecked());
  EXPECT_TRUE(form_.Wizard().Choices().BackgroundIsColor);
  EXPECT_EQ(form_.Wizard().Choices().BackgroundColor, 0x0000FF);
  Child<TColorPickerButton>(form_, "CBColorMarc")->SetSelectionColor(0x00FF00);
  EXPECT_EQ(form_.Wizard().Choices().FrameColor, 0x00FF00);
}

TEST_F(FormAutoFillTest, TooFewPhotosAreToldAndTheWindowStaysOnThePhotos) {
  Execute(2);
  // Two photos are below the minimum of four, so BNext2 raises this message and the pager stays at
  // 2.
  dialogs_.AnswerMessage(QMessageBox::Ok);
  ToPageCounts();
  EXPECT_EQ(Step(), 2);
  ASSERT_FALSE(dialogs_.ShownMessages.empty());
  EXPECT_EQ(dialogs_.ShownMessages[0].Text,
            QString::fromUtf8("Debes seleccionar un mínimo de 4 y un máximo de 12 imágenes"));
  EXPECT_EQ(dialogs_.ShownMessages[0].Type, foundation::TMsgDlgType::mtInformation);
  EXPECT_EQ(Child<QComboBox>(form_, "LVNumPages")->count(), 0);
}

TEST_F(FormAutoFillTest, CancelHandsTheEmptiedAlbumBackToTheEditor) {
  Execute(8);
  ToPageCounts();
  // Each step has its own button back: from 3 to 2, then to 1, then to 0.
  Click("JvXPButton4");
  Click("JvXPButton3");
  Click("JvXPButton5");
  EXPECT_EQ(Step(), 0);
  Click("btncancel");
  // Cancelling ends in close, where a finished run ends in order.
  EXPECT_EQ(editor_.Calls, (std::vector<std::string>{"rebind", "close"}));
  EXPECT_FALSE(form_.isVisible());
}

}  // namespace
}  // namespace editor
