// The sample's ALB2020 product (20 x 20 cm, 24 pages) opened as a new album, as the program
// opens it: its template holds a cover and two spreads, and the editor grows it to the product's
// page count when it binds the album.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "album/document/double_page.h"
#include "album/effects/effects_manager.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/void_ima.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/raster/png_helpers.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"
#include "pugixml.hpp"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

class SampleAlbum : public editortest::WindowFixture {
 protected:
  SampleAlbum() {
    // The template's album as the program saves it from the sample's definition.
    persist::TPersistXML source(
        (fs::path(PB_SOURCE_DIR) / "resources" / "templates" / "alb2020.def").string());
    source.Kind = persist::TPersists::kOpenProject;
    persist::TPersistDoc adapter(&Document());
    source.Transfer(adapter, source);
    const fs::path sample = MakeTemplate("alb2020", "id=ALB2020\r\nversion=2\r\n", {});
    Facade.GetProduct().Chosen.Pages = 24;
    Model->SetRequest(Request(editor::TLoadKind::NewAlbum, sample));
    Model->OpenProject(false, dir_.path());
  }

  // A photo of one colour, imported into the frame as the program imports the user's photos.
  void LoadPhoto(album::TBitmapShape& frame, const std::string& name, platform::TColor32 color) {
    platform::TBitmap32 photo(64, 48);
    photo.Clear(color);
    engine::SaveBitmap32ToPngFile(photo, dir_ / name, false, 6);
    Album().LoadPhotoIntoFrame(frame, (dir_ / name).string(), false, 0);
  }

  platform::TPoint CentreOf(const album::TBitmapShape& frame) {
    const platform::TFloatPoint p = Album().DocToClient(
        {frame.DocLeft() + frame.DocWidth() / 2, frame.DocTop() + frame.DocHeight() / 2});
    return {static_cast<int>(p.X), static_cast<int>(p.Y)};
  }

  // The first spread, current, with a red photo in its first frame and a blue one in its second.
  std::vector<album::TBitmapShape*> FirstSpreadWithPhotos() {
    Album().SetCurrentPage(1);
    std::vector<album::TBitmapShape*> frames = PhotoFramesOf(*Album().GetPage(1));
    LoadPhoto(*frames[0], "rojo.png", platform::clRed32);
    LoadPhoto(*frames[1], "azul.png", platform::clBlue32);
    return frames;
  }

  static std::string EffectsOf(const album::TBitmapShape& frame) {
    std::string names;
    for (int i = 0; i < frame.GetEffectCount(); ++i)
      names += std::string(frame.GetEffects(i)->ClassName()) + " ";
    return names;
  }

  static std::vector<album::TBitmapShape*> PhotoFramesOf(album::TPage& page) {
    std::vector<album::TBitmapShape*> frames;
    for (int i = 0; i < page.GetShapeCount(); ++i)
      if (typeid(*page.GetShapes(i)) == typeid(album::TBitmapShape))
        frames.push_back(static_cast<album::TBitmapShape*>(page.GetShapes(i)));
    return frames;
  }
};

TEST_F(SampleAlbum, GrowsToTheProductsPagesWithSpreadsOfTheTemplatesSize) {
  ASSERT_NE(Facade.GetDocument(), nullptr);
  EXPECT_EQ(Album().GetEditablePageCount(), 24);
  ASSERT_EQ(Album().GetPageCount(), 13) << "a cover and twelve spreads";
  EXPECT_FLOAT_EQ(Album().GetPage(0)->GetPageWidth(), 200);
  for (int k = 1; k < Album().GetPageCount(); ++k) {
    album::TPage& page = *Album().GetPage(k);
    EXPECT_FLOAT_EQ(page.GetPageWidth(), 400) << "spread " << k;
    EXPECT_FLOAT_EQ(page.GetPageHeight(), 200) << "spread " << k;
    // The halves lie side by side, with the fold down the middle.
    EXPECT_FLOAT_EQ(page.GetLogicPage(1).Left(), 200) << "spread " << k;
    EXPECT_FLOAT_EQ(page.GetLogicPage(1).Top(), 0) << "spread " << k;
    for (int zone = 0; zone < 2; ++zone) {
      const album::TBackGround& background = *page.GetBackground(zone);
      EXPECT_FLOAT_EQ(background.DocWidth(), 200) << "spread " << k << " zone " << zone;
      EXPECT_FLOAT_EQ(background.DocHeight(), 200) << "spread " << k << " zone " << zone;
    }
    std::vector<float> lefts;
    for (const album::TBitmapShape* frame : PhotoFramesOf(page)) lefts.push_back(frame->DocLeft());
    EXPECT_EQ(lefts, std::vector<float>({20, 220, 220}))
        << "spread " << k << ": the template's layout";
  }
  // The saved project, which the order packs, holds the same sizes.
  ASSERT_TRUE(Facade.SaveProject(dir_ / "viaje.nvc2", false));
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(Album().GetDefFileName().c_str()));
  int spreads = 0;
  for (const pugi::xml_node page : saved.child("prj").child("pages").children("pag")) {
    if (std::string(page.attribute("classe").value()) != album::TDoublePage::kClassName) continue;
    ++spreads;
    EXPECT_STREQ(page.child("size").attribute("width").value(), "400") << "spread " << spreads;
    EXPECT_STREQ(page.child("size").attribute("height").value(), "200") << "spread " << spreads;
  }
  EXPECT_EQ(spreads, 12);
}

}  // namespace

