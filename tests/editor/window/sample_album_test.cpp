// The sample's ALB2020 product (20 x 20 cm, 24 pages) opened as a new album, as the program
// opens it: its template holds a cover and two spreads, and the editor grows it to the product's
// page count when it binds the album.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "album/document/double_page.h"
#include "album/effects/effects_manager.h"
#include "album/effects/void_ima.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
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
    EXPECT_EQ(PhotoFramesOf(page).size(), 3u) << "spread " << k << " has the template's layout";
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
