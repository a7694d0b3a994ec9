/*
 * Dresses the edited photo frame with a border or a shadow, copies either to other frames, and
 * checks the effects and the undo journal. The fixture lays out one edited frame, two frames that
 * copies may reach and three shapes that they must leave alone. Border and Shadow turn an effect
 * into a short text, so one comparison covers all its values as well as its absence. Calls go
 * through TFrameDressing, which works on the shape loaded in the model and reports to a recording
 * progress.
 */
#include "editor/properties/frame_dressing.h"

#include <gtest/gtest.h>

#include "../facade/facade_fakes.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/shadow.h"
#include "album/shapes/background.h"
#include "album/shapes/clipart_shape.h"
#include "frame_command_fixture.h"

namespace editor {
namespace {

// The border as "active colour width", or "none".
std::string Border(const album::TBitmapShape& frame) {
  const auto* marc = frame.FindEffect<album::TMarc>();
  if (!marc) return "none";
  return std::to_string(marc->GetActive()) + " " + std::to_string(marc->GetColor()) + " " +
         std::to_string(marc->GetWidth());
}

// The shadow as "enabled dx dy blur intensity colour", or "none".
std::string Shadow(const album::TBitmapShape& frame) {
  const auto* s = frame.FindEffect<album::TShadow>();
  if (!s) return "none";
  char text[96];
  // %g drops trailing zeros, so an intensity of 1 prints as "1" and 0.7 as "0.7"; the expected
  // texts rely on this.
  std::snprintf(text, sizeof text, "%d %g %g %g %g %u", s->Enabled() ? 1 : 0, s->DeltaX(),
                s->DeltaY(), s->Blur(), s->Intensity(), s->Color());
  return text;
}

class FrameDressingTest : public editortest::FrameCommandTest {
 protected:
  // The edited frame on page 0; others: a filled frame beside it and one on page 1, an empty
  // frame, a clipart and a background, none of which the copies may touch.
  FrameDressingTest()
      : edited(Photo()),
        neighbour(Photo()),
        elsewhere(Photo(1)),
        empty(Add()),
        clipart(Add<album::TClipartShape>()),
        background(Add<album::TBackGround>()) {
    clipart.SetFileName(Png("clip.png", 0xFF00FF00).string());
    background.SetFileName(Png("back.png", 0xFFFF0000).string());
    Edit(edited);
    // The green border of width 7 reads as "1 65280 7", a mark that shows whether a copy has
    // overwritten it. The edited frame gets none, which the test of copying a missing border
    // needs.
    for (album::TBitmapShape* shape : Untouched()) shape->SetMarc(1, 0x00FF00, 7);
    neighbour.SetMarc(1, 0x00FF00, 7);
    elsewhere.SetMarc(1, 0x00FF00, 7);
    // The setup has filled the journal and touched the pages. Both are reset so that undo counts
    // and Modified flags speak only for the call under test.
    Document().ClearUndo();
    for (int i = 0; i < Document().GetPageCount(); ++i) Document().GetPage(i)->SetModified(false);
  }

  std::vector<album::TBitmapShape*> Untouched() { return {&empty, &clipart, &background}; }