namespace {

// Every spread, those the page count added too, shows the template's frames with the
// placeholder that asks for a photo (the placeholder effect paints it).
TEST_F(SampleAlbum, EveryFrameShowsThePlaceholder) {
  for (int k = 1; k < Album().GetPageCount(); ++k) {
    for (album::TBitmapShape* frame : PhotoFramesOf(*Album().GetPage(k))) {
      EXPECT_TRUE(frame->GetEmpty()) << "spread " << k;
      EXPECT_NE(album::TEffectsManager::FindEffect<album::TVoidIma>(frame), nullptr)
          << "spread " << k;
      EXPECT_TRUE(frame->OnMissingImage) << "spread " << k;
      EXPECT_EQ(EffectsOf(*frame), EffectsOf(*PhotoFramesOf(*Album().GetPage(1))[0]))
          << "spread " << k << ": as the template's frames";
    }
  }
}

// The editor's gestures, which the album knows only once the editor has it.
TEST_F(SampleAlbum, DraggingAPhotoOntoAnotherFrameSwapsTheTwo) {
  const std::vector<album::TBitmapShape*> frames = FirstSpreadWithPhotos();
  const std::string red = frames[0]->FileName(), blue = frames[1]->FileName();
  for (album::TBitmapShape* frame : {frames[0], frames[1]}) frame->SetFixedParams(true);
  album::TPage& page = *Album().GetPage(1);
  Album().SelectShape(page.IndexOfShape(frames[0]), true);
  const platform::TPoint from = CentreOf(*frames[0]), to = CentreOf(*frames[1]);
  Album().MouseDown(engine::mbLeft, engine::ssLeft, from.X, from.Y);
  Album().MouseMove(engine::ssLeft, to.X, to.Y);
  Album().MouseUp(engine::mbLeft, 0, to.X, to.Y);
  EXPECT_EQ(frames[0]->FileName(), blue);
  EXPECT_EQ(frames[1]->FileName(), red);
  EXPECT_EQ(Album().GetUndoCaption(), album::TPage::kSwapCaption);
}

TEST_F(SampleAlbum, TheDeleteKeyLeavesAPhotoFrameToTheEditorsCommand) {
  const std::vector<album::TBitmapShape*> frames = FirstSpreadWithPhotos();
  album::TPage& page = *Album().GetPage(1);
  Album().SelectShape(page.IndexOfShape(frames[0]), true);
  uint16_t key = album::TDocument::kDeleteKey;
  Album().KeyDown(key, 0);
  EXPECT_EQ(PhotoFramesOf(page).size(), 3u);
}

TEST_F(SampleAlbum, ANewPhotoStartsWithoutTheCorrectionsOfTheOneBefore) {
  album::TBitmapShape& frame = *FirstSpreadWithPhotos()[0];
  frame.SetSatContBrill(100, 20, 30);
  frame.RotateStep(1);
  LoadPhoto(frame, "verde.png", 0xFF00FF00u);
  const auto* correction = static_cast<const album::TSatBrillCont*>(
      album::TEffectsManager::FindEffect<album::TSatBrillCont>(&frame));
  ASSERT_NE(correction, nullptr);
  EXPECT_EQ(correction->Data().Sat(), 255);
  EXPECT_EQ(correction->Data().Cont(), 0);
  EXPECT_TRUE(frame.RotateHistoric().empty());
}

}  // namespace
