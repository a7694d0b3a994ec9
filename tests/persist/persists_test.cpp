/*
 * Checks what a transfer changes between reader and writer: values rewritten or dropped according
 * to the kind, defaults for missing values, photo lookup on opening, refusals by the writer,
 * progress calls and pages fetched by name. Most tests edit the canonical definition, set fields
 * on the fixture's reader, pump, and search the target's text for passages. Reader settings such
 * as XShift, UsedFiles or OnError have to be in place before the pump, since they act during the
 * transfer. An OnError handler that leaves its flag alone forgives a failure; without a handler
 * the failure ends the transfer.
 */
#include "persist/persists.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "definition_fixture.h"
#include "persist/persist_xml.h"
#include "persist_test_support.h"
#include "platform/file_ops.h"

namespace persist {
namespace {

using persisttest::CanonicalDefinition;
using persisttest::TPumpFixture;

// Taking the text as a parameter lets edits be nested, as the memo case does when it changes both
// a flag and the text.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // An absent passage has already been reported above; the unchanged text is returned because
  // replace at npos would throw.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Edited(const std::string& from, const std::string& to) {
  return Edited(CanonicalDefinition(), from, to);
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// --- what travels and what is left behind ---

TEST(Persists, ValuesAreRewrittenOnTheWayAsTheKindAsks) {
  // Each row pumps Source with its Kind and XShift, then looks for every Present passage and for
  // no Absent one. Plain substring search keeps a row independent of the rest of the output.
  struct TCase {
    const char* Name;
    std::string Source;
    // The kind decides what is left out. Both variant kinds drop virtual images and the
    // virtual_cover attribute. Production drops a text still equal to its SourceContent, unless
    // alwaysprint is on: the memo row needs both the flag at 0 and " <b>" cut from the text before
    // it disappears.
    uint8_t Kind;
    // Added to X only: 10.5 + 2.5 is written as "13", while Y keeps its source spelling "20,25",
    // comma included.
    float XShift;
    std::vector<std::string> Present;
    std::vector<std::string> Absent;
  } const cases[] = {
      {"X in the system's form, Y untouched",
       Edited("x=\"10.5\"", "x=\"10,50\""),
       TPersists::kSave,
       0,
       {"x=\"10.5\" y=\"20,25\""},
       {}},
      {"X shifted", CanonicalDefinition(), TPersists::kSave, 2.5f, {"x=\"13\" y=\"20,25\""}, {}},
      {"paths reduced to bare names",
       Edited("fitxer=\"foto.jpg\"", "fitxer=\"..\\..\\secret\\foto.jpg\""),
       TPersists::kSave,
       0,
       {"fitxer=\"foto.jpg\""},
       {"secret"}},
      {"the placeholder photo is not saved",
       Edited("fitxer=\"foto.jpg\"", "fitxer=\"C:\\x\\voidima.png\""),
       TPersists::kSave,
       0,
       {"fitxer=\"\" mascara=\"corazon.png\""},
       {"voidima"}},
      {"template variant without virtual images and covers",
       CanonicalDefinition(),
       TPersists::kSaveTemplateVariant,
       0,
       {"<LogicPage editable=\"-1\"/>", "TShadow"},
       {"TVirtualImage", "virtual_cover"}},
      {"copy variant likewise",
       CanonicalDefinition(),
       TPersists::kCopyVariant,
       0,
       {"TShadow"},
       {"TVirtualImage", "virtual_cover"}},
      {"production drops an untouched placeholder text",
       CanonicalDefinition(),
       TPersists::kProduction,
       0,
       {"SourceContent=\"Título\"/>", "Línea 2 <b>]]>"},
       {"[Título]"}},
      {"production keeps it when always printed",
       Edited("fixedParams=\"-1\" fixedContent=\"0\" alwaysprint=\"0\"",
              "fixedParams=\"-1\" fixedContent=\"0\" alwaysprint=\"True\""),
       TPersists::kProduction,
       0,
       {"<![CDATA[Título]]>"},
       {}},
      {"production drops an untouched memo text",
       Edited(Edited("alwaysprint=\"-1\"", "alwaysprint=\"0\""), "Línea 2 <b>]]>", "Línea 2]]>"),
       TPersists::kProduction,
       0,
       {"oldstyle=\"0\"/>"},
       {"<![CDATA[Línea 1"}},
      {"page numbers and bar codes stay behind",
       Edited("<formes>\r\n",
              "<formes>\r\n<elem clase=\"TMemoNumPagShape\"><TMemoNumPagShape/></elem>"
              "<elem clase=\"TBarcodeShape\"><TBarcodeShape/></elem>\r\n"),
       TPersists::kSave,
       0,
       {"TBackGround"},
       {"TMemoNumPagShape", "TBarcodeShape"}},
      {"only the first run of effects and pre-effects",
       Edited("</preefecte>\r\n",
              "</preefecte>\r\n<efecte nom=\"x\" clase=\"TSepia\"/>"
              "<preefecte nom=\"y\" clase=\"TBlurEffect\"/>\r\n"),
       TPersists::kSave,
       0,
       {"TAutoContrastEffect"},
       {"TSepia", "TBlurEffect"}},
      {"no mask shape effect on a background",
       Edited("empty=\"0\" color=\"clNone\"/>",
              "empty=\"0\" color=\"clNone\"/><efecte nom=\"m\" "
              "clase=\"TMskForma\"/><efecte nom=\"r\" clase=\"TRGB\"/>"),
       TPersists::kSave,
       0,
       {"clase=\"TRGB\""},
       {"TMskForma"}},
  };
  for (const TCase& c : cases) {
    // A new fixture for each row keeps a shift or a kind from carrying over into the next.
    TPumpFixture fixture;
    fixture.Reader.XShift = c.XShift;
    const std::string out = fixture.Pump(c.Source, c.Kind);
    for (const std::string& part : c.Present)
      EXPECT_TRUE(Holds(out, part)) << c.Name << ": " << part;
    // A row can pass its Present list and still leak something; "secret" here shows that the
    // folders of a path are really gone, not just that the bare name occurs.
    for (const std::string& part : c.Absent)
      EXPECT_FALSE(Holds(out, part)) << c.Name << ": " << part;
  }
}

TEST(Persists, MissingValuesReadAsTheirDefaults) {
  // Each row replaces From by To and expects Written in the output. An empty To removes the
  // attribute altogether, which is how a missing value is made.
  struct TCase {
    const char* Name;
    std::string From;
    std::string To;
    // Out-of-range values go to the nearest limit: month 0 becomes 1, month 13 becomes 12 and year
    // 1200 becomes 1700. A missing year takes a default instead, 2008. A missing SourceContent is
    // rebuilt from the memo's text, with "#$#" between its lines.
    std::string Written;
  } const cases[] = {
      {"calendar year missing", "year=\"2027\" ", "", "<TCalendarShape year=\"2008\""},
      {"calendar year too early", "year=\"2027\"", "year=\"1200\"", "year=\"1700\""},
      {"month below range", "month=\"3\"", "month=\"0\"", "month=\"1\""},
      {"month above range", "month=\"3\"", "month=\"13\"", "month=\"12\""},
      {"background without empty flag, with a file", " empty=\"0\"", "", "empty=\"0\""},
      {"background without colour", " color=\"clNone\"", "", "color=\"clNone\""},
      {"memo without alignment", " valign=\"2\"", "", "valign=\"0\""},
      {"memo without old style", " oldstyle=\"0\"", "", "oldstyle=\"-1\""},
      {"memo without colour", "font=\"Verdana\" color=\"clBlack\"", "font=\"Verdana\"",
       "color=\"clBlack\""},
      {"memo without source text", " SourceContent=\"Línea 1#$#Línea 2\"", "",
       "SourceContent=\"Línea 1#$#Línea 2 &lt;b&gt;\""},
      {"text font My Boli", "font=\"Arial\" color=\"16711680\"",
       "font=\"My Boli\" color=\"16711680\"", "<TTextShape font=\"Arial\""},
      {"flags as True and False",
       "<LogicPage editable=\"-1\" virtual_cover=\"0\"/>\r\n      </LogicPages>",
       "<LogicPage editable=\"True\" virtual_cover=\"False\"/>\r\n      </LogicPages>",
       "<LogicPage editable=\"-1\" virtual_cover=\"0\"/>"},
      {"page class empty", "<pag classe=\"TTapaSimple\">", "<pag classe=\"\">",
       "<pag classe=\"TPage\">"},
      {"no properties",
       "<properties fixed_bitmapshapes=\"0\" semitransp_margins=\"-1\" "
       "low_resolution=\"0.699999988079071\" bad_resolution=\"0.5\"/>",
       "<properties low_resolution=\"mucho\"/>",
       "semitransp_margins=\"0\" low_resolution=\"0.699999988079071\""},
      {"page number position unknown", "bottomright", "top", "<page_number position=\"none\"/>"},
      {"forma defaults",
       "override_brush=\"-1\" override_pen=\"0\" brush_color=\"255\" pen_color=\"0\" "
       "pen_width=\"3\" rotate=\"2\" ",
       "",
       "override_brush=\"0\" override_pen=\"0\" brush_color=\"16777215\" pen_color=\"0\" "
       "pen_width=\"5\" rotate=\"0\""},
      {"double background unreadable", "doblebck=\"-1\"", "doblebck=\"x\"", "doblebck=\"-1\""},
  };
  for (const TCase& c : cases) {
    TPumpFixture fixture;
    // Pumped as a plain save, so the default shows up as an explicit value in the target even
    // where the source had none.
    const std::string out = fixture.Pump(Edited(c.From, c.To));
    EXPECT_TRUE(Holds(out, c.Written)) << c.Name << ": " << c.Written;
  }
}

TEST(Persists, ClearStretchContentKeepsFramesThatPreserveTheirAspect) {
  TPumpFixture fixture;
  // Clears stretchContent only for a frame with preserveaspect at 0; the frame with preserveaspect
  // at -1 must still come out with stretchContent at -1.
  fixture.Reader.ClearStretchContent = true;
  const std::string out = fixture.Pump(CanonicalDefinition());
  EXPECT_TRUE(
      Holds(out, "preserveaspect=\"0\" stretch=\"-1\" vardocwidth=\"0\" stretchContent=\"0\""));
  EXPECT_TRUE(
      Holds(out, "preserveaspect=\"-1\" stretch=\"0\" vardocwidth=\"0\" stretchContent=\"-1\""));
}

TEST(Persists, UsedFilesListEachFileOnceByTitle) {
  TPumpFixture fixture;
  std::vector<std::string> used;
  // Reader and writer fill the same list. Entries are names without folder or extension, so
  // fondo.jpg gives "fondo", and the last one, "copy", is the title of the target copy.def.
  fixture.Reader.UsedFiles = fixture.Writer.UsedFiles = &used;
  fixture.Pump(CanonicalDefinition());
  EXPECT_EQ(used, (std::vector<std::string>{"fondo", "foto", "corazon", "marco", "estrella",
                                            "forma", "copy"}));
}

// --- opening: photos looked up in the folders ---

class PersistsOpen : public ::testing::Test {
 protected:
  // Only FONDO.JPG exists, in capitals, while the definition asks for fondo.jpg, so finding it
  // takes a lookup that ignores case. No foto.jpg is made: it counts as missing unless a test adds
  // it.
  void SetUp() override {
    std::filesystem::create_directories(Fixture.Dir() / "first");
    std::filesystem::create_directories(Fixture.Dir() / "src");
    Fixture.Reader.FirstImageDir = (Fixture.Dir() / "first").string();
    Fixture.Reader.ImaSrcDir = (Fixture.Dir() / "src").string();
    testsupport::WriteFileBytes(Fixture.Dir() / "src" / "FONDO.JPG", "x");
  }
  // Pumps through the shared fixture, not a new one, so an OnError handler set by the test is in
  // force.
  std::string Failure(const std::string& text) {
    try {
      Fixture.Pump(text, TPersists::kOpenProject);
    } catch (const std::exception& failure) {
      return failure.what();
    }
    return "no failure";
  }
  TPumpFixture Fixture;
};

TEST_F(PersistsOpen, AMissingPhotoFailsWithTheChainOfStepPrefixes) {
  EXPECT_EQ(Failure(CanonicalDefinition()),
            "AssignShape error 2:\r\nAssignBitmapShape error:upersist:Archivo foto.jpg no "
            "encontrado: #1foto.jpg");
  // A handler that sets the flag must end exactly like having no handler at all, with the same
  // text.
  Fixture.Reader.OnError = [](bool& fail) { fail = true; };
  EXPECT_EQ(Failure(CanonicalDefinition()),
            "AssignShape error 2:\r\nAssignBitmapShape error:upersist:Archivo foto.jpg no "
            "encontrado: #1foto.jpg");
}

TEST_F(PersistsOpen, AForgivenMissingPhotoBecomesThePlaceholder) {
  int asked = 0;
  // Leaving the flag untouched is what forgives the failure.
  Fixture.Reader.OnError = [&](bool&) { ++asked; };
  const std::string out = Fixture.Pump(CanonicalDefinition(), TPersists::kOpenProject);
  // Just the frame's photo raises the question. The mask and clipart files named in the definition
  // are not in the folders either, but nobody is asked about them.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Holds(out, "fitxer=\"VOIDIMA.PNG\""));
  // A photo that is found is written with its full path and with the spelling it has on disk.
  EXPECT_TRUE(Holds(out, "fitxer=\"" + (Fixture.Dir() / "src" / "FONDO.JPG").string() + "\""));
}

TEST_F(PersistsOpen, PhotosAreFoundByTheirBareNameFirstInTheFirstFolder) {
  // Both folders hold a match, so the result shows which one is searched first. The capital F also
  // checks that an exact match in the second folder does not win over a differently spelled one in
  // the first.
  testsupport::WriteFileBytes(Fixture.Dir() / "first" / "Foto.jpg", "x");
  testsupport::WriteFileBytes(Fixture.Dir() / "src" / "foto.jpg", "x");
  const std::string out =
      Fixture.Pump(Edited("fitxer=\"foto.jpg\"", "fitxer=\"C:\\Users\\ana\\foto.jpg\""),
                   TPersists::kOpenProject);
  EXPECT_TRUE(Holds(out, "fitxer=\"" + (Fixture.Dir() / "first" / "Foto.jpg").string() + "\""));
  EXPECT_FALSE(Holds(out, "Users"));
}

TEST_F(PersistsOpen, AnEmptyFrameListsNoUsedFile) {
  std::vector<std::string> used;
  Fixture.Reader.UsedFiles = &used;
  // An empty name counts as a missing photo too, so it has to be forgiven for the pump to finish.
  Fixture.Reader.OnError = [](bool&) {};
  Fixture.Pump(Edited("fitxer=\"foto.jpg\"", "fitxer=\"\""), TPersists::kOpenProject);
  // Neither the empty frame nor its placeholder is listed. The target's title is absent as well,
  // since only the reader was given the list.
  EXPECT_EQ(used, (std::vector<std::string>{"fondo"}));
}

TEST_F(PersistsOpen, ADotDotNameIsRefusedNotLookedUp) {
  // What remains after the last backslash is "..", which gets its own message about an invalid
  // name instead of the one for a file not found.
  EXPECT_EQ(Failure(Edited("fitxer=\"foto.jpg\"", "fitxer=\"fotos\\..\"")),
            "AssignShape error 2:\r\nAssignBitmapShape error:Nombre de archivo no válido: "
            "fotos\\..: #1fotos\\..");
}

TEST_F(PersistsOpen, ATemplateBackgroundWithoutPhotoKeepsOnlyItsCommonValues) {
  Fixture.Reader.OnError = [](bool&) {};
  const std::string out =
      Fixture.Pump(Edited("fitxer=\"fondo.jpg\"", "fitxer=\"\""), TPersists::kApplyTemplate);
  // The element stays but loses its own attributes, even those that had a value in the source,
  // such as color.
  EXPECT_TRUE(Holds(out, "<TBackGround/>"));
}

// --- writers that refuse ---

// An XML writer that cannot create shapes of one class, and takes only the first effect of a
// shape and no pre-effect.
class TRefusingWriter : public TPersistXML {
 public:
  using TPersistXML::TPersistXML;
  void BeginShape(const TShapeClass* shapeClass) override {
    // The class pointer may be null, so it is tested before its name is read. Throwing before the
    // base call means that no element has been started for the refused shape.
    if (shapeClass && std::strcmp(shapeClass->Name, "TClipartShape") == 0)
      throw std::runtime_error("no cliparts here");
    TPersistXML::BeginShape(shapeClass);
  }
  bool BeginEffect(const TEffectClass& effectClass) override {
    // The base method is called just for TShadow. For other classes the answer is false, a refusal
    // without an exception.
    return effectClass.ClassName == "TShadow" && TPersistXML::BeginEffect(effectClass);
  }
  void BeginPreEffect(const TEffectClass*) override { throw std::runtime_error("none"); }
};

TEST(Persists, AShapeTheWriterCannotCreateFailsUnlessForgiven) {
  TPumpFixture fixture;
  TRefusingWriter writer(fixture.Target());
  testsupport::WriteFileBytes(fixture.Source(), CanonicalDefinition());
  try {
    fixture.Reader.Transfer(writer, fixture.Reader);
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& failure) {
    // The outer prefix names the step and the inner one, AppendShape, shows that creating the
    // shape failed, not filling it in.
    EXPECT_STREQ(failure.what(), "AssignShape error 4:\r\nAppendShape error:no cliparts here");
  }
  fixture.Reader.OnError = [](bool&) {};
  // The writer that broke off in the first transfer is used again, so a new transfer must start
  // from a clean document.
  fixture.Reader.Transfer(writer, fixture.Reader);
  const std::string out = testsupport::ReadFileBytes(fixture.Target());
  EXPECT_FALSE(Holds(out, "TClipartShape"));
  // The shape after the refused clipart is still written: forgiving loses one shape, not the rest
  // of the page.
  EXPECT_TRUE(Holds(out, "TFormaShape"));
  EXPECT_TRUE(Holds(out, "TShadow"));
  EXPECT_FALSE(Holds(out, "TVirtualImage"));
  EXPECT_FALSE(Holds(out, "preefecte"));
}

// --- walks, progress and pages by name ---

TEST(Persists, ProgressCountsPagesByKindAndShapesByNumber) {
  TPumpFixture fixture;
  std::vector<std::string> calls;
  fixture.Reader.OnProgress = [&](uint8_t kind, bool&, int64_t position, int64_t total) {
    // Recorded as kind:position/total.
    calls.push_back(std::to_string(kind) + ":" + std::to_string(position) + "/" +
                    std::to_string(total));
  };
  fixture.Pump(CanonicalDefinition());
  // Pages, kind 0, count from 0 up to the last index, so two pages give 0/1 and 1/1. Shapes, kind
  // 1, count from 1 and start again on each page: two on the first, six on the second.
  EXPECT_EQ(calls, (std::vector<std::string>{"0:0/1", "1:1/2", "1:2/2", "0:1/1", "1:1/6", "1:2/6",
                                             "1:3/6", "1:4/6", "1:5/6", "1:6/6"}));
}

TEST(Persists, AbortingAtTheFirstPageStopsThePages) {
  TPumpFixture fixture;
  fixture.Reader.OnProgress = [](uint8_t kind, bool& abort, int64_t, int64_t) {
    // Keeps an abort that is already set and raises it at the first page call.
    abort = abort || kind == 0;
  };
  const std::string out = fixture.Pump(CanonicalDefinition());
  // The page in progress still gets its name written, and the target is saved without an
  // exception; only the following page is missing.
  EXPECT_TRUE(Holds(out, "Portada"));
  EXPECT_FALSE(Holds(out, "TDoublePage"));
}

TEST(Persists, APageTravelsByItsName) {
  TPumpFixture fixture;
  testsupport::WriteFileBytes(fixture.Source(), CanonicalDefinition());
  TPersistXML& writer = fixture.Writer;
  writer.NewDocument();
  writer.BeginDocument();
  writer.BeginPages();
  fixture.Reader.Open();
  fixture.Reader.Begin();
  // No FirstPage is needed: the page is found by its name, accent included, and goes into the
  // writer's open page list.
  fixture.Reader.TransferPageByName("Páginas 1-2", writer, fixture.Reader);
  // An unknown name adds nothing and does not throw.
  fixture.Reader.TransferPageByName("no such page", writer, fixture.Reader);
  writer.EndDocument();
  const std::string out = testsupport::ReadFileBytes(fixture.Target());
  EXPECT_TRUE(Holds(out, "<pag classe=\"TDoublePage\">"));
  EXPECT_FALSE(Holds(out, "Portada"));
}

}  // namespace
}  // namespace persist
