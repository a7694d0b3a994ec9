/*
 * Drops several kinds of drag object on a page and checks the mark each leaves: a clipart adds a
 * shape, masks and frame effects change the photo frame under the point, and a background fills a
 * zone. The first three tests need no drop and cover the kinds' mask bits, their class names and
 * the size rule for cliparts. The others write a picture, give it to a viewer, drop it and then
 * read the page back. WorkingName gives the name of the imported copy, which is how a shape's
 * picture is matched to the viewer that brought it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/msk_forma.h"
#include "album/effects/shadow.h"
#include "album/shapes/background.h"
#include "album/shapes/clipart_shape.h"
#include "drop_fixture.h"
#include "sources/drag/do_clipart_shape.h"
#include "sources/drag/do_fondo.h"
#include "sources/drag/do_formas_shape.h"
#include "sources/drag/do_fx_frame.h"
#include "sources/drag/do_fx_mascara.h"
#include "sources/drag/do_page_template.h"
#include "sources/drag/drag_object_classes.h"
#include "sources/drag/long_side_size.h"

namespace sources {
namespace {

namespace fs = std::filesystem;
using TKind = album::IDragItem::TKind;

class DropKinds : public DropFixture {
 protected:
  // Returns null when the page has no clipart. With several it records a failure and returns the
  // last one; EXPECT is used because the ASSERT macros cannot stand in a function that returns a
  // value.
  album::TClipartShape* OnlyClipart() {
    album::TClipartShape* found = nullptr;
    for (int i = 0; i < Page().GetShapeCount(); ++i)
      if (auto* clipart = dynamic_cast<album::TClipartShape*>(Page().GetShapes(i))) {
        EXPECT_EQ(found, nullptr) << "one clipart only";
        found = clipart;
      }
    return found;
  }
  bool InWorkFolder(const std::string& name) const {
    return fs::exists(document_.GetImaSrcDir() / name);
  }
};

// Each kind answers its own bit of the mask and nothing else; the kinds that decorate show no
// use badge.
TEST_F(DropKinds, EachKindAnswersItsOwnBit) {
  struct TCase {
    std::unique_ptr<TDragObject2> Viewer;
    TKind Kind;
    int Bit;
    bool Badge;
  };
  // The frame effect and the mask share bit 9, so the mask alone cannot tell them apart; Kind
  // does. The fixture's kEditorMask, 1942, has bits 1, 7, 8, 9 and 10 among those set, which
  // covers every kind in this table.
  TCase cases[] = {
      {std::make_unique<TDOClipartShape>(TViewerOptions{}), TKind::Clipart, 1, false},
      {std::make_unique<TDOFormasShape>(TViewerOptions{}), TKind::Forma, 10, false},
      {std::make_unique<TDOFondo>(TViewerOptions{}), TKind::Background, 7, true},
      {std::make_unique<TDOFXFrame>(TViewerOptions{}), TKind::FrameEffect, 9, false},
      {std::make_unique<TDOFXMascara>(TViewerOptions{}), TKind::MaskEffect, 9, false},
      {std::make_unique<TDOPageTemplate>(TViewerOptions{}), TKind::PageTemplate, 8, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Bit);
    EXPECT_EQ(c.Viewer->Kind(), c.Kind);
    EXPECT_EQ(c.Viewer->UseBadge(), c.Badge);
    EXPECT_FALSE(c.Viewer->Visible());
    // Tries each single-bit mask of a uint16_t in turn. For the background only 1 << 7 = 128 may
    // be accepted, so a kind that also answered a neighbour's bit would fail here.
    for (int bit = 0; bit < 16; ++bit)
      EXPECT_EQ(c.Viewer->AcceptsKinds(static_cast<uint16_t>(1u << bit), Page()), bit == c.Bit)
          << bit;
  }
}

TEST_F(DropKinds, TheFacadesClassNamesMakeTheirKinds) {
  const std::pair<const char*, TKind> names[] = {
      {"TDOBitmapShape", TKind::Photo},         {"TDOClipartShape", TKind::Clipart},
      {"TDOFormasShape", TKind::Forma},         {"TDOFondo", TKind::Background},
      {"TDOFXFrame", TKind::FrameEffect},       {"TDOFXMascara", TKind::MaskEffect},
      {"TDOPageTemplate", TKind::PageTemplate},
  };
  for (const auto& [name, kind] : names) {
    const TViewerClass make = DragObjectClassByName(name);
    // An unknown name gives an empty maker, and calling that would throw, so the test stops before
    // the call.
    ASSERT_TRUE(make) << name;
    const auto viewer = make(TViewerOptions{});
    auto* item = dynamic_cast<TDragObject2*>(viewer.get());
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->Kind(), kind) << name;
  }
  // A name outside the table comes back as an empty maker and not as an exception.
  EXPECT_FALSE(DragObjectClassByName("TDragObject1"));
}

TEST_F(DropKinds, TheLongSideIsFiftyMillimetres) {
  struct TCase {
    float W, H, Width, Height;
  };
  // The longer side becomes 50 and the other follows in proportion: 400 x 100 gives 100 * 50 / 400
  // = 12.5. Small sizes are enlarged too, as 30 x 20 becomes 50 x 33.3.
  const TCase cases[] = {
      {400, 100, 50, 12.5f}, {100, 400, 12.5f, 50}, {300, 300, 50, 50}, {30, 20, 50, 100 / 3.0f}};
  for (const TCase& c : cases) {
    const auto size = LongSideSize(c.W, c.H, 50);
    ASSERT_TRUE(size) << c.W << "x" << c.H;
    EXPECT_FLOAT_EQ(size->X, c.Width) << c.W << "x" << c.H;
    EXPECT_FLOAT_EQ(size->Y, c.Height) << c.W << "x" << c.H;
  }
  EXPECT_FALSE(LongSideSize(0, 100, 50)) << "a side of 0 has no proportions";
}

TEST_F(DropKinds, AClipartArrivesWithItsLongSideFiftyWhereverItIsDropped) {
  struct TCase {
    int W, H;
    float Width, Height;
  };
  const TCase cases[] = {{400, 100, 50, 12.5f}, {100, 400, 12.5f, 50}, {64, 64, 50, 50}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    // The page is shared by the cases, and OnlyClipart would otherwise find the clipart of the
    // case before.
    Page().ClearShapes();
    // A photo frame under the point is no target for a clipart.
    album::TBitmapShape& frame = Frame(200, "viejo.jpg");
    // Kept as a copy, so the check after the drop compares with the name from before it.
    const std::string framePhoto = frame.FileName();
    auto viewer = Viewer<TDOClipartShape>(
        Picture("flor" + std::to_string(c.W) + "x" + std::to_string(c.H) + ".png", c.W, c.H));
    // The point (250, 50) lies inside the frame, which spans 200 to 300 across and 10 to 90 down.
    Drop(*viewer, 250, 50);
    album::TClipartShape* clipart = OnlyClipart();
    ASSERT_NE(clipart, nullptr);
    EXPECT_FLOAT_EQ(clipart->DocWidth(), c.Width);
    EXPECT_FLOAT_EQ(clipart->DocHeight(), c.Height);
    EXPECT_EQ(NameOf(clipart->FileName()), NameOf(viewer->WorkingName()));
    EXPECT_EQ(frame.FileName(), framePhoto);
    const auto* shadow =
        dynamic_cast<album::TShadow*>(clipart->FindEffectByName(album::TShadow::kClassName));
    ASSERT_NE(shadow, nullptr);
    // The clipart arrives with a shadow effect already attached but switched off.
    EXPECT_FALSE(shadow->Enabled());
    EXPECT_TRUE(viewer->Used());
  }
}

TEST_F(DropKinds, AClipartThatCannotBeImportedIsToldAndItsShapeStillLands) {
  // Only the path is made up and no picture is written there, so the import fails on a file that
  // does not exist.
  auto viewer = Viewer<TDOClipartShape>(dir_ / "fotos" / "perdida.png");
  Drop(*viewer, 250, 50);
  // An assertion, because the next line reads shown_[0].
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].find("perdida.png"), std::string::npos) << shown_[0];
  album::TClipartShape* clipart = OnlyClipart();
  ASSERT_NE(clipart, nullptr);
  EXPECT_EQ(clipart->FileName(), "") << "added without a picture";
  EXPECT_TRUE(viewer->Used());
}

TEST_F(DropKinds, AMaskReplacesTheFramesShapeMask) {
  album::TBitmapShape& frame = Frame(200, "viejo.jpg");
  // A definition's shape mask lies among the installation's masks.
  frame.AddMskForma(Picture("corazon.png", 40, 30, packages::TNVT::GetMasksDir()).string());
  ASSERT_NE(frame.FindEffectByName(album::TMskForma::kClassName), nullptr);
  // The frame now carries a TMskForma, while the drop brings a TAlphaMask. These are two effect
  // classes, so the old one has to be removed explicitly; adding the new one would leave both on
  // the frame.
  auto viewer = Viewer<TDOFXMascara>(Picture("ovalo.png", 40, 30, packages::TNVT::GetMasksDir()));
  Drop(*viewer, 250, 50);
  EXPECT_EQ(frame.FindEffectByName(album::TMskForma::kClassName), nullptr);
  auto* mask =
      dynamic_cast<album::TAlphaMask*>(frame.FindEffectByName(album::TAlphaMask::kClassName));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetActive(), 1);
  // The frame stores the mask's bare file name, without the masks folder it was dropped from.
  EXPECT_EQ(frame.GetAlphaMaskName(), "ovalo.png");
  EXPECT_TRUE(InWorkFolder(NameOf(viewer->WorkingName())));
}

TEST_F(DropKinds, AFrameEffectOnAFrameSwitchesItsAlphaFrameOn) {
  album::TBitmapShape& frame = Frame(200, "viejo.jpg");
  auto viewer = Viewer<TDOFXFrame>(Picture("marco.png", 40, 30, packages::TNVT::GetFramesDir()));
  Drop(*viewer, 250, 50);
  EXPECT_EQ(frame.GetAlphaFrameName(), "marco.png");
  EXPECT_TRUE(frame.Modified());
}

TEST_F(DropKinds, AFrameEffectOnFreeSpaceChangesNothingButIsCopiedAndUsed) {
  album::TBitmapShape& frame = Frame(200, "viejo.jpg");
  const int shapes = Page().GetShapeCount();
  const int effects = frame.GetEffectCount();
  auto viewer = Viewer<TDOFXFrame>(Picture("marco.png", 40, 30, packages::TNVT::GetFramesDir()));
  // The point (50, 200) is left of the frame's edge at 200 and below its bottom at 90, so no frame
  // is hit.
  Drop(*viewer, 50, 200);
  EXPECT_EQ(Page().GetShapeCount(), shapes);
  EXPECT_EQ(frame.GetEffectCount(), effects);
  EXPECT_TRUE(InWorkFolder("marco.png")) << "copied unchanged, under its own name";
  EXPECT_TRUE(viewer->Used());
}

TEST_F(DropKinds, ABackgroundBecomesTheZonesPictureAsAResource) {
  // Zones 0 and 1 are real choices, while -1 equals no index, so in that round every background
  // has to keep its picture.
  for (const int zone : {0, 1, -1}) {
    SCOPED_TRACE(zone);
    document_.SetCurrentPage(1);
    // The zone is part of the name, giving playa1, playa2 and playa0, so a picture left by an
    // earlier round cannot pass for this one's.
    auto viewer = Viewer<TDOFondo>(Picture("playa" + std::to_string(zone + 1) + ".jpg"));
    viewer->SetZoneChooser([&](album::TDocument*, const std::string&) { return zone; });
    // Read afresh in each round because the page keeps its backgrounds between rounds: when zone 1
    // is filled, zone 0 already holds the picture from the first round.
    std::vector<std::string> before;
    for (int i = 0; i < Page().GetBackgroundCount(); ++i)
      before.push_back(Page().GetBackground(i)->FileName());
    Drop(*viewer, 250, 50);
    for (int i = 0; i < Page().GetBackgroundCount(); ++i) {
      const album::TBackGround& background = *Page().GetBackground(i);
      if (i == zone) {
        EXPECT_EQ(NameOf(background.FileName()), NameOf(viewer->WorkingName()));
        EXPECT_TRUE(background.GetIsResource());
      } else {
        EXPECT_EQ(background.FileName(), before[i]) << i;
      }
    }
  }
}

}  // namespace
}  // namespace sources
