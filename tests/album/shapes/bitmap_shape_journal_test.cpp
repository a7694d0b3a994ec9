// The photo frame's undo journal: every entry undone and redone through the document.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "album/document/undo_copy.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/mascara.h"
#include "album/effects/msk_forma.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/sepia.h"
#include "album/effects/shadow.h"
#include "album/effects/virtual_image.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/own_effect.h"
#include "photo_frame_test_support.h"
#include "platform/number_text.h"

namespace album {
namespace {

namespace fs = std::filesystem;

// Each test performs an action as one undo group, then undoes it, and often redoes it, through the
// document and compares the frame's state with what it was. State is compared either field by
// field or as text that covers the stored XML and the effects' parameters. Some tests call
// SetPropertyByName directly, which is how a single entry is replayed. Setup steps also write to
// the journal, so tests that inspect entries by index or count them clear it first.
class PhotoFrameJournal : public albumtest::PhotoFrameTest {
 protected:
  PhotoFrameJournal() { SaveMaskPictures(); }
  // A frame showing a picture wider than the frame, with an empty journal.
  TBitmapShape& Framed() {
    // The resource flag as stored, not derived from the file's folder.
    Document().SetTemplateVersion(2);
    TBitmapShape& frame = Frame();
    frame.SetFileName(Png("wide.png", 160, 60).string());
    Document().ClearUndo();
    return frame;
  }
  // One user action: one undo group.
  void Act(const std::function<void()>& action) {
    // All entries recorded between these two calls form one group, so a single Undo takes back the
    // whole action even when it records several entries.
    Document().BeginUndo("action");
    action();
    Document().EndUndo();
  }
  // Lists the property names in index order, from the undo side or the redo side of the journal.
  std::vector<std::string> Names(bool redo) const {
    std::vector<std::string> names;
    const int count = redo ? Document().GetRedoCount() : Document().GetUndoCount();
    for (int i = 0; i < count; ++i)
      names.push_back(
          (redo ? Document().GetRedoCommand(i) : Document().GetUndoCommand(i))->PropertyName);
    return names;
  }
};

// Everything the frame stores, its effects' parameters and mask files included.
std::string Snapshot(TBitmapShape& frame) {
  // The XML alone is not relied on for the effects: their class names, mask files and named
  // parameters are appended, so a lost parameter shows up as a text difference.
  pugi::xml_document xml;
  frame.SaveToXml(xml.append_child("Shape"));
  std::ostringstream out;
  xml.save(out);
  for (int i = 0; i < frame.GetEffectCount(); ++i) {
    engine::TdtpEffect* effect = frame.GetEffects(i);
    out << effect->ClassName() << ":";
    if (auto* mask = dynamic_cast<Tmascara*>(effect)) out << " file=" << mask->MaskFile();
    // Effects without a data object, or whose data is null, contribute only their class name and
    // any mask file.
    if (auto* withData = dynamic_cast<IEffectsData*>(effect); withData && withData->GetData())
      for (const std::string& name : withData->GetData()->Names())
        out << " " << name << "=" << withData->GetData()->GetProperty(name);
    out << "\n";
  }
  return out.str();
}

// Undo brings the state before the action back and redo the state after it, each replay
// recording exactly one inverse entry per entry it replays.
TEST_F(PhotoFrameJournal, EveryEntryIsUndoneAndRedone) {
  // Setup builds the state an action needs, such as the border that is to be deleted, and its
  // entries are cleared before the action runs.
  struct TCase {
    const char* Name;
    std::function<void(TBitmapShape&)> Setup;
    std::function<void(TBitmapShape&)> Action;
  };
  auto none = [](TBitmapShape&) {};
  auto withShadow = [](TBitmapShape& f) {
    auto shadow = std::make_unique<TShadow>();
    shadow->GetData()->SetDeltaX(2.5f);
    shadow->GetData()->SetBlur(4);
    shadow->GetData()->SetColor(0x123456);
    shadow->GetData()->SetIntensity(0.75f);
    // A new shadow is enabled, as a later test reads without setting it, so false proves that the
    // flag is restored from the entry and not left at its default.
    shadow->GetData()->SetEnabled(false);
    TEffectsManager::AddEffectToShape(f, std::move(shadow));
  };
  auto withVirtualImage = [](TBitmapShape& f) {
    auto image = std::make_unique<TVirtualImage>();
    image->SetDisabledPrint(true);
    TEffectsManager::AddEffectToShape(f, std::move(image));
  };
  const std::vector<TCase> cases = {
      {"zoom in", none, [](TBitmapShape& f) { f.ZoomIn(); }},
      {"pan", none, [](TBitmapShape& f) { f.PanContent(40, 0); }},
      {"set InitY", none, [](TBitmapShape& f) { f.SetInitY(0.25f); }},
      {"quarter turn", none, [](TBitmapShape& f) { f.RotateStep(1); }},
      {"turn cancelled", [](TBitmapShape& f) { f.RotateStep(1); },
       [](TBitmapShape& f) { f.RotateStep(0); }},
      {"flip", none, [](TBitmapShape& f) { f.SetFlipped(true); }},
      {"fit to photo", none, [](TBitmapShape& f) { f.FitToPhoto(20, 10, 5, 6, 1.5f); }},
      {"fixed params", none, [](TBitmapShape& f) { f.SetFixedParams(true); }},
      {"resource flag", none, [](TBitmapShape& f) { f.SetIsResource(true); }},
      {"border", none, [](TBitmapShape& f) { f.SetMarc(1, 0xFF, 3); }},
      {"border changed", [](TBitmapShape& f) { f.SetMarc(1, 0xFF, 3); },
       [](TBitmapShape& f) { f.SetMarc(1, 0xFF00, 5); }},
      {"alpha frame", none, [](TBitmapShape& f) { f.SetAlphaFrame(1, "/masks/frame.png"); }},
      {"alpha frame changed", [](TBitmapShape& f) { f.SetAlphaFrame(1, "frame.png"); },
       [](TBitmapShape& f) { f.SetAlphaFrame(1, "other.png"); }},
      {"alpha mask", none, [](TBitmapShape& f) { f.SetAlphaMask(1, "mask@1.png"); }},
      {"double mask", none, [](TBitmapShape& f) { f.SetAlphaDoubleMask(1, "two.png"); }},
      {"colour correction", none, [](TBitmapShape& f) { f.SetSatContBrill(10, -20, 30); }},
      {"effect added", none,
       [](TBitmapShape& f) { TEffectsManager::AddEffectToShape(f, std::make_unique<TSepia>()); }},
      {"shadow deleted", withShadow,
       [](TBitmapShape& f) { TEffectsManager::RemoveEffect<TShadow>(&f); }},
      {"border deleted", [](TBitmapShape& f) { f.SetMarc(1, 0xFF, 3); },
       [](TBitmapShape& f) { TEffectsManager::RemoveEffect<TMarc>(&f); }},
      {"alpha frame deleted", [](TBitmapShape& f) { f.SetAlphaFrame(1, "frame.png"); },
       [](TBitmapShape& f) { TEffectsManager::RemoveEffect<TAlphaFrame>(&f); }},
      {"shape mask deleted", [](TBitmapShape& f) { f.AddMskForma("/masks/heart.png"); },
       [](TBitmapShape& f) { TEffectsManager::RemoveEffect<TMskForma>(&f); }},
      {"virtual image deleted", withVirtualImage,
       [](TBitmapShape& f) { TEffectsManager::RemoveEffect<TVirtualImage>(&f); }},
      {"all effects removed",
       [](TBitmapShape& f) {
         f.SetMarc(1, 0xFF, 3);
         f.SetSatContBrill(10, 20, 30);
         f.RotateStep(1);
         f.SetZoomPercent(2);
       },
       [](TBitmapShape& f) { f.RemoveAllEffects(true); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clearing the page keeps the frames of earlier cases out of this one.
    Document().GetPage(0)->Clear();
    TBitmapShape& frame = Framed();
    c.Setup(frame);
    Document().ClearUndo();
    const std::string before = Snapshot(frame);
    Act([&] { c.Action(frame); });
    const std::string after = Snapshot(frame);
    // An action that changes nothing would make the undo and redo comparisons pass without testing
    // anything.
    ASSERT_NE(before, after);
    const std::vector<std::string> recorded = Names(false);
    ASSERT_FALSE(recorded.empty());

    Document().Undo();
    EXPECT_EQ(Snapshot(frame), before);
    EXPECT_EQ(Document().GetUndoCount(), 0);
    // An added effect whose entry follows its own setter's is gone when its entry replays.
    const std::vector<std::string> inverse = Names(true);
    EXPECT_FALSE(inverse.empty());
    EXPECT_LE(inverse.size(), recorded.size());

    Document().Redo();
    EXPECT_EQ(Snapshot(frame), after);
    // Here the counts must match exactly: for example, two inverse entries replayed by Redo must
    // leave two entries on the undo side.
    EXPECT_EQ(Document().GetUndoCount(), static_cast<int>(inverse.size()))
        << "one inverse entry per replayed entry";
  }
}

// The frame's effects and their mask files, one a line.
std::string EffectLines(const TBitmapShape& frame) {
  std::string lines;
  for (int i = 0; i < frame.GetEffectCount(); ++i) {
    engine::TdtpEffect* effect = frame.GetEffects(i);
    lines += effect->ClassName();
    // Only the file name of a mask is compared, without its folder, so a mask restored into
    // another folder still counts as the same decoration. Snapshot compares the whole path.
    if (const auto* mask = dynamic_cast<const Tmascara*>(effect))
      lines += " " + fs::path(mask->MaskFile()).filename().string();
    if (auto* withData = dynamic_cast<IEffectsData*>(effect); withData && withData->GetData())
      for (const std::string& name : withData->GetData()->Names())
        lines += " " + name + "=" + withData->GetData()->GetProperty(name);
    lines += "\n";
  }
  return lines;
}

// Deleting a decorated photo in the editor and undoing it gives back the photo with its
// border, shadow, alpha frame, alpha mask and shape mask.
TEST_F(PhotoFrameJournal, AnUndoneDeletionBringsBackTheDecorations) {
  Document().SetUseCopyPasteManager(false);
  TBitmapShape& frame = Framed();
  frame.SetMarc(1, 0xFF, 3);
  TISharedUtility::AddShadow(frame);
  frame.SetAlphaFrame(1, "frame.png");
  frame.SetAlphaMask(1, "mask.png");
  frame.AddMskForma("/masks/heart.png");
  Document().ClearUndo();
  const std::string before = EffectLines(frame);
  TPage& page = *Document().GetPage(0);
  // The frame reference is not used after this line, since undo brings the photo back as a shape
  // of its own.
  Act([&] { page.DeleteShape(page.IndexOfShape(&frame)); });
  Document().Undo();
  // The restored photo is looked up as the page's last shape, and the cast checks that it is a
  // photo frame again.
  const auto* restored = dynamic_cast<TBitmapShape*>(page.GetShapes(page.GetShapeCount() - 1));
  ASSERT_NE(restored, nullptr);
  EXPECT_FALSE(restored->GetEmpty());
  EXPECT_EQ(EffectLines(*restored), before);
}

TEST_F(PhotoFrameJournal, ZoomingInIsUndoneWithThePanAndTheHistory) {
  TBitmapShape& frame = Framed();
  frame.RotateStep(1);
  // The pan values differ from each other and from zero, so an undo that swapped or reset them
  // would be noticed.
  frame.SetCropOrigin(0.2f, 0.1f);
  Document().ClearUndo();
  // The undo must restore the zoom without disturbing the pan or the turn made before it.
  Act([&] { frame.ZoomIn(); });
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.1f);
  Document().Undo();
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.0f);
  EXPECT_FLOAT_EQ(frame.InitX(), 0.2f);
  EXPECT_FLOAT_EQ(frame.InitY(), 0.1f);
  EXPECT_EQ(frame.RotateHistoricText(), "1@");
  Document().Redo();
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.1f);
}

TEST_F(PhotoFrameJournal, TwoTurnsUndoneOnceLeaveOneStep) {
  TBitmapShape& frame = Framed();
  Act([&] { frame.RotateStep(1); });
  Act([&] { frame.RotateStep(1); });
  ASSERT_EQ(frame.RotateHistoricText(), "1@1@");
  // The value is the history before the second turn, not the step itself. Undo writes "1@" back as
  // it stands instead of working out the opposite of a turn.
  EXPECT_EQ(Document().GetUndoCommand(Document().GetUndoCount() - 1)->Value, "1@")
      << "the entry holds the whole history";
  Document().Undo();
  EXPECT_EQ(frame.RotateHistoricText(), "1@");
}

// Every parameter gets its own value, so fields read back in the wrong order would fail. The
// shadow is added outside Act, so the single Undo reaches only the deletion's group.
TEST_F(PhotoFrameJournal, ADeletedShadowComesBackWithItsParameters) {
  TBitmapShape& frame = Framed();
  auto shadow = std::make_unique<TShadow>();
  shadow->GetData()->SetDeltaX(1.5f);
  shadow->GetData()->SetDeltaY(-2);
  shadow->GetData()->SetBlur(3.25f);
  shadow->GetData()->SetColor(0x00A0B0C0);
  shadow->GetData()->SetIntensity(0.5f);
  TEffectsManager::AddEffectToShape(frame, std::move(shadow));
  Act([&] { TEffectsManager::RemoveEffect<TShadow>(&frame); });
  // The shadow must really be gone here, or the checks after Undo would pass on the old object.
  ASSERT_EQ(OwnEffect<TShadow>(frame), nullptr);
  Document().Undo();
  ASSERT_NE(OwnEffect<TShadow>(frame), nullptr);
  const TShadowData& data = *OwnEffect<TShadow>(frame)->GetData();
  EXPECT_FLOAT_EQ(data.DeltaX(), 1.5f);
  EXPECT_FLOAT_EQ(data.DeltaY(), -2);
  EXPECT_FLOAT_EQ(data.Blur(), 3.25f);
  EXPECT_EQ(data.Color(), 0x00A0B0C0u);
  EXPECT_FLOAT_EQ(data.Intensity(), 0.5f);
  EXPECT_TRUE(data.Enabled());
}

TEST_F(PhotoFrameJournal, ADeletedColourCorrectionComesBackWithItsDefaults) {
  TBitmapShape& frame = Framed();
  frame.SetSatContBrill(10, 20, 30);
  Document().ClearUndo();
  Act([&] { TEffectsManager::RemoveEffect<TSatBrillCont>(&frame); });
  EXPECT_EQ(Document().GetUndoCommand(0)->PropertyName, "EffectDel:effectname");
  // The entry holds just the class name and no parameters, so undo can only create a fresh
  // correction. That differs from the shadow, whose deletion carries its parameters.
  EXPECT_EQ(Document().GetUndoCommand(0)->Value, "TSatBrillCont");
  Document().Undo();
  const TSatBrillCont* correction = OwnEffect<TSatBrillCont>(frame);
  ASSERT_NE(correction, nullptr);
  EXPECT_TRUE(correction->Data().Equals(*correction->GetDefaultData()));
  // The defaults must differ from the saturation of 10 set above, or equality with them would
  // prove little.
  EXPECT_NE(correction->Data().Sat(), 10);
}

// The file name sits in the entry's first field: "@" and "%" in it survive the replay.
TEST_F(PhotoFrameJournal, AReplacedPictureComesBackFromItsUndoCopy) {
  // The second name has a literal "%40", the percent code for "@". A replay that decoded the name
  // without it having been encoded would return "100@.png".
  for (const std::string name : {"a.png", "me@home 100%40.png"}) {
    SCOPED_TRACE(name);
    Document().GetPage(0)->Clear();
    TBitmapShape& frame = Frame();
    const fs::path old = Png(name, 80, 60);
    frame.SetFileName(old.string());
    Document().ClearUndo();
    Act([&] { frame.SetFileName(Png("b.png", 30, 30).string()); });
    // Replacing the picture removes the old file from disk, so undo has to bring the file back as
    // well as the name. The 80 pixel width read afterwards shows that the picture was loaded
    // again.
    EXPECT_FALSE(fs::exists(old)) << "the working copy went with its last user";
    Document().Undo();
    EXPECT_EQ(fs::path(frame.FileName()).filename(), name);
    EXPECT_EQ(fs::path(frame.FileName()).parent_path(), Images());
    EXPECT_EQ(frame.PictureWidth(), 80);
    EXPECT_FALSE(frame.GetEmpty());
    Document().Redo();
    EXPECT_EQ(fs::path(frame.FileName()).filename(), "b.png");
    EXPECT_EQ(frame.PictureWidth(), 30);
  }
}

TEST_F(PhotoFrameJournal, WithoutItsUndoCopyTheFrameIsLeftWithoutAPicture) {
  TBitmapShape& frame = Frame();
  const fs::path old = Png("a.png", 80, 60);
  frame.SetFileName(old.string());
  Document().ClearUndo();
  Act([&] { frame.SetFileName(Png("b.png", 30, 30).string()); });
  // With the copy gone, both the working file and its backup are missing. Undo then leaves an
  // empty file name and a null photo and does not throw.
  fs::remove(UndoCopyPath(old.string(), Document().WorkFolder()));
  Document().Undo();
  EXPECT_EQ(frame.FileName(), "");
  EXPECT_EQ(frame.Photo(), nullptr);
}

TEST_F(PhotoFrameJournal, AClearedFrameGetsItsPictureBack) {
  TBitmapShape& frame = Framed();
  const std::string file = frame.FileName();
  Act([&] { frame.ClearContent(); });
  ASSERT_TRUE(frame.GetEmpty());
  Document().Undo();
  EXPECT_FALSE(frame.GetEmpty());
  // The full path must match, not just the name, so the picture returns to the place it was
  // cleared from.
  EXPECT_EQ(frame.FileName(), file);
  Document().Redo();
  EXPECT_TRUE(frame.GetEmpty());
}

TEST_F(PhotoFrameJournal, ReplaysFollowTheFailureRules) {
  TBitmapShape& frame = Framed();
  // A value short of parameters: what came before the missing one stays applied.
  EXPECT_THROW(frame.SetPropertyByName("Crop:angle@inix@iniy@zoom@flip@flop", "0@0.5"),
               platform::EConvertError);
  EXPECT_FLOAT_EQ(frame.InitX(), 0.5f);
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.0f);
  // Replaying a deletion has to create the effect again, so an unknown class name is an error.
  // Replaying an addition removes the effect, and one that is already absent is passed over.
  EXPECT_THROW(frame.SetPropertyByName("EffectDel:effectname", "TNoSuchEffect"), std::exception);
  const int effects = frame.GetEffectCount();
  frame.SetPropertyByName("EffectAdd:effectname", "TMarc");
  EXPECT_EQ(frame.GetEffectCount(), effects) << "an added effect that is gone already";
  // Names are compared without regard to case.
  frame.SetPropertyByName("rotatehistoric:state", "3@2@");
  EXPECT_EQ(frame.RotateHistoricText(), "3@2@");
}

// Applying a replay records nothing beyond its one inverse entry, even through setters that
// record entries of their own.
TEST_F(PhotoFrameJournal, AReplayRecordsOneInverseEntry) {
  TBitmapShape& frame = Framed();
  const std::string before = "0@30@40@" + platform::FloatToText(frame.DocLeft()) + "@" +
                             platform::FloatToText(frame.DocTop()) + "@1";
  // The fields are lock, height, width, left, top and zoom, so this locks the frame at 24 mm wide
  // and 12 mm high with zoom 2. The single inverse entry holds the state before the call, with 0
  // for the unlocked frame.
  frame.SetPropertyByName("AjustarAlafoto", "-1@12@24@30@40@2");
  EXPECT_FLOAT_EQ(frame.DocWidth(), 24);
  EXPECT_FLOAT_EQ(frame.Zoom(), 2);
  EXPECT_TRUE(frame.GetFixedParams());
  ASSERT_EQ(Document().GetUndoCount(), 1);
  EXPECT_EQ(Document().GetUndoCommand(0)->PropertyName, "AjustarAlafoto");
  EXPECT_EQ(Document().GetUndoCommand(0)->Value, before);
}

}  // namespace
}  // namespace album
