/*
 * Saves a filled album, opens the file into a second document, saves that one and compares the two
 * definitions. Save pumps a TPersistDoc into a TPersistXML and Open does the reverse, so each
 * value crosses the file in both directions. Comparable removes what may rightly differ between
 * the two saves. For the loss of a value to show, FillAlbum has to give it something other than
 * its default.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <sstream>
#include <string>

#include "album/calendar/calendar_shape.h"
#include "album/effects/pre_effect.h"
#include "album/picture_album_test.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"

namespace persist {
namespace {

// The definition without the values an album recomputes: the frames' proportions until their
// first paint, the frame count, the save's date and time and the bubbles' source text.
std::string Comparable(const std::string& file) {
  pugi::xml_document tree;
  EXPECT_TRUE(tree.load_file(file.c_str())) << file;
  // The matches are collected before the loop starts, so removing the attribute that selected them
  // does not disturb it. Any element with widthProp is taken, backgrounds as well as frames.
  for (pugi::xpath_node found : tree.select_nodes("//*[@widthProp]")) {
    found.node().remove_attribute("widthProp");
    found.node().remove_attribute("heightProp");
  }
  for (pugi::xpath_node found : tree.select_nodes("//TBubbleShape"))
    found.node().remove_attribute("SourceContent");
  // In pugixml a child that is not found is a null node on which removal does nothing, so an
  // element that is absent needs no check.
  tree.child("prj").child("format").remove_attribute("nMaxImas");
  tree.child("prj").remove_child("tm");
  std::ostringstream text;
  // Both files are written out again by the same library, so differences in layout vanish while
  // values and the order of elements and attributes still count.
  tree.save(text);
  return text.str();
}

class PersistDocRoundTrip : public albumtest::PictureAlbumTest {
 protected:
  // FillAlbum finds its pages by index: 1 is the EE spread and 3 the single page P that gets the
  // calendar.
  PersistDocRoundTrip() : PictureAlbumTest({"SC", "EE", "NE", "P"}) {}

  void FillAlbum() {
    // The ampersand and the quotes have a meaning in XML and must come back unchanged.
    Document().SetDescription("Vacaciones & \"amigos\"");
    Document().SetExtraText("extra");
    Document().SetFreeTypo(true);
    album::TPage& spread = *Document().GetPage(1);
    spread.SetAutomaticActive(true);
    spread.SetExtraText("notas");
    album::TBitmapShape& frame = Frame(spread, 30, Png("foto.png", 0xFF3366CC, 40, 30));
    for (int step : {1, 1, 3}) frame.RotateStep(step);
    frame.SetFixedContent(true);
    frame.SetMasterAlpha(200);
    album::TISharedUtility::AddShadow(frame);
    // The result is used without a check, so the name must be one the lookup knows.
    frame.AddPreEffect(album::PreEffectClassByName("TAutoContrastEffect")->Create());

    auto memo = std::make_unique<album::TMemoShape>();
    memo->SetDocBounds(100, 40, 80, 30);
    memo->SetText("Línea 1\r\nLínea 2");
    // Differs from the text set above, so mixing up the two on the way would show.
    memo->SetDefaultText("Escriba aquí");
    memo->SetFontName("Verdana");
    spread.AddShape(std::move(memo));

    auto line = std::make_unique<album::TTextShape>();
    line->SetDocBounds(200, 40, 80, 20);
    line->SetText("Título");
    line->SetCurveAngle(0.5f);
    spread.AddShape(std::move(line));

    auto bubble = album::TBubbleShape::CreateWithMemo("¡Hola!");
    bubble->SetDocBounds(300, 40, 60, 40);
    bubble->SetAnchorX(15);
    spread.AddShape(std::move(bubble));

    auto calendar = std::make_unique<album::TCalendarShape>();
    calendar->SetDocBounds(20, 20, 100, 80);
    calendar->SetYear(2027);
    calendar->SetMonth(3);
    Document().GetPage(3)->AddShape(std::move(calendar));
  }

  std::string Save(album::TDocument& document, const std::string& name) {
    TPersistDoc source(&document);
    source.Kind = TPersists::kSave;
    const std::string file = (dir_ / name).string();
    TPersistXML target(file);
    source.Transfer(target, source);
    return file;
  }

  std::unique_ptr<album::TDocument> Open(const std::string& file) {
    auto document = std::make_unique<album::TDocument>();
    // The second document gets its own work folder before anything is transferred into it, apart
    // from the files of the first.
    document->OpenWorkDir(dir_ / "reopened");
    TPersistXML source(file);
    source.Kind = TPersists::kOpenProject;
    // The source pictures still belong to the first album, so the reader is given that album's
    // folder to find them.
    source.ImaSrcDir = Document().GetImaSrcDir().string();
    TPersistDoc target(document.get());
    source.Transfer(target, source);
    return document;
  }
};

TEST_F(PersistDocRoundTrip, ASavedAlbumReopenedGivesTheSameDefinition) {
  FillAlbum();
  const std::string first = Save(Document(), "first.def");
  std::unique_ptr<album::TDocument> reopened = Open(first);
  // Stops here if pages were lost or added, as comparing the full texts would then say little.
  ASSERT_EQ(reopened->GetPageCount(), Document().GetPageCount());
  const std::string second = Save(*reopened, "second.def");
  EXPECT_EQ(Comparable(second), Comparable(first));
}

}  // namespace
}  // namespace persist
