#include "sources/drag/do_bitmap_shape.h"

#include <gtest/gtest.h>

#include "album/effects/shadow.h"
#include "album/shapes/background.h"
#include "drop_fixture.h"

namespace sources {
namespace {

constexpr uint16_t kPhotosAndNewFrames = 2 | 4 | 8;

// What the page under the drop point holds before the drop.
enum class TUnder { Nothing, FullFrame, EmptyFrame };

struct TPhotoDrop {
  const char* Name;
  uint16_t Mask;
  TUnder Under;
  int ZoneAnswer;  // the chooser's answer on a page of several zones
  bool Spread;
  // What the drop leaves: the photo in the frame under the point, in the first background, in a
  // new frame, or nowhere.
  enum { InFrame, InBackground, InNewFrame, Nowhere } Lands;
};

const TPhotoDrop kPhotoDrops[] = {
    {"on a frame with a photo it replaces the photo", kEditorMask, TUnder::FullFrame, 0, false,
     TPhotoDrop::InFrame},
    {"on an empty frame it fills the frame", kEditorMask, TUnder::EmptyFrame, 0, false,
     TPhotoDrop::InFrame},
    {"on free space it becomes the first background", kEditorMask, TUnder::Nothing, 0, false,
     TPhotoDrop::InBackground},
    {"on free space with new frames allowed it makes a frame", kPhotosAndNewFrames, TUnder::Nothing,
     0, false, TPhotoDrop::InNewFrame},
    {"on a frame with a photo, new frames allowed, it replaces the photo", kPhotosAndNewFrames,
     TUnder::FullFrame, 0, false, TPhotoDrop::InFrame},
    {"on an empty frame, new frames allowed, it fills the frame", kPhotosAndNewFrames,
     TUnder::EmptyFrame, 0, false, TPhotoDrop::InFrame},
    {"on a spread the chooser's -2 makes a frame", kEditorMask, TUnder::Nothing, -2, true,
     TPhotoDrop::InNewFrame},
    {"on a spread the chooser's -1 places nothing", kEditorMask, TUnder::Nothing, -1, true,
     TPhotoDrop::Nowhere},
    {"on a spread the chooser's zone gets the photo", kEditorMask, TUnder::Nothing, 0, true,
     TPhotoDrop::InBackground},
};

class PhotoDrop : public DropFixture {
 protected:
  // The page's frames that are neither a background nor the one given.
  std::vector<album::TBitmapShape*> OtherFrames(const album::TBitmapShape* except) {
    std::vector<album::TBitmapShape*> frames;
    for (int i = 0; i < Page().GetShapeCount(); ++i) {
      auto* frame = dynamic_cast<album::TBitmapShape*>(Page().GetShapes(i));
      if (frame && frame != except && !Page().IndexOfBackground(frame)) frames.push_back(frame);
    }
    return frames;
  }
};

TEST_F(PhotoDrop, LandsWhereTheMaskAndThePageSay) {
  for (const TPhotoDrop& c : kPhotoDrops) {
    SCOPED_TRACE(c.Name);
    document_.SetCurrentPage(c.Spread ? 1 : 0);
    Page().ClearShapes();
    document_.SetAcceptedDropKinds(c.Mask);
    album::TBitmapShape* under = nullptr;
    if (c.Under != TUnder::Nothing)
      under = &Frame(200, c.Under == TUnder::FullFrame ? "viejo.jpg" : "");
    const std::string backgroundBefore = Page().GetBackground(0)->FileName();
    auto viewer = Viewer<TDOBitmapShape>(Picture("nueva.jpg", 400, 300));
    std::vector<std::string> asked;
    viewer->SetZoneChooser([&](album::TDocument*, const std::string& file) {
      asked.push_back(NameOf(file));
      return c.ZoneAnswer;
    });
    Drop(*viewer, 250, 50);

    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(viewer->Used()) << "every drop marks the thumbnail used";
    EXPECT_EQ(asked.size(), c.Spread && c.Under == TUnder::Nothing ? 1u : 0u);
    const std::string placed = NameOf(viewer->WorkingName());
    album::TBitmapShape* holder = nullptr;
    switch (c.Lands) {
      case TPhotoDrop::InFrame:
        holder = under;
        EXPECT_EQ(viewer->TargetShape(), under);
        EXPECT_EQ(viewer->FillEmpty(), c.Under == TUnder::EmptyFrame);
        EXPECT_TRUE(OtherFrames(under).empty());
        EXPECT_FALSE(under->GetIsResource());
        break;
      case TPhotoDrop::InBackground:
        holder = Page().GetBackground(0);
        EXPECT_TRUE(OtherFrames(nullptr).empty());
        break;
      case TPhotoDrop::InNewFrame: {
        const auto frames = OtherFrames(nullptr);
        ASSERT_EQ(frames.size(), 1u);
        holder = frames[0];
        EXPECT_NEAR(holder->DocLeft(), 250, 0.5f);
        EXPECT_NEAR(holder->DocTop(), 50, 0.5f);
        EXPECT_FLOAT_EQ(holder->DocWidth(), Page().DocWidth() / 5);
        EXPECT_FLOAT_EQ(holder->DocHeight(), Page().DocHeight() / 5);
        EXPECT_FLOAT_EQ(holder->SrcWidth(), 400);
        EXPECT_TRUE(holder->Selected());
        break;
      }
      case TPhotoDrop::Nowhere:
        EXPECT_TRUE(OtherFrames(nullptr).empty());
        EXPECT_EQ(Page().GetBackground(0)->FileName(), backgroundBefore);
        continue;
    }
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(NameOf(holder->FileName()), placed);
    EXPECT_EQ(NameOf(holder->FileNameSrc()), placed);
    EXPECT_FLOAT_EQ(holder->SrcHeight(), 300);
    EXPECT_EQ(document_.GetUndoCaption(), "Arrastrar objeto");
  }
}

// A dropped photo carries a shadow that is switched off, added outside the undo journal; a
// shadow the frame already had stays as it was, the only one.
TEST_F(PhotoDrop, AFrameGetsADisabledShadowOnlyWhenItHasNone) {
  for (const bool hadShadow : {false, true}) {
    SCOPED_TRACE(hadShadow);
    Page().ClearShapes();
    album::TBitmapShape& frame = Frame(200, "viejo.jpg");
    album::TShadow* own = nullptr;
    if (hadShadow) {
      auto shadow = std::make_unique<album::TShadow>();
      own = shadow.get();
      frame.AddEffect(std::move(shadow));
    }
    frame.SetBypassUndo(false);
    auto viewer = Viewer<TDOBitmapShape>(Picture("nueva.jpg"));
    Drop(*viewer, 250, 50);
    int shadows = 0;
    for (int i = 0; i < frame.GetEffectCount(); ++i)
      if (auto* shadow = dynamic_cast<album::TShadow*>(frame.GetEffects(i))) {
        ++shadows;
        EXPECT_EQ(shadow->Enabled(), hadShadow);
        if (hadShadow) {
          EXPECT_EQ(shadow, own);
        }
      }
    EXPECT_EQ(shadows, 1);
    EXPECT_FALSE(frame.BypassUndo()) << "the frame journals its changes again";
    // Undoing the drop takes the photo back; the shadow, never journalled, stays.
    const std::string dropped = frame.FileName();
    document_.Undo();
    EXPECT_NE(frame.FileName(), dropped);
    EXPECT_NE(frame.FindEffectByName(album::TShadow::kClassName), nullptr);
  }
}

TEST_F(PhotoDrop, IsAcceptedByThePhotoBitAlone) {
  const auto viewer = Viewer<TDOBitmapShape>(Picture("nueva.jpg"));
  EXPECT_TRUE(viewer->AcceptsKinds(4, Page()));
  EXPECT_FALSE(viewer->AcceptsKinds(kEditorMask & ~4, Page()));
  EXPECT_TRUE(viewer->PhotoFlag());
  EXPECT_TRUE(viewer->UseBadge());
  EXPECT_FALSE(viewer->Visible());
  EXPECT_EQ(viewer->Width(), 110);
  EXPECT_EQ(viewer->Height(), 80);
}

// An import error is told and the drop goes on: the thumbnail counts as used, the frame under
// the point keeps its photo and no new frame is made for the photo that did not come.
TEST_F(PhotoDrop, AMissingFileIsShownAndTheDropGoesOn) {
  for (const float x : {250.0f, 450.0f}) {
    SCOPED_TRACE(x);
    shown_.clear();
    Page().ClearShapes();
    document_.SetAcceptedDropKinds(kPhotosAndNewFrames);
    album::TBitmapShape& frame = Frame(200, "viejo.jpg");
    const std::string photo = frame.FileName();
    auto viewer = Viewer<TDOBitmapShape>(dir_ / "fotos" / "perdida.jpg");
    Drop(*viewer, x, 50);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("perdida.jpg"), std::string::npos) << shown_[0];
    EXPECT_TRUE(viewer->Used());
    EXPECT_EQ(frame.FileName(), photo);
    EXPECT_EQ(OtherFrames(&frame).size(), 0u);
  }
}

}  // namespace
}  // namespace sources
