/*
 * Checks how a TPersistDoc fills an album document from a project definition. Small builders
 * compose the XML from the inside out, from frame attributes through elements and pages to the
 * whole definition. Most tests write that text to a file in the test's folder and transfer it from
 * a TPersistXML into a TPersistDoc set on the test's document, then look at the resulting pages,
 * shapes and effects. Two tests leave out the XML and call the target's own steps in the order a
 * page needs them: SetTarget, BeginShapes, BeginShape, then the setters of that shape.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "album/album_test_support.h"
#include "album/effects/shadow.h"
#include "album/shapes/background.h"
#include "album/shapes/text_shape.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"
#include "support/files.h"

namespace persist {
namespace {

// A definition of the pages given as their XML.
std::string Definition(const std::string& pages) {
  // The raw string is closed right after the opening pages tag, so the pages text is inserted as
  // it stands and must already be well-formed XML. The title, the template flag and the frame
  // count of 3 given here are the values that DocumentValuesAreTakenFromTheirTexts looks for.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<prj>
  <nom><![CDATA[prueba]]></nom>
  <default_font name="Arial" size="12" color="0" style="0" alignment="0" autowordwrap="0"/>
  <properties fixed_bitmapshapes="0" semitransp_margins="0" low_resolution="0.7" bad_resolution="0.5"/>
  <alerts margins="-1" middle="-1"/>
  <lomo freetypo="0"/>
  <page_number position="none"/>
  <desc><![CDATA[]]></desc>
  <tm data="27/12/2026" hora="12:00:00"/>
  <format nMaxImas="3" IsTemplate="True"/>
  <size width="600" height="300" dpi="150"/>
  <margins margeEsq="10" margeDret="10" margeInf="10" margeSup="10"/>
  <pages>)" +
         pages + "</pages></prj>";
}

std::string Page(
    const std::string& pageClass, const std::string& shapes,
    const std::string& logicPages = "<LogicPage editable=\"-1\" virtual_cover=\"0\"/>") {
  // The shapes text goes inside the formes element, in the order in which the page is to receive
  // the shapes. The default logicPages gives one editable logical page, so a test about spreads
  // passes its own list.
  return "<pag classe=\"" + pageClass + "\"><LogicPages>" + logicPages +
         "</LogicPages><nom><![CDATA[]]></nom><size width=\"600\" height=\"300\" dpi=\"150\"/>"
         "<automatic active=\"0\"/><plant_despl active=\"0\"/><margins margeInf=\"10\" "
         "margeSup=\"10\" margeEsq=\"10\" margeDret=\"10\"/><DoubleBackground "
         "doblebck=\"0\"/><fondo filename=\"\"/><formes>" +
         shapes + "</formes></pag>";
}

std::string Element(const std::string& shapeClass, const std::string& kind,
                    const std::string& inner = "", const std::string& size = "40",
                    const std::string& history = "") {
  // The shape class is written twice, as the clase attribute and as the tag of the child that
  // carries the kind attributes. The inner text follows that child as its sibling, which is where
  // effects and pre-effects belong. One size serves for both width and height.
  return "<elem clase=\"" + shapeClass + "\" x=\"10\" y=\"10\" width=\"" + size + "\" height=\"" +
         size +
         "\" alpha=\"255\" fixedParams=\"0\" fixedContent=\"0\" alwaysprint=\"0\" "
         "flipped=\"0\" mirrored=\"0\" angle=\"0\" rotate_historic=\"" +
         history + "\"><" + shapeClass + " " + kind + "/>" + inner + "</elem>";
}

// The kind values of a photo frame or background, with its picture files and resource flag.
std::string FrameKind(const std::string& files, const std::string& isResource = "0") {
  // The files text ends the attribute list, so a caller can append further attributes to it, as
  // Background does with empty and color.
  return "widthProp=\"-1\" heightProp=\"-1\" preserveaspect=\"0\" stretch=\"0\" "
         "vardocwidth=\"0\" stretchContent=\"0\" isResource=\"" +
         isResource +
         "\" zoom=\"1\" rotate=\"0\" initx=\"0\" inity=\"0\" widthSrc=\"0\" "
         "heightSrc=\"0\" " +
         files;
}

std::string Background(const std::string& color) {
  return Element(
      "TBackGround",
      FrameKind("fitxer=\"\" mascara=\"\" marc=\"\" empty=\"0\" color=\"" + color + "\""));
}

std::string Frame(const std::string& inner, const std::string& size = "40",
                  const std::string& files = "fitxer=\"\" mascara=\"\" marc=\"\"",
                  const std::string& isResource = "0") {
  return Element("TBitmapShape", FrameKind(files, isResource), inner, size);
}

std::string Shadow(const std::string& params = "") {
  return "<efecte nom=\"Shadow\" clase=\"TShadow\">" + params + "</efecte>";
}

// Each test opens into the document that the album fixture owns, so a test that opens several
// definitions calls NewDocument between them.
class PersistDocWrite : public albumtest::AlbumTest {
 protected:
  // Opens the definition into the test's album.
  void Open(const std::string& text) {
    const std::string file = (dir_ / "album.def").string();
    testsupport::WriteFileBytes(file, text);
    TPersistXML source(file);
    source.Kind = TPersists::kOpenProject;
    // The handler is copied into the source here, so a test has to set OnError before it calls
    // Open.
    source.OnError = OnError;
    TPersistDoc target(&Document());
    source.Transfer(target, source);
  }

  // The failure text of opening the definition; empty when it opens.
  std::string OpenError(const std::string& text) {
    // Only exceptions derived from std::exception become text; anything else leaves the helper and
    // fails the test.
    try {
      Open(text);
    } catch (const std::exception& failure) {
      return failure.what();
    }
    return {};
  }

  album::TPage& PageAt(int index) { return *Document().GetPage(index); }
  template <typename TShape>
  TShape& ShapeAt(int page, int index) {
    // The cast to a reference throws when the shape is of another class, so a wrong index ends the
    // test instead of reading a foreign object. On a plain page the background has index 0 and the
    // first stored frame index 1.
    return dynamic_cast<TShape&>(*PageAt(page).GetShapes(index));
  }
  int CountEffects(const engine::TdtpEffectShape& shape, const std::string& className) {
    int count = 0;
    for (int i = 0; i < shape.GetEffectCount(); ++i)
      count += shape.GetEffects(i)->ClassName() == className;
    return count;
  }

  // Left empty, an unknown shape class ends the opening with an error. A handler gets the fail
  // flag by reference and clears it to let the loading go on.
  TPersists::TErrorEvent OnError;
};

TEST_F(PersistDocWrite, DocumentValuesAreTakenFromTheirTexts) {
  // The page holds no shapes at all, so the expected frame count of 3 can only come from the
  // nMaxImas attribute and not from counting frames.
  Open(Definition(Page("TPage", "")));
  EXPECT_EQ(Document().DefName(), "prueba");
  EXPECT_TRUE(Document().IsTemplate());
  EXPECT_EQ(Document().PhotoFrameCount(), 3);
  ASSERT_EQ(Document().GetPageCount(), 1);
  EXPECT_STREQ(PageAt(0).ClassName(), "TPage");
}

TEST_F(PersistDocWrite, StoredBackgroundsFillThePageBackgroundsInTurn) {
  // A double page has two backgrounds and the definition stores three. Red goes to the first and
  // blue to the second, then the turn starts over and lime replaces red in the first.
  Open(Definition(
      Page("TDoublePage", Background("clRed") + Background("clBlue") + Background("clLime"))));
  album::TPage& spread = PageAt(0);
  ASSERT_EQ(spread.GetBackgroundCount(), 2);
  EXPECT_EQ(spread.GetBackground(0)->BackColor(), 0xFF00FF00u) << "the third fills the first";
  EXPECT_EQ(spread.GetBackground(1)->BackColor(), 0xFF0000FFu);
  EXPECT_EQ(spread.GetShapeCount(), 2) << "no background is added";
}

TEST_F(PersistDocWrite, EffectsAreFilledOrAddedButNeverDoubled) {
  // The counts of exactly one catch both an effect that was lost and one that was added beside
  // another of its class. The parameter values then show that the stored text reached the effect
  // that is left.
  Open(Definition(Page(
      "TPage", Frame("<efecte nom=\"RGB\" clase=\"TRGB\"><param name=\"r\" value=\"5\"/></efecte>" +
                     Shadow("<param name=\"deltaX\" value=\"4\"/>")))));
  const auto& frame = ShapeAt<album::TBitmapShape>(0, 1);
  EXPECT_EQ(CountEffects(frame, "TRGB"), 1);
  EXPECT_EQ(CountEffects(frame, "TShadow"), 1);
  for (int i = 0; i < frame.GetEffectCount(); ++i) {
    auto* data = album::getIeffectsData(frame.GetEffects(i)).GetData();
    const std::string name = frame.GetEffects(i)->ClassName();
    if (name == "TRGB") {
      EXPECT_EQ(data->GetProperty("r"), "5");
    }
    if (name == "TShadow") {
      EXPECT_EQ(data->GetProperty("deltaX"), "4");
    }
  }
}

TEST_F(PersistDocWrite, ThePreEffectsAreCreatedWithTheirParameters) {
  // Pre-effects are kept in a list of their own, apart from the effects that CountEffects walks
  // through.
  Open(Definition(Page("TPage", Frame("<preefecte nom=\"b\" clase=\"TBlurEffect\"><param "
                                      "name=\"Value\" value=\"3\"/></preefecte>"))));
  const auto& frame = ShapeAt<album::TBitmapShape>(0, 1);
  ASSERT_EQ(frame.PreEffectCount(), 1);
  EXPECT_STREQ(frame.GetPreEffect(0)->ClassName(), "TBlurEffect");
  EXPECT_EQ(frame.GetPreEffect(0)->GetData()->GetProperty("Value"), "3");
}

TEST_F(PersistDocWrite, TheRotationHistoryIsReplayedStepByStep) {
  struct TCase {
    const char* Stored;
    const char* Replayed;
  };
  const TCase cases[] = {
      {"1@1@3@", "1@1@3@"},
      {"1@0@", ""},   // a step that undoes the last one takes it off
      {"2@9", "2@"},  // text after the last "@" is ignored
  };
  for (const TCase& c : cases) {
    // A fresh document for each case keeps the new frame at index 1, right after the page's
    // background.
    NewDocument();
    albumtest::AddPages(Document(), {"P"});
    TPersistDoc target(&Document());
    // The order matters: BeginShapes works on the page set as target, BeginShape creates the shape
    // on it, and the setter then applies to that newest shape.
    target.SetTarget(&PageAt(0));
    target.BeginShapes();
    target.BeginShape(album::TPage::ShapeClassByName("TBitmapShape"));
    target.SetRotateHistoric(c.Stored);
    EXPECT_EQ(ShapeAt<album::TBitmapShape>(0, 1).RotateHistoricText(), c.Replayed) << c.Stored;
  }
}

TEST_F(PersistDocWrite, FaultyElementsGiveClearErrors) {
  struct TCase {
    const char* Name;
    std::string Pages;
    std::string Error;  // a part of the failure's text
  };
  const TCase cases[] = {
      {"an unknown page class", Page("TNoPage", ""), "Clase de página desconocida"},
      {"an unknown shape class", Page("TPage", Element("TNoShape", "")),
       "Clase de forma desconocida"},
      {"a parameter that is not declared",
       Page("TPage", Frame(Shadow("<param name=\"Bogus\" value=\"1\"/>"))), "Bogus"},
      {"a missing mask",
       Page("TPage", Frame("", "40", "fitxer=\"\" mascara=\"corazon.png\" marc=\"\"")),
       "Mascara:No existe corazon.png"},
  };
  for (const TCase& c : cases) {
    NewDocument();
    // No handler is set in this test, so the unknown shape class fails too. If a definition opened
    // without an error, OpenError would return an empty text, the search would find nothing and
    // the case would fail.
    const std::string error = OpenError(Definition(c.Pages));
    EXPECT_NE(error.find(c.Error), std::string::npos) << c.Name << ": " << error;
  }
}

TEST_F(PersistDocWrite, AMissingFrameOverlayIsSkipped) {
  // Unlike a missing mask, which stops the opening with an error, a missing marc file must leave
  // the definition loadable.
  EXPECT_EQ(OpenError(Definition(
                Page("TPage", Frame("", "40", "fitxer=\"\" mascara=\"\" marc=\"no.png\"")))),
            "");
}

TEST_F(PersistDocWrite, AnUnknownShapeClassForgivenLeavesTheShapeOut) {
  bool asked = false;
  OnError = [&](bool& fail) {
    asked = true;
    fail = false;
  };
  Open(Definition(Page("TPage", Element("TNoShape", "") + Frame(""))));
  EXPECT_TRUE(asked);
  EXPECT_EQ(PageAt(0).GetShapeCount(), 2) << "the background and the frame";
}

TEST_F(PersistDocWrite, StoredLogicalPagesPastThePageOnesAreIgnored) {
  // The three entries differ so that their targets can be told apart: the first alone is not
  // editable, and the second is a virtual cover. The third has no logical page to go to on a
  // spread, which has two.
  const std::string logic =
      "<LogicPage editable=\"0\" virtual_cover=\"0\"/>"
      "<LogicPage editable=\"-1\" virtual_cover=\"-1\"/>"
      "<LogicPage editable=\"-1\" virtual_cover=\"-1\"/>";
  Open(Definition(Page("TDoublePage", "", logic)));
  album::TPage& spread = PageAt(0);
  ASSERT_EQ(spread.GetLogicPagesCnt(), 2);
  EXPECT_FALSE(spread.GetLogicPage(0).Editable());
  EXPECT_TRUE(spread.GetLogicPage(1).GetVirtualCover());
}

TEST_F(PersistDocWrite, TheTemplateFitShortensAShapePastItsLogicalPageOnce) {
  struct TCase {
    const char* Name;
    uint8_t Kind;
    uint8_t Side;
    float Width;
  };
  const TCase cases[] = {
      {"past the logical page", TPersists::kApplyTemplate, 0, 52},
      {"no shift side", TPersists::kApplyTemplate, 2, 55},
      {"not a template", TPersists::kOpenProject, 0, 55},
  };
  for (const TCase& c : cases) {
    NewDocument();
    albumtest::AddPages(Document(), {"EE"});
    TPersistDoc target(&Document());
    target.Kind = c.Kind;
    target.TemplateShiftSide = c.Side;
    target.TemplateShiftAmount = 3;
    target.SetTarget(&PageAt(0));
    target.BeginShapes();
    target.BeginShape(album::TPage::ShapeClassByName("TBitmapShape"));
    // The position comes before the width, so the right edge is known when the width is set: 250 +
    // 55 = 305. With a shift amount of 3 the template case ends at 55 - 3 = 52, the amount being
    // taken off a single time.
    target.SetShapeX("250");
    target.SetShapeY("10");
    target.SetShapeWidth("55");
    // Index 2 is the shape just begun, since the two backgrounds of the spread come first.
    EXPECT_FLOAT_EQ(PageAt(0).GetShapes(2)->DocWidth(), c.Width) << c.Name;
  }
}

TEST_F(PersistDocWrite, FlagsMarkedDefaultFalseNeverFail) {
  // The text "?" is not a number. Opening must still succeed, as an exception out of Open would
  // fail the test, and the flag must read as false.
  Open(Definition(Page("TPage", Frame("", "40", "fitxer=\"\" mascara=\"\" marc=\"\"", "?"))));
  EXPECT_FALSE(ShapeAt<album::TBitmapShape>(0, 1).GetIsResource());
}

}  // namespace
}  // namespace persist
