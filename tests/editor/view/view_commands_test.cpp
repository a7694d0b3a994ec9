/*
 * Runs the view commands on a test album and reads the outcome from the document's zoom, current
 * page and guide settings. Execute takes the command, the document and the screen's dots per inch;
 * ApplyGuides and ApplyMovement write the settings straight to the document. No window is
 * involved.
 */
#include "editor/view/view_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "album/album_test_support.h"

namespace editor {
namespace {

class ViewCommandsTest : public albumtest::AlbumTest {};

TEST_F(ViewCommandsTest, PageWidthIsTheActualSizeOfOneHundredPercent) {
  albumtest::AddPages(Document(), {"DC", "EE"});
  TViewCommands::Execute(TViewCommand::ZoomIn, Document(), 96);
  TViewCommands::Execute(TViewCommand::ZoomIn, Document(), 96);
  // Zooming in multiplies by 1.1, so 100 becomes 110 and then 121. Zooming out divides by it,
  // giving 110 again; taking off 10 percent would give 108.9.
  EXPECT_NEAR(Document().ZoomPercent(), 121, 0.01);
  TViewCommands::Execute(TViewCommand::ZoomOut, Document(), 96);
  EXPECT_NEAR(Document().ZoomPercent(), 110, 0.01);
  // The mode is 2 after a zoom step, 1 for page width and 0 for the whole page.
  EXPECT_EQ(Document().ZoomMode(), 2);
  TViewCommands::Execute(TViewCommand::PageWidth, Document(), 96);
  EXPECT_EQ(TViewCommands::Caption(TViewCommand::PageWidth), "Ancho p\xC3\xA1gina");
  EXPECT_FLOAT_EQ(Document().ZoomPercent(), 100);
  EXPECT_EQ(Document().ZoomMode(), 1);
  TViewCommands::Execute(TViewCommand::WholePage, Document(), 96);
  EXPECT_EQ(Document().ZoomMode(), 0);
}

TEST_F(ViewCommandsTest, RealSizePutsAMillimetreOnAMillimetre) {
  TViewCommands::Execute(TViewCommand::RealSize, Document(), 96);
  // 96 dots per inch over 25.4 mm per inch is about 3.7795 pixels a millimetre, so 200 mm come to
  // 755.9, rounded to 756.
  EXPECT_NEAR(Document().Scale(), 3.78, 0.005);
  EXPECT_EQ(std::lround(200 * Document().Scale()), 756) << "a page of 200 mm";
}

TEST_F(ViewCommandsTest, NavigationWalksThePages) {
  albumtest::AddPages(Document(), {"DC", "EE", "EE", "EE"});
  struct Step {
    TViewCommand command;
    int page;
  };
  // Each step starts from the page the one before it left, so the order of the rows matters.
  const Step steps[] = {{TViewCommand::LastPage, 3},
                        {TViewCommand::PreviousPage, 2},
                        {TViewCommand::FirstPage, 0},
                        {TViewCommand::NextPage, 1},
                        {TViewCommand::PreviousPage, 0}};
  for (const Step& s : steps) {
    TViewCommands::Execute(s.command, Document(), 96);
    EXPECT_EQ(Document().GetCurrentPageIndex(), s.page) << TViewCommands::Caption(s.command);
  }
}

TEST_F(ViewCommandsTest, GuidesAndMovementSettings) {
  albumtest::AddPages(Document(), {"DC", "EE"});
  // None comes last, so its 0 has to replace the 3 set before it.
  const std::pair<TGuides, int> guides[] = {
      {TGuides::Grid, 2}, {TGuides::Pattern, 3}, {TGuides::None, 0}};
  for (const auto& [choice, method] : guides) {
    TViewCommands::ApplyGuides(Document(), choice);
    EXPECT_EQ(static_cast<int>(Document().HelperMethod()), method);
  }
  struct Marks {
    bool snap, step;
    float angle;
  };
  // The angle follows the step mark alone: 5 when it is set, 0 when not. The last row keeps
  // snapping on while the angle drops from 5 to 0.
  for (const Marks m : {Marks{false, true, 5}, Marks{true, true, 5}, Marks{true, false, 0}}) {
    TViewCommands::ApplyMovement(Document(), m.snap, m.step);
    EXPECT_EQ(Document().SnapToGrid(), m.snap);
    EXPECT_EQ(Document().StepAngle(), m.angle) << "whatever the snap mark";
  }
}

}  // namespace
}  // namespace editor
