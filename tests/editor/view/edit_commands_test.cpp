/*
 * Runs undo and redo through TEditCommands on a document with one photo and records what its three
 * callbacks report: captions, hourglass switches and the shape to load. AddTextStep makes a named
 * undo step by changing the photo's alpha, so a test can tell from the alpha which step is in
 * force and from the captions which name is offered.
 */
#include "editor/view/edit_commands.h"

#include <gtest/gtest.h>

#include "../properties/frame_command_fixture.h"
#include "editor/properties/undo_group_scope.h"

namespace editor {
namespace {

class EditCommandsTest : public editortest::FrameCommandTest {
 protected:
  EditCommandsTest() : frame(Photo()) {
    // Adding the photo may not count as a step, since the tests expect an empty history to start
    // from.
    Document().ClearUndo();
    commands.SetDocument(&Document());
    commands.OnCaptions = [this](const TUndoCaptions& c) { shown.push_back(c); };
    commands.OnHourglass = [this](bool on) { cursor += on ? "H" : "N"; };
    commands.OnLoadShape = [this](engine::TdtpShape* shape) { loaded.push_back(shape); };
  }
  // A step named as adding a text box is.
  void AddTextStep(int alpha) {
    // The scope must stay alive across the change it names; it closes the step when the method
    // returns.
    TUndoGroupScope group(frame, "Añadir texto");
    frame.SetMasterAlpha(alpha);
  }

  album::TBitmapShape& frame;
  TEditCommands commands;
  std::vector<TUndoCaptions> shown;
  std::string cursor;
  std::vector<engine::TdtpShape*> loaded;
};

TEST_F(EditCommandsTest, ANewAlbumOffersNeither) {
  const TUndoCaptions expected{false, "", "Deshacer", false, "", "Rehacer"};
  EXPECT_EQ(commands.Captions(), expected);
  commands.SetDocument(nullptr);
  EXPECT_EQ(commands.Captions(), expected);
}

TEST_F(EditCommandsTest, TheButtonsNameTheirSteps) {
  AddTextStep(100);
  const TUndoCaptions c = commands.Captions();
  EXPECT_TRUE(c.UndoEnabled);
  EXPECT_EQ(c.UndoHint, "Deshacer acción \"Añadir texto\"");
  EXPECT_EQ(c.UndoMenu, "Deshacer (Añadir texto)");
  EXPECT_FALSE(c.RedoEnabled);
}

TEST_F(EditCommandsTest, AnUndoneStepKeepsItsNameForRedo) {
  AddTextStep(100);
  AddTextStep(50);
  commands.Undo();
  EXPECT_EQ(frame.MasterAlpha(), 100);
  // One undo reports the captions once. The alpha goes 100, 50, back to 100, and the redo below
  // brings 50 again.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].RedoHint, "Rehacer acción \"Añadir texto\"");
  EXPECT_EQ(shown[0].RedoMenu, "Rehacer (Añadir texto)");
  EXPECT_TRUE(shown[0].UndoEnabled);
  EXPECT_EQ(cursor, "HN");
  // With no shape selected the callback still runs, once, and is given null.
  EXPECT_EQ(loaded, std::vector<engine::TdtpShape*>{nullptr});
  commands.Redo();
  EXPECT_EQ(frame.MasterAlpha(), 50);
  EXPECT_EQ(Document().GetUndoCaption(), "Añadir texto");
  EXPECT_FALSE(shown.back().RedoEnabled);
}

TEST_F(EditCommandsTest, TheFirstSelectedShapeIsLoadedAfterwards) {
  AddTextStep(100);
  // SelectShape takes an index, so the photo is looked up on its page first.
  album::TPage& page = *Document().GetPage(0);
  for (int i = 0; i < page.GetShapeCount(); ++i)
    if (page.GetShapes(i) == &frame) Document().SelectShape(i, false);
  ASSERT_EQ(Document().GetSelectedCount(), 1);
  commands.Undo();
  EXPECT_EQ(loaded, std::vector<engine::TdtpShape*>{&frame});
}

TEST_F(EditCommandsTest, NothingWhileAnotherCommandHoldsTheDocument) {
  AddTextStep(100);
  // While the document is busy both commands return without effect: no alpha change, no captions
  // and no cursor switch.
  Document().BeginBusy(engine::crHourGlass);
  commands.Undo();
  commands.Redo();
  Document().EndBusy();
  EXPECT_EQ(frame.MasterAlpha(), 100);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(cursor, "");
}

TEST_F(EditCommandsTest, WithoutADocumentTheUserIsTold) {
  commands.SetDocument(nullptr);
  for (auto command : {&TEditCommands::Undo, &TEditCommands::Redo}) {
    try {
      (commands.*command)();
      // Reached when the command returns normally, which would otherwise let the test pass without
      // an exception.
      ADD_FAILURE() << "no error";
    } catch (const EEditCommand& e) {
      EXPECT_STREQ(e.what(), "Fdocument not set");
    }
  }
}

}  // namespace
}  // namespace editor
