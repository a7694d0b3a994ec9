/*
 * Checks how a document is kept as named streams in an archive: an index with the settings, one
 * XML stream and one thumbnail per page, and embedded fonts. Tests either save a DocumentFixture
 * and load the bytes into a second one, or build an archive by hand with ArchiveOf to feed in
 * gaps, bad settings and damage. Much of it rests on pages being read when first shown: a page not
 * read yet has its content in its stream alone, so saving, deleting and copying must respect that
 * stream.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../document_test_support.h"
#include "../font_test_support.h"
#include "engine/document/dtp_document.h"
#include "engine/document/dtp_page.h"
#include "engine/text/dtp_curved_text.h"
#include "engine/text/dtp_memo_shape.h"
#include "engine/text/dtp_polygon_memo.h"
#include "engine/text/dtp_polygon_text.h"
#include "engine/text/dtp_speech_bubble.h"
#include "engine/text/dtp_text_shape.h"
#include "engine/text/dtp_wavy_text.h"
#include "platform/memory_stream.h"
#include "platform/resamplers.h"
#include "support/temp_dir.h"

namespace enginetest {
namespace {

using engine::TdtpDocument;
using engine::TzsStorage;

// Returns the bytes unchanged, zero bytes included, so thumbnails can be compared as strings just
// like XML.
std::string StreamText(TzsStorage& archive, const std::string& name) {
  platform::TMemoryStream stream;
  archive.ReadStream(name, stream);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// A copy of the whole archive by name. Later saves do not alter it, which lets a test compare the
// state before and after a step.
std::map<std::string, std::string> Streams(TzsStorage& archive) {
  std::map<std::string, std::string> streams;
  for (int i = 0; i < archive.GetStreamCount(); ++i)
    streams[archive.GetStreamName(i)] = StreamText(archive, archive.GetStreamName(i));
  return streams;
}

void WriteText(TzsStorage& archive, const std::string& name, const std::string& text) {
  platform::TMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  archive.WriteStream(name, stream);
}

// An archive of the given streams, as bytes.
platform::TMemoryStream ArchiveOf(const std::map<std::string, std::string>& streams) {
  TzsStorage archive;
  for (const auto& [name, text] : streams) WriteText(archive, name, text);
  platform::TMemoryStream bytes;
  archive.SaveToStream(bytes);
  // Writing moves the position past the data, so it goes back to the start for the load that
  // follows.
  bytes.SetPosition(0);
  return bytes;
}

// An index without a single setting, the smallest one that loads.
const std::string kIndex = "<?xml version=\"1.0\"?><Document/>";
const std::string kPage = "<?xml version=\"1.0\"?><Page Index=\"1\"/>";

// Turns a load into its error text, with "" for success, so one comparison covers both outcomes.
// The document is the caller's and can be examined after a failed load.
std::string ErrorOfLoad(TdtpDocument& document, const std::map<std::string, std::string>& streams) {
  platform::TMemoryStream bytes = ArchiveOf(streams);
  try {
    document.LoadFromStream(bytes);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The page numbers whose streams a save wrote, from its progress reports.
// The document saved to memory, read position at the start.
platform::TMemoryStream SavedBytes(TdtpDocument& document) {
  platform::TMemoryStream bytes;
  document.SaveToStream(bytes);
  bytes.SetPosition(0);
  return bytes;
}

std::set<int> SavedPages(TdtpDocument& document) {
  std::set<int> saved;
  document.OnProgress = [&](TdtpDocument*, engine::TProgressType kind, int count, int,
                            float percent) {
    // The count argument is taken as a one-based page number. Reports whose percent has reached 1
    // are left out.
    if (kind == engine::ptSave && percent < 1) saved.insert(count);
  };
  document.SaveToArchive();
  // The handler refers to the local set, so it must be gone before this returns; a later save
  // would otherwise write into a dead object.
  document.OnProgress = nullptr;
  return saved;
}

TEST(DtpDocumentArchive, SavingWritesOnlyChangedPages) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  // The helper gives the pages different numbers of shapes: index 1 has two and index 2 has three.
  // Later tests recognise a page by that count.
  FillPages(d, 3);
  d.SaveToArchive();
  TzsStorage& archive = *d.Storage();
  const auto first = Streams(archive);
  for (const char* name : {"Index.xml", "Page0001.xml", "Page0002.xml", "Page0003.xml",
                           "Thumb0001.bmp", "Thumb0002.bmp", "Thumb0003.bmp"})
    EXPECT_EQ(first.count(name), 1u) << name;
  // One index, three pages and three thumbnails make 7, so nothing else was written.
  EXPECT_EQ(first.size(), 7u);
  EXPECT_FALSE(d.Modified());

  // Page index 1 is stored as Page0002.xml and reported as page 2.
  d.GetPages(1)->GetShapes(0)->SetDocLeft(77);
  const std::set<int> saved = SavedPages(d);
  EXPECT_EQ(saved, (std::set<int>{2}));
  const auto second = Streams(archive);
  for (const auto& [name, text] : first) {
    // The index is written every time; the thumbnail may come out the same.
    if (name == "Index.xml" || name == "Thumb0002.bmp") continue;
    // Both sides are booleans: the text must differ for Page0002.xml and must be equal for the
    // other names. A stream that vanished makes at() throw.
    EXPECT_EQ(second.at(name) != text, name == "Page0002.xml") << name;
  }
}

TEST(DtpDocumentArchive, DeletingAPageRenumbersTheStreams) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  FillPages(d, 3);
  d.SaveToArchive();
  TzsStorage& archive = *d.Storage();
  const auto before = Streams(archive);
  // The streams are renumbered by the deletion itself, as no save happens before the archive is
  // read again.
  d.DeletePage(0);
  const auto after = Streams(archive);
  EXPECT_EQ(after.at("Page0001.xml"), before.at("Page0002.xml"));
  EXPECT_EQ(after.at("Page0002.xml"), before.at("Page0003.xml"));
  EXPECT_EQ(after.at("Thumb0002.bmp"), before.at("Thumb0003.bmp"));
  EXPECT_EQ(after.count("Page0003.xml"), 0u);
  EXPECT_EQ(after.count("Thumb0003.bmp"), 0u);
  // Inserting makes room again.
  d.InsertPage(0, nullptr);
  const auto inserted = Streams(archive);
  EXPECT_EQ(inserted.count("Page0001.xml"), 0u);
  EXPECT_EQ(inserted.at("Page0002.xml"), before.at("Page0002.xml"));
  EXPECT_EQ(inserted.at("Page0003.xml"), before.at("Page0003.xml"));
}

// One shape of every kind that draws text, two that do not, and a group: nine in all.
void AddEveryKindOfText(TdtpDocument& document) {
  std::vector<std::unique_ptr<engine::TdtpShape>> shapes;
  shapes.push_back(std::make_unique<engine::TdtpPolygonText>());
  shapes.push_back(std::make_unique<engine::TdtpCurvedText>());
  shapes.push_back(std::make_unique<engine::TdtpWavyText>());
  shapes.push_back(std::make_unique<engine::TdtpPolygonMemo>());
  shapes.push_back(std::make_unique<engine::TdtpTextShape>());
  shapes.push_back(std::make_unique<engine::TdtpMemoShape>());
  // Runs while the list holds just the six plain text kinds. The reference cast would throw for
  // the shapes added further down, which need not be texts.
  for (auto& shape : shapes) {
    auto& text = dynamic_cast<engine::TdtpTextBaseShape&>(*shape);
    text.SetFontName("DejaVu Sans");
    text.SetText("Hola");
  }
  shapes.push_back(engine::TdtpSpeechBubble::CreateWithMemo("Hola"));
  shapes.push_back(MakeShape(10, 10, 20, 20));
  auto group = MakeShape(40, 40, 30, 30);
  // This text keeps its default font and content, so the default values are covered as well.
  group->AddShape(std::make_unique<engine::TdtpCurvedText>());
  shapes.push_back(std::move(group));
  float top = 0;
  for (auto& shape : shapes) {
    // Tops run 20, 40, up to 180 for the nine shapes. With a height of 15 the boxes do not
    // overlap, so ink found in one box is not a neighbour's.
    shape->SetDocBounds(10, top += 20, 60, 15);
    document.AddShape(std::move(shape));
  }
}

// Each shape of the tree as its class, and a text's font and text.
void Describe(engine::TdtpShape& shape, std::vector<std::string>& out) {
  // Parents come before their children, in drawing tree order. Depth is not recorded, so equal
  // lists mean the same shapes in the same sequence.
  std::string line = shape.ClassName();
  if (auto* text = dynamic_cast<engine::TdtpTextBaseShape*>(&shape))
    line += " " + text->GetFontName() + " " + text->Text();
  out.push_back(line);
  for (int i = 0; i < shape.GetShapeCount(); ++i) Describe(*shape.GetShapes(i), out);
}

std::vector<std::string> Description(TdtpDocument& document) {
  std::vector<std::string> out;
  Describe(*document.GetPages(0), out);
  return out;
}

// Whether the shape's box shows anything but the paper on the page drawn at 2 pixels per mm.
bool ShowsInk(TdtpDocument& document, const engine::TdtpShape& shape) {
  // 420 pixels across a page 210 mm wide give the 2 pixels per mm used below.
  std::unique_ptr<platform::TBitmap32> page =
      engine::CreateShapeBitmap(*document.GetPages(0), 420, false);
  if (!page) return false;
  // A box at left 10, top 20, 60 wide and 15 high is searched in rows 40 to 69 and columns 20 to
  // 139. One pixel that is not white is enough.
  for (int y = static_cast<int>(2 * shape.DocTop()); y < 2 * shape.GetDocBottom(); ++y)
    for (int x = static_cast<int>(2 * shape.DocLeft()); x < 2 * shape.GetDocRight(); ++x)
      if (page->Pixel(x, y) != platform::clWhite32) return true;
  return false;
}

TEST(DtpDocumentArchive, RoundTripLoadsPagesWhenFirstShown) {
  testsupport::TempDir dir;
  DocumentFixture saved;
  FillPages(saved.document, 3);
  // Unlike the defaults used for an index without settings, these values must travel through the
  // stored index to come back.
  saved.document.SetDefaultGridSize(7);
  saved.document.SetFontEmbedding(true);
  saved.document.SaveToFile(dir / "doc.dtp");
  EXPECT_TRUE(saved.document.Storage()->StreamExists("Fonts.dat"));

  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.LoadFromFile(dir / "doc.dtp");
  ASSERT_EQ(d.GetPageCount(), 3);
  EXPECT_FALSE(d.Modified());
  EXPECT_FLOAT_EQ(d.DefaultGridSize(), 7);
  EXPECT_TRUE(d.FontEmbedding());
  // The first page is current after loading and is therefore read at once, while the others wait.
  EXPECT_TRUE(d.GetPages(0)->Loaded());
  EXPECT_FALSE(d.GetPages(1)->Loaded());
  // Thumbnails have streams of their own, so a page can be previewed before it is read.
  EXPECT_NE(d.GetPages(1)->GetThumbnail(), nullptr);
  d.SetCurrentPageIndex(2);
  EXPECT_TRUE(d.GetPages(2)->Loaded());
  EXPECT_EQ(d.GetPages(2)->GetShapeCount(), 3);
  EXPECT_FALSE(d.IsLoading());
  EXPECT_FALSE(d.IsBusy());
  // A page copied before it was shown keeps its content.
  d.CopyPage(1, 1);
  EXPECT_EQ(d.GetPages(2)->GetShapeCount(), 2);
}

// Works in three stages: save with the fonts embedded, open and save again with no system fonts,
// then open with the fonts back. The descriptions must agree at each stage, so a substitute face
// must not replace the stored font name.
TEST(DtpDocumentArchive, TextsOpenWhereNoFontIsInstalledAndKeepTheirFonts) {
  testsupport::TempDir dir;
  std::vector<std::string> shapes;
  {
    DocumentFixture saved;
    saved.document.SetFontEmbedding(true);
    AddEveryKindOfText(saved.document);
    saved.document.SaveToFile(dir / "doc.dtp");
    shapes = Description(saved.document);
  }
  ASSERT_EQ(shapes.size(), 12u);  // the page, nine shapes, the bubble's memo, the group's text
  {
    // Declared before the document, so the fonts stay hidden for the document's whole life, its
    // destruction included.
    const NoSystemFonts none;
    DocumentFixture f;
    f.document.LoadFromFile(dir / "doc.dtp");
    EXPECT_EQ(Description(f.document), shapes);
    // The embedded glyphs stand in for the missing face.
    EXPECT_TRUE(ShowsInk(f.document, *f.document.GetShapes(0)));
    // Saved while the faces are absent; a font name lost here would show up in the last
    // comparison.
    f.document.SaveToFile(dir / "again.dtp");
  }
  DocumentFixture f;
  f.document.LoadFromFile(dir / "again.dtp");
  EXPECT_EQ(Description(f.document), shapes);
}

TEST(DtpDocumentArchive, PagesNotReadYetKeepTheirStreamsWhenDefaultsChange) {
  DocumentFixture saved;
  FillPages(saved.document, 3);
  platform::TMemoryStream bytes = SavedBytes(saved.document);

  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.LoadFromStream(bytes);
  // Taken before the colour changes, as the reference for the save below.
  const std::string page3 = StreamText(*d.Storage(), "Page0003.xml");
  d.SetDefaultPageColor(0x00FFFF);  // marks every default page stale, read or not
  d.SaveToArchive();
  // The page has no shapes in memory yet. Writing it from memory would replace its stored shapes
  // with nothing.
  EXPECT_EQ(StreamText(*d.Storage(), "Page0003.xml"), page3);
  d.SetCurrentPageIndex(2);
  EXPECT_EQ(d.GetCurrentPage()->GetShapeCount(), 3);
}

TEST(DtpDocumentArchive, DeletingTheCurrentPageLoadsItsSuccessor) {
  DocumentFixture saved;
  FillPages(saved.document, 3);
  platform::TMemoryStream bytes = SavedBytes(saved.document);

  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.LoadFromStream(bytes);
  // Makes sure the page is unread, or the check after the deletion would prove nothing.
  ASSERT_FALSE(d.GetPages(1)->Loaded());
  d.DeletePage(0);
  ASSERT_EQ(d.CurrentPageIndex(), 0);
  // The old index 1 moves to index 0 and becomes current without SetCurrentPageIndex being called,
  // so the deletion has to read it.
  EXPECT_TRUE(d.GetCurrentPage()->Loaded());
  EXPECT_EQ(d.GetCurrentPage()->GetShapeCount(), 2);
  // The page after it was not shown and stays unread.
  EXPECT_FALSE(d.GetPages(1)->Loaded());
}

TEST(DtpDocumentArchive, GapsInThePageNumbersCountAsPages) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  EXPECT_EQ(ErrorOfLoad(d, {{"Index.xml", kIndex},
                            {"Page0001.xml", kPage},
                            {"Page0005.xml", kPage},
                            {"PageXY.xml", kPage}}),
            "");
  // The highest number, 5, sets the count, so pages 2 to 4 exist without streams. PageXY.xml
  // carries no number and adds no page.
  ASSERT_EQ(d.GetPageCount(), 5);
  try {
    d.SetCurrentPageIndex(2);
    FAIL();
  } catch (const engine::EzsStorageError& e) {
    EXPECT_STREQ(e.what(), "Stream \"Page0003.xml\" not found in the storage");
  }
  // The flag has to be reset on the error path too, or the document would look as if it were still
  // loading.
  EXPECT_FALSE(d.IsLoading());
  // Saving writes the page that was shown (empty) and leaves the ones never read alone.
  d.SaveToArchive();
  EXPECT_TRUE(d.Storage()->StreamExists("Page0003.xml"));
  // Page 4 was not shown, so saving does not invent a stream for it.
  EXPECT_FALSE(d.Storage()->StreamExists("Page0004.xml"));
}

TEST(DtpDocumentArchive, MissingOrEmptyIndex) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  // A shape of its own lets the last checks tell the old document from a freshly loaded or emptied
  // one.
  f.AddShape(0, 0);
  EXPECT_EQ(ErrorOfLoad(d, {{"Page0001.xml", kPage}}),
            "Stream \"Index.xml\" not found in the storage");
  EXPECT_EQ(ErrorOfLoad(d, {{"Index.xml", ""}}), "No index found in archive");
  // The text comes from the XML parser, so the test asks for some error and not for its wording.
  EXPECT_NE(ErrorOfLoad(d, {{"Index.xml", "<Document"}}), "");
  // Fails earlier than the cases above: these bytes are no archive at all, so no stream can be
  // looked up.
  platform::TMemoryStream notAnArchive(std::vector<uint8_t>(100, 'x'));
  EXPECT_THROW(d.LoadFromStream(notAnArchive), std::runtime_error);
  EXPECT_FALSE(d.IsBusy());
  EXPECT_FALSE(d.IsLoading());
  // The document open before stays as it was.
  EXPECT_EQ(d.GetPageCount(), 1);
  EXPECT_EQ(d.GetShapeCount(), 1);
}

TEST(DtpDocumentArchive, LoadOfAMissingFile) {
  DocumentFixture f;
  testsupport::TempDir dir;
  const auto name = dir / "none.dtp";
  try {
    f.document.LoadFromFile(name);
    FAIL();
  } catch (const engine::EDocumentError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot find file \"" + name.string() + "\"");
  }
  EXPECT_EQ(f.document.GetPageCount(), 1);  // nothing lost
}

// Most values are set away from what an index without them gives, such as a thumbnail of 120 by 90
// against 80 by 60, so a setting that was not stored would show.
TEST(DtpDocumentArchive, SettingsRoundTrip) {
  DocumentFixture saved;
  TdtpDocument& s = saved.document;
  s.SetHandleColor(0x123456);
  s.SetQuality(engine::sfLanczos);
  s.SetHotzoneScrolling(engine::hzsAlways);
  s.SetShowMargins(false);
  s.SetSnapToGrid(true);
  s.SetStepAngle(15);
  s.SetDefaultPageColor(0x00FF00);
  s.SetDefaultBackgroundTiled(true);
  s.SetThumbnailWidth(120);
  s.SetThumbnailHeight(90);
  s.SetStoreThumbnails(false);
  platform::TMemoryStream bytes;
  s.SaveToStream(bytes);
  bytes.SetPosition(0);

  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.LoadFromStream(bytes);
  EXPECT_EQ(d.HandleColor(), 0x123456u);
  EXPECT_EQ(d.Quality(), engine::sfLanczos);
  EXPECT_EQ(d.HotzoneScrolling(), engine::hzsAlways);
  EXPECT_FALSE(d.ShowMargins());
  EXPECT_TRUE(d.SnapToGrid());
  EXPECT_FLOAT_EQ(d.StepAngle(), 15);
  EXPECT_EQ(d.DefaultPageColor(), 0x00FF00u);
  EXPECT_TRUE(d.DefaultBackgroundTiled());
  EXPECT_EQ(d.ThumbnailWidth(), 120);
  EXPECT_EQ(d.ThumbnailHeight(), 90);
  EXPECT_FALSE(d.StoreThumbnails());
  // With storing switched off, the save leaves out the thumbnail stream itself.
  EXPECT_FALSE(d.Storage()->StreamExists("Thumb0001.bmp"));
}

TEST(DtpDocumentArchive, BadSettingsFallBackToTheReadDefaults) {
  // Elements go inside the Document element of the index; check then looks at the loaded settings.
  struct Case {
    std::string elements;
    std::function<void(const TdtpDocument&)> check;
  };
  const Case cases[] = {
      {"",
       [](const TdtpDocument& d) {
         // With no elements at all, these are the values used when a setting is absent.
         EXPECT_EQ(d.ThumbnailWidth(), 80);
         EXPECT_EQ(d.ThumbnailHeight(), 60);
         EXPECT_FLOAT_EQ(d.DefaultPageWidth(), 210);
         EXPECT_EQ(d.DefaultGridColor(), 0xFFFFC0u);
         EXPECT_FLOAT_EQ(d.RenderDpm(), 5.905512f);
         EXPECT_FALSE(d.ShowMargins());
         EXPECT_EQ(d.Quality(), engine::sfNearest);
       }},
      {"<StretchFilter>4</StretchFilter>",
       [](const TdtpDocument& d) { EXPECT_EQ(d.Quality(), engine::sfNearest); }},
      {"<StretchFilter>99</StretchFilter><ViewStyle>7</ViewStyle>",
       [](const TdtpDocument& d) {
         // 99 and 7 lie outside their enumerations and must not be cast into them.
         EXPECT_EQ(d.Quality(), engine::sfNearest);
         EXPECT_EQ(d.ViewStyle(), engine::vsPrintLayout);
       }},
      {"<ViewStyle>1</ViewStyle><HotzoneScrolling>-1</HotzoneScrolling>",
       [](const TdtpDocument& d) {
         // Settings are judged separately: the valid view style is kept although the scrolling
         // value beside it is rejected.
         EXPECT_EQ(d.ViewStyle(), engine::vsNormal);
         EXPECT_EQ(d.HotzoneScrolling(), engine::hzsNoScroll);
       }},
      {"<RenderDpm>-3</RenderDpm><ScreenDpm>0</ScreenDpm>",
       [](const TdtpDocument& d) {
         // Zero and negative resolutions are both refused, and the scale gets the same fallback.
         EXPECT_FLOAT_EQ(d.RenderDpm(), 5.905512f);
         EXPECT_FLOAT_EQ(d.Scale(), 5.905512f);
       }},
      {"<DefaultPageWidth>-1</DefaultPageWidth><DefaultPageHeight>1e30</DefaultPageHeight>",
       [](const TdtpDocument& d) {
         // Too small and too large are treated differently: -1 gives the default 210, while 1e30
         // is cut to the upper limit 10000.
         EXPECT_FLOAT_EQ(d.DefaultPageWidth(), 210);
         EXPECT_FLOAT_EQ(d.DefaultPageHeight(), 10000);
       }},
      {"<ThumbnailWidth>100000</ThumbnailWidth><ThumbnailHeight>-5</ThumbnailHeight>",
       [](const TdtpDocument& d) {
         // The same rule for thumbnails: 100000 is cut to 1024, and -5 gives the default 60.
         EXPECT_EQ(d.ThumbnailWidth(), 1024);
         EXPECT_EQ(d.ThumbnailHeight(), 60);
       }},
  };
  for (const Case& c : cases) {
    // A new document per case, so no setting is carried over from the case before.
    DocumentFixture f;
    const std::string index = "<?xml version=\"1.0\"?><Document>" + c.elements + "</Document>";
    ASSERT_EQ(ErrorOfLoad(f.document, {{"Index.xml", index}, {"Page0001.xml", kPage}}), "");
    c.check(f.document);
    // Rendering with the read quality works.
    EXPECT_NE(f.document.CreateQualityResampler(), nullptr) << c.elements;
  }
}

TEST(DtpDocumentArchive, DefaultBackgroundRoundTrip) {
  DocumentFixture saved;
  // Width and height differ, and so do the colour channels, so a swap of either would be noticed.
  platform::TBitmap32 picture(6, 4);
  picture.Clear(0xFF2040FF);
  saved.document.DefaultBackground()->SetBitmap(&picture);
  platform::TMemoryStream bytes = SavedBytes(saved.document);

  DocumentFixture f;
  f.document.LoadFromStream(bytes);
  engine::TdtpBitmapResource& background = *f.document.DefaultBackground();
  // The bitmap is read between BeginAccess and EndAccess, and the pointer is not used after that.
  background.BeginAccess();
  const platform::TBitmap32* read = background.GetBitmap();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Width(), 6);
  EXPECT_EQ(read->Height(), 4);
  EXPECT_EQ(read->Pixel(2, 2), 0xFF2040FFu);
  background.EndAccess();
}

TEST(DtpDocumentArchive, AdditionalInfoEvents) {
  DocumentFixture saved;
  // The handler adds its own element to the node it is given; the load handler below gets a node
  // where that element can be found by name. The documents are separate, so the text can come from
  // the bytes alone.
  saved.document.OnSaveAdditionalInfo = [](TdtpDocument*, pugi::xml_node node) {
    node.append_child("Mine").text().set("yes");
  };
  platform::TMemoryStream bytes = SavedBytes(saved.document);
  DocumentFixture f;
  std::string mine;
  f.document.OnLoadAdditionalInfo = [&](TdtpDocument*, pugi::xml_node node) {
    mine = node.child_value("Mine");
  };
  f.document.LoadFromStream(bytes);
  EXPECT_EQ(mine, "yes");
}

}  // namespace
}  // namespace enginetest
