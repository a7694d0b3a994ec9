/*
 * Works the frame's border, colour, background and calendar controls and checks what they leave in
 * the document. A test selects a shape with Edit, changes a control by name, then reads the
 * shape's effects, the pages or the undo list. The colour dialog is answered by the fixture's
 * chosen value, and an empty one counts as cancelling. Several tests read the controls back too,
 * because one control often changes the state of another.
 */
#include "editor/ui/properties/frame_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "album/calendar/calendar_shape.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/shapes/background.h"
#include "property_frame_ui_fixture.h"

namespace editor {
namespace {

using editortest::PropertyFrameUiTest;

TEST_F(PropertyFrameUiTest, MovingTheWidthTicksTheBorderWithTheLedsColour) {
  album::TBitmapShape& photo = Edit(Photo());
  ASSERT_FALSE(Control<QCheckBox>("CBMarcVisible")->isChecked());
  // The photo has no active border yet, so moving the slider has to create one, switch it on and
  // tick the box. No colour was picked, which is why white is expected.
  Control<QSlider>("edWidth")->setValue(5);
  EXPECT_TRUE(Control<QCheckBox>("CBMarcVisible")->isChecked());
  const auto* marc = photo.FindEffect<album::TMarc>();
  ASSERT_TRUE(marc);
  EXPECT_EQ(marc->GetActive(), 1);
  EXPECT_EQ(marc->GetWidth(), 5);
  EXPECT_EQ(marc->GetColor(), 0xFFFFFFu);
  EXPECT_EQ(Document().GetUndoCaption(), "Fijar borde");
}

TEST_F(PropertyFrameUiTest, AChosenBorderColourKeepsTheBoxAsItIs) {
  album::TBitmapShape& photo = Edit(Photo());
  chosen = 0x0000FF;
  Click("BColorBorde");
  EXPECT_FALSE(Control<QCheckBox>("CBMarcVisible")->isChecked());
  ASSERT_TRUE(photo.FindEffect<album::TMarc>());
  // Picking a colour creates the border effect but leaves it inactive, so the colour is stored
  // without a border appearing.
  EXPECT_EQ(photo.FindEffect<album::TMarc>()->GetActive(), 0);
  EXPECT_EQ(photo.FindEffect<album::TMarc>()->GetColor(), 0x0000FFu);
  chosen.reset();
  // The count is taken after the first choice, so that the cancelled dialog is judged alone.
  const int steps = Document().GetUndoCount();
  Click("BColorBorde");
  EXPECT_EQ(Document().GetUndoCount(), steps) << "a cancelled dialog changes nothing";
}

TEST_F(PropertyFrameUiTest, EverySaturationValuePassedIsOneStepAndResetOneMore) {
  album::TBitmapShape& photo = Edit(Photo());
  auto* slider = Control<QSlider>("edSat");
  // Each value set is its own undo step: 1, 2 and 3 store saturations 257, 259 and 261. The reset
  // adds a fourth step and stores 255.
  for (int value : {1, 2, 3}) slider->setValue(value);
  Click("JvXPButton13");
  EXPECT_EQ(slider->value(), 0);
  int sat = 0, cont = 0, brill = 0;
  album::TEffectsManager(&photo).GetSatContBrill(sat, cont, brill);
  EXPECT_EQ(sat, 255);
  // Undoing the reset brings back 261, and two more undos give 259 and 257. One step is then left,
  // the one that set the first value.
  for (int expected : {261, 259, 257}) {
    EXPECT_EQ(Document().GetUndoCaption(), "Efecto color");
    Document().Undo();
    album::TEffectsManager(&photo).GetSatContBrill(sat, cont, brill);
    EXPECT_EQ(sat, expected);
  }
  EXPECT_EQ(Document().GetUndoCaption(), "Efecto color") << "the first value's step";
}

TEST_F(PropertyFrameUiTest, TheColourRadiosShowAndSetTheColourMode) {
  Edit(Photo());
  Click("sepia");
  // Loading the shape again makes the radios show the mode stored in the photo, not merely the
  // state left by the click.
  frame->LoadShape(frame->GetShape());
  EXPECT_TRUE(Control<QRadioButton>("sepia")->isChecked());
  Click("blackAndWhite");
  frame->LoadShape(frame->GetShape());
  EXPECT_TRUE(Control<QRadioButton>("blackAndWhite")->isChecked());
  EXPECT_FALSE(Control<QRadioButton>("sepia")->isChecked());
}

TEST_F(PropertyFrameUiTest, TheBackgroundGoesToThePagesChosen) {
  albumtest::AddPages(Document(), {"EE", "EE", "EE"});
  Document().SetCurrentPageIndex(4);
  album::TBackGround& edited = *Document().GetPage(4)->GetBackground(0);
  edited.SetFileName(Png("sea.png", 0xFF0000FF).string());
  Edit(edited);
  ASSERT_EQ(frame->GetShape(), &edited);
  Click("RBPreviousPages");
  Click("RBOddSpreads");
  Click("BApplyFondo");
  std::vector<int> pages;
  for (int i = 0; i < Document().GetPageCount(); ++i)
    if (Document().GetPage(i)->GetBackground(0)->FileName() == edited.FileName())
      pages.push_back(i);
  // Page 4 is the edited one and already has the picture. Of the pages before it, 1 and 3 receive
  // it while 0 and 2 are passed over.
  EXPECT_EQ(pages, (std::vector<int>{1, 3, 4}));
  EXPECT_TRUE(mails.empty());
}

TEST_F(PropertyFrameUiTest, TheCalendarsDaysAndWeeks) {
  auto made = std::make_unique<album::TCalendarShape>();
  album::TCalendarShape& calendar = *made;
  Document().GetPage(1)->AddShape(std::move(made));
  calendar.SetYear(2023);
  calendar.SetMonth(2);
  auto other = std::make_unique<album::TCalendarShape>();
  album::TCalendarShape& second = *other;
  Document().GetPage(2)->AddShape(std::move(other));
  auto* day = Control<QSpinBox>("SECalendarDay");
  // The day is set to 31 before the calendar is selected, so that loading February 2023 has to
  // lower both the maximum and the value to 28.
  day->setValue(31);
  Edit(calendar);
  EXPECT_EQ(day->maximum(), 28);
  EXPECT_EQ(day->value(), 28);
  // isHidden reports whether the control itself was hidden, so the answer does not depend on its
  // parents being on screen.
  EXPECT_FALSE(Control("PEditCalendar")->isHidden());
  EXPECT_TRUE(Control("PEditBitmap")->isHidden());
  EXPECT_TRUE(Control("BcalendarReset")->isHidden());
  // Adding an event to the day swaps the buttons: the reset appears and both add buttons go.
  // Resetting the day swaps them back.
  Click("BCalendarAddEvent");
  EXPECT_FALSE(Control("BcalendarReset")->isHidden());
  EXPECT_TRUE(Control("BCalendarAddEvent")->isHidden());
  EXPECT_TRUE(Control("BCalendarAddHoliday")->isHidden());
  Click("BcalendarReset");
  EXPECT_FALSE(Control("BCalendarAddEvent")->isHidden());
  EXPECT_TRUE(Control("BcalendarReset")->isHidden());
  Click("CBShowSemanas");
  EXPECT_TRUE(calendar.GetShowWeeks());
  // The second calendar sits on another page and was never selected, yet it takes the week setting
  // too.
  EXPECT_TRUE(second.GetShowWeeks());
}

}  // namespace
}  // namespace editor
