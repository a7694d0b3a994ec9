/*
 * Checks copying, cutting and pasting of shapes through a selection text: an XML document whose
 * shape elements hold a class name and a Base64 package of the shape's XML and streams. Tests go
 * either through CopySelection and Paste, with FakeClipboard as the system buffer, or straight
 * through SelectionToXml and SelectionFromXml. They cover where pasted shapes land, how streams
 * brought along are renamed beside the document's own, and that a damaged text leaves the document
 * without new shapes.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "../document_test_support.h"
#include "engine/document/dtp_document.h"
#include "engine/shapes/dtp_bitmap_shape.h"
#include "engine/storage/resource_package.h"
#include "engine/storage/xml_values.h"
#include "engine/text/text_clipboard.h"
#include "platform/base64.h"
#include "platform/memory_stream.h"

namespace enginetest {
namespace {

using engine::TdtpDocument;

// The system copy buffer for a test: holds text or none, and is installed while it lives.
class FakeClipboard : public engine::ITextClipboard {
 public:
  // Registers its own address globally, so two of these must not overlap: the first one destroyed
  // would unregister the other.
  FakeClipboard() { engine::SetTextClipboard(this); }
  ~FakeClipboard() override { engine::SetTextClipboard(nullptr); }
  std::string GetText() override { return text; }
  void SetText(const std::string& value) override {
    text = value;
    ++writes;
  }
  std::string text;
  int writes = 0;
};

struct ClipboardFixture : DocumentFixture {
  // A member of the derived fixture, so it is installed after the document is built and removed
  // before the document goes.
  FakeClipboard clipboard;
};

std::string StreamText(engine::TzsStorage& archive, const std::string& name) {
  platform::TMemoryStream stream;
  archive.ReadStream(name, stream);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// A "Selection" text holding one base shape whose package carries the given streams.
std::string SelectionWithStreams(const std::vector<std::pair<std::string, std::string>>& streams,
                                 const std::string& extraXml = "") {
  // The streams pass through a storage of their own, so a test can pack names that the target
  // document also uses.
  engine::TzsStorage scratch;
  std::vector<std::string> names;
  for (const auto& [name, bytes] : streams) {
    platform::TMemoryStream data(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    scratch.WriteStream(name, data);
    names.push_back(name);
  }
  pugi::xml_document xml;
  engine::LoadXmlFromString(
      xml, "<shape><DocLeft>4</DocLeft><DocWidth>5</DocWidth>" + extraXml + "</shape>");
  const std::string package = engine::PackResources(&scratch, names, xml);
  // The package follows ClassName directly as text of the shape element, the same layout that
  // SelectionTextLayout checks.
  return "<?xml version=\"1.0\"?><Selection><shape><ClassName>TdtpShape</ClassName>" +
         platform::Base64Encode(package) + "</shape></Selection>";
}

TEST(DtpDocumentClipboard, RepeatedPastesCascadeByTheDefaultSize) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* original = f.AddShape(10, 20);
  // Copying takes the selected shapes, so the shape must be selected first.
  original->SetSelected(true);
  d.CopySelection();
  EXPECT_TRUE(d.CanPaste());
  d.Paste();
  ASSERT_EQ(d.GetShapeCount(), 2);
  // The copy moves by 10 both ways, from 10,20 to 20,30, so it does not hide the original.
  EXPECT_FLOAT_EQ(d.GetShapes(1)->DocLeft(), 20);
  EXPECT_FLOAT_EQ(d.GetShapes(1)->DocTop(), 30);
  // The selection passes to the pasted shape.
  EXPECT_FALSE(original->Selected());
  EXPECT_TRUE(d.GetShapes(1)->Selected());
  d.Paste();
  ASSERT_EQ(d.GetShapeCount(), 3);
  // The second paste lands at 30,40, a further step from the first copy and not again at 20,30.
  EXPECT_FLOAT_EQ(d.GetShapes(2)->DocLeft(), 30);
  EXPECT_FLOAT_EQ(d.GetShapes(2)->DocTop(), 40);
  EXPECT_FLOAT_EQ(original->DocLeft(), 10);
  // One undo takes back a whole paste.
  d.Undo();
  EXPECT_EQ(d.GetShapeCount(), 2);
}

// After a cut nothing is left at the old place to be covered, so no offset is added.
TEST(DtpDocumentClipboard, CutThenPasteKeepsThePosition) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  f.AddShape(10, 20)->SetSelected(true);
  d.CutSelection();
  EXPECT_EQ(d.GetShapeCount(), 0);
  d.Paste();
  ASSERT_EQ(d.GetShapeCount(), 1);
  EXPECT_FLOAT_EQ(d.GetShapes(0)->DocLeft(), 10);
  EXPECT_FLOAT_EQ(d.GetShapes(0)->DocTop(), 20);
}

TEST(DtpDocumentClipboard, PastingOnAnotherPageKeepsThePosition) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  f.AddShape(10, 20)->SetSelected(true);
  d.CopySelection();
  // The new page is empty; the shape count and index 0 below refer to it, since it is made
  // current.
  d.AddPage(nullptr);
  d.SetCurrentPageIndex(1);
  d.Paste();
  ASSERT_EQ(d.GetShapeCount(), 1);
  EXPECT_FLOAT_EQ(d.GetShapes(0)->DocLeft(), 10);
}

TEST(DtpDocumentClipboard, ForeignTextPastesNothingAndKeepsTheSelection) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* shape = f.AddShape(10, 20);
  shape->SetSelected(true);
  // In turn: a wrong root element, no XML, an empty text, and the right root with no shapes in it.
  // Each must return 0 before the present selection is cleared.
  for (const char* text : {"<?xml version=\"1.0\"?><Other><shape/></Other>", "not xml", "",
                           "<?xml version=\"1.0\"?><Selection/>"}) {
    EXPECT_EQ(d.SelectionFromXml(text), 0) << text;
    EXPECT_TRUE(shape->Selected());
    EXPECT_EQ(d.GetShapeCount(), 1);
  }
}

TEST(DtpDocumentClipboard, CanPasteLooksAtTheTextStart) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  // One letter short of the expected start, so it is refused.
  f.clipboard.text = "<?xm";
  EXPECT_FALSE(d.CanPaste());
  f.clipboard.text = "";
  EXPECT_FALSE(d.CanPaste());
  // Enough to be accepted although it is no complete document: the check does not parse the text.
  f.clipboard.text = "<?xml version";
  EXPECT_TRUE(d.CanPaste());
  // With this off the system text no longer counts, and the internal buffer is still empty at this
  // point.
  d.SetUseNorvik(false);
  EXPECT_FALSE(d.CanPaste());
  f.AddShape(0, 0)->SetSelected(true);
  d.CopySelection();
  EXPECT_TRUE(d.CanPaste());
  EXPECT_EQ(f.clipboard.text, "<?xml version");  // the internal buffer took the copy
}

TEST(DtpDocumentClipboard, SelectionTextLayout) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  f.AddShape(10, 20)->SetSelected(true);
  f.AddShape(30, 20);
  std::string text;
  d.SelectionToXml(text);
  pugi::xml_document xml;
  // pugixml drops the declaration by default. Without parse_declaration the first child would be
  // Selection and the next check would fail.
  ASSERT_TRUE(xml.load_string(text.c_str(), pugi::parse_default | pugi::parse_declaration));
  EXPECT_STREQ(xml.first_child().name(), "xml");
  const pugi::xml_node root = xml.document_element();
  EXPECT_STREQ(root.name(), "Selection");
  // Two shapes exist but one is selected, so one is written.
  EXPECT_EQ(std::distance(root.children("shape").begin(), root.children("shape").end()), 1);
  EXPECT_STREQ(root.child("shape").child_value("ClassName"), "TdtpShape");
  EXPECT_FALSE(platform::Base64Decode(root.child("shape").text().get()).empty());
  d.ClearSelection();
  // The string still holds the earlier selection and must be emptied, not left as it was.
  d.SelectionToXml(text);
  EXPECT_TRUE(text.empty());
}

TEST(DtpDocumentClipboard, PastedStreamsNeverReplaceTheDocumentsOwn) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  // Gives the archive an index and a page stream, so that there is something for the pasted names
  // to collide with.
  d.SaveToArchive();
  engine::TzsStorage& archive = *d.Storage();
  const std::string index = StreamText(archive, "Index.xml");
  const std::string page = StreamText(archive, "Page0001.xml");
  const int streams = archive.GetStreamCount();
  // Covers an exact clash, a clash that differs in letter case, and two names the document does
  // not use yet but would give a meaning to. The shape's Name repeats one stream name to show that
  // references are rewritten.
  const std::string text = SelectionWithStreams({{"Index.xml", "evil index"},
                                                 {"page0001.XML", "evil page"},
                                                 {"Page0009.xml", "ghost"},
                                                 {"Fonts.dat", "evil fonts"}},
                                                "<Name>Index.xml</Name>");
  ASSERT_EQ(d.SelectionFromXml(text), 1);
  EXPECT_EQ(StreamText(archive, "Index.xml"), index);
  EXPECT_EQ(StreamText(archive, "Page0001.xml"), page);
  EXPECT_FALSE(archive.StreamExists("Page0009.xml"));
  EXPECT_FALSE(archive.StreamExists("Fonts.dat"));
  // Nothing was dropped or merged: the four streams were added beside the existing ones.
  EXPECT_EQ(archive.GetStreamCount(), streams + 4);
  // The data is kept under fresh names, and the shape's reference follows its stream.
  std::string renamed;
  // The fresh name is not known beforehand, so the stream is found by its content among the
  // temporary names.
  for (int i = 0; i < archive.GetStreamCount(); ++i)
    if (engine::TzsStorage::IsTempStreamName(archive.GetStreamName(i)) &&
        StreamText(archive, archive.GetStreamName(i)) == "evil index")
      renamed = archive.GetStreamName(i);
  ASSERT_FALSE(renamed.empty());
  EXPECT_EQ(d.GetShapes(0)->Name(), renamed);
}

TEST(DtpDocumentClipboard, PasteOfAnArchivedPictureGetsItsOwnStream) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  auto picture = std::make_unique<engine::TdtpBitmapShape>();
  engine::TdtpBitmapShape* original = picture.get();
  d.AddShape(std::move(picture));
  platform::TBitmap32 pixels(8, 8);
  pixels.Clear(0xFF00FF00);
  original->Picture().LoadFromBitmap(&pixels, ".png");
  // Moves the picture into the document's archive, which gives it the stream name that the copy
  // must not share.
  original->SetStorageMode(static_cast<int>(engine::TdtpResourceStorage::rsArchive));
  ASSERT_FALSE(original->Picture().ArchiveName().empty());
  const std::string name = original->Picture().ArchiveName();
  original->SetSelected(true);
  d.CopySelection();
  d.Paste();
  ASSERT_EQ(d.GetShapeCount(), 2);
  auto* copy = dynamic_cast<engine::TdtpBitmapShape*>(d.GetShapes(1));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->Picture().ArchiveName(), name);
  EXPECT_TRUE(d.Storage()->StreamExists(copy->Picture().ArchiveName()));
  // The original keeps its name and its stream; the paste renames just the copy.
  EXPECT_EQ(original->Picture().ArchiveName(), name);
  EXPECT_TRUE(d.Storage()->StreamExists(name));
}

TEST(DtpDocumentClipboard, DamagedSelectionsRaiseAndPasteNothing) {
  ClipboardFixture f;
  TdtpDocument& d = f.document;
  const std::string good = SelectionWithStreams({});
  std::string nested;
  // Wraps 100 levels of shapes into one another, more than a paste accepts.
  for (int i = 0; i < 100; ++i) nested = "<Shape>" + nested + "</Shape>";
  const std::string deep = SelectionWithStreams({}, nested);
  const std::string truncated =
      "<?xml version=\"1.0\"?><Selection><shape><ClassName>TdtpShape</ClassName>" +
      platform::Base64Encode(std::string("\x05\0\0\0abc", 7)) + "</shape></Selection>";
  // The asterisk is outside the Base64 alphabet, so decoding itself fails here.
  const std::string notBase64 =
      "<?xml version=\"1.0\"?><Selection><shape><ClassName>TdtpShape</ClassName>AAAA*AAA</shape>"
      "</Selection>";
  for (const std::string& text : {truncated, deep, notBase64}) {
    try {
      // Puts a sound shape in front of the damaged one by joining the two texts. The count of 0
      // below therefore shows that the sound shape is not kept either: a paste succeeds as a whole
      // or not at all.
      d.SelectionFromXml(good.substr(0, good.find("</Selection>")) +
                         text.substr(text.find("<shape>")));
      ADD_FAILURE() << "accepted";
    } catch (const engine::EDocumentError& e) {
      EXPECT_STREQ(e.what(), "The pasted selection is damaged");
    }
    EXPECT_EQ(d.GetShapeCount(), 0);
  }
}

}  // namespace
}  // namespace enginetest