  // Members are initialised in the order declared here, which is also the order in which the
  // shapes are added. The progress stands before the dressing because the dressing is constructed
  // with it.
  album::TBitmapShape &edited, &neighbour, &elsewhere, &empty;
  album::TClipartShape& clipart;
  album::TBackGround& background;
  editortest::TRecordingProgress progress;
  TFrameDressing dressing{model, progress};
};

TEST_F(FrameDressingTest, TheBorderIsOneStep) {
  dressing.ApplyBorder(true, 0x0000FF, 4);
  EXPECT_EQ(Border(edited), "1 255 4");
  EXPECT_EQ(Document().GetUndoCaption(), "Fijar borde");
  EXPECT_TRUE(edited.Modified());
  // A single undo removes the border and leaves the journal empty, so adding the effect and
  // setting its values count as one step.
  Document().Undo();
  EXPECT_EQ(Border(edited), "none");
  EXPECT_EQ(Document().GetUndoCount(), 0);
}

TEST_F(FrameDressingTest, UntickingTheShadowKeepsItsValues) {
  dressing.ApplyShadow({true, 3, -2, 12, 35, 0x808080});
  // The intensity is stored as the given value divided by 50: 35 becomes 0.7, and 50 becomes 1 in
  // a later test.
  EXPECT_EQ(Shadow(edited), "1 3 -2 12 0.7 8421504");
  EXPECT_EQ(Document().GetUndoCaption(), "Fijar sombra");
  // With the first field false only the enabled flag changes. The zeros are ignored, so the
  // earlier values survive for when the shadow is ticked again.
  dressing.ApplyShadow({false, 0, 0, 0, 0, 0});
  EXPECT_EQ(Shadow(edited), "0 3 -2 12 0.7 8421504");
  dressing.ApplyShadow({true, 3, -2, 12, 35, 0x808080});
  EXPECT_EQ(Shadow(edited), "1 3 -2 12 0.7 8421504");
  Document().Undo();
  EXPECT_EQ(Shadow(edited), "0 3 -2 12 0.7 8421504");
}

TEST_F(FrameDressingTest, NoBorderCopiedToAllPagesIsAnInactiveWhiteOne) {
  // The edited frame has no border, so the others get an inactive one, white and of width 2, and
  // it stays without one itself.
  dressing.ApplyBorderToPages(true);
  EXPECT_EQ(Border(neighbour), "0 16777215 2");
  EXPECT_EQ(Border(elsewhere), "0 16777215 2");
  for (const album::TBitmapShape* untouched : Untouched())
    EXPECT_EQ(Border(*untouched), "1 65280 7") << untouched->ClassName();
  EXPECT_EQ(Border(edited), "none");
  EXPECT_EQ(Document().GetUndoCaption(), "Aplicar marco a todo");
  EXPECT_EQ(progress.Title, "Actualizando...");
  EXPECT_EQ(progress.Max, 2);
  EXPECT_EQ(progress.Position, 1);
  EXPECT_FALSE(progress.Shown);
  EXPECT_TRUE(Document().GetPage(1)->Modified());
  // One undo restores the frames on both pages, so the whole copy is a single step.
  Document().Undo();
  EXPECT_EQ(Border(neighbour), "1 65280 7");
  EXPECT_EQ(Border(elsewhere), "1 65280 7");
}

TEST_F(FrameDressingTest, TheBorderCopiedToThePageStaysOnIt) {
  dressing.ApplyBorder(true, 0x0000FF, 4);
  dressing.ApplyBorderToPages(false);
  EXPECT_EQ(Border(neighbour), "1 255 4");
  EXPECT_EQ(Border(elsewhere), "1 65280 7");
  // Page 1 must not even be marked as modified when the copy is limited to the current page.
  EXPECT_FALSE(Document().GetPage(1)->Modified());
  EXPECT_EQ(Document().GetUndoCaption(), "Aplicar marco a página");
}

TEST_F(FrameDressingTest, TheShadowCopiedOrTakenAway) {
  dressing.ApplyShadow({true, 5, 5, 20, 50, 0x102030});
  dressing.ApplyShadowToPages(true);
  EXPECT_EQ(Shadow(neighbour), "1 5 5 20 1 1056816");
  EXPECT_EQ(Shadow(elsewhere), "1 5 5 20 1 1056816");
  EXPECT_EQ(Shadow(empty), "none");
  EXPECT_EQ(Document().GetUndoCaption(), "Aplicar sombra a todo");
  // Takes the shadow off the edited frame directly. Copying then removes it from the neighbour,
  // unlike a missing border, which is copied as an inactive one.
  album::TEffectsManager::RemoveEffect<album::TShadow>(&edited);
  dressing.ApplyShadowToPages(false);
  EXPECT_EQ(Shadow(neighbour), "none");
  EXPECT_EQ(Shadow(elsewhere), "1 5 5 20 1 1056816");
  EXPECT_EQ(Document().GetUndoCaption(), "Aplicar sombra a página");
  Document().Undo();
  EXPECT_EQ(Shadow(neighbour), "1 5 5 20 1 1056816");
}

}  // namespace
}  // namespace editor
