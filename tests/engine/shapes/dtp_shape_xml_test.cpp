/*
 * Checks how shapes are stored and restored, first as XML nodes and then as shape strings, which
 * pack resource streams and XML into one binary string. Most round trips write a tree, load it
 * into another shape and compare the XML of both, so a lost value shows up as a text difference.
 * Loading creates children through the class registry, which the fixture fills beforehand.
 * FakeShapeDocument collects load errors and supplies the storage that resource streams are read
 * from and written to. The damaged inputs show which errors are tolerated and which must leave
 * shape and storage unchanged.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "../fake_shape_document.h"
#include "../shape_test_classes.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/storage/shape_string.h"
#include "engine/storage/stream_integers.h"
#include "engine/storage/xml_values.h"
#include "engine/storage/zs_storage.h"
#include "platform/memory_stream.h"

namespace {

using namespace engine;
using enginetest::FailingShape;
using enginetest::FakeShapeDocument;
using enginetest::MakeShape;
using enginetest::ResourceShape;
using enginetest::XmlOf;

// Keeps document order and repeated names, so comparing the lists also checks the order of
// writing.
std::vector<std::string> ChildNames(pugi::xml_node node) {
  std::vector<std::string> names;
  for (pugi::xml_node c : node.children()) names.push_back(c.name());
  return names;
}

// The returned node is only a handle into doc, so the caller has to keep doc alive while using it.
pugi::xml_node Parse(pugi::xml_document& doc, const std::string& xml) {
  LoadXmlFromString(doc, xml);
  return doc.document_element();
}

// Both arguments go in unescaped; extra is expected to be finished markup.
std::string ChildXml(const std::string& className, const std::string& extra = "") {
  return "<Shape><ClassName>" + className + "</ClassName>" + extra + "</Shape>";
}

// Copies the text byte for byte, so zero bytes in it would survive.
void WriteStream(TzsStorage& storage, const std::string& name, const std::string& data) {
  platform::TMemoryStream in(std::vector<uint8_t>(data.begin(), data.end()));
  storage.WriteStream(name, in);
}

std::string ReadStream(TzsStorage& storage, const std::string& name) {
  platform::TMemoryStream out;
  storage.ReadStream(name, out);
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

// A tree with every base value away from its default.
std::unique_ptr<TdtpShape> RichTree() {
  auto root = MakeShape(10.5f, 20.25f, 100, 50);
  // UTF-8 bytes, an ampersand and angle brackets together test both the encoding and the escaping
  // of markup characters.
  root->SetName("Gr\xC3\xBCn & <root>");
  root->SetGrouped(true);
  root->SetTag(-7);
  root->SetMasterAlpha(128);
  root->SetCurbs(1, 2, 3, 4.5f);
  root->Constraints() = {1, 2, 300, 400};
  root->SetAllowMove(false);
  root->SetAllowEdit(false);
  root->SetAnchors({TdtpAnchor::PosXProp, TdtpAnchor::BottomLock});
  auto child = MakeShape(1, 2, 3, 4);
  child->SetDocAngle(33.3f);
  child->SetMirrored(true);
  child->SetFlipped(true);
  child->SetVisible(false);
  child->SetPreserveAspect(true);
  // A derived class below a plain child, so that a round trip has to restore the class as well as
  // the values.
  auto grandchild = std::make_unique<ResourceShape>();
  grandchild->resources = {"logo.png"};
  // Very small and large numbers next to each other, to show whether the number format loses
  // digits.
  grandchild->SetDocBounds(0.001f, 1234567, 0.5f, 0.25f);
  child->AddShape(std::move(grandchild));
  root->AddShape(std::move(child));
  root->AddShape(MakeShape(5, 5, 5, 5));
  return root;
}

class ShapeXml : public ::testing::Test {
 protected:
  // Needed before a load: an unregistered class name would come back as the base class, and the
  // casts to the test classes would be wrong.
  void SetUp() override { enginetest::RegisterTestShapeClasses(); }
};

TEST_F(ShapeXml, NewShapeWritesOnlyClassNameIdAndAnchors) {
  TdtpShape shape;
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("shape");
  shape.SaveToXml(node);
  // Values at their default are left out. Anchors are written even at their initial setting,
  // because a missing element and an empty one mean different things when loading.
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"ClassName", "Id", "Anchors"}));
  EXPECT_STREQ(node.child_value("ClassName"), "TdtpShape");
  EXPECT_EQ(node.child_value("Id"), shape.Id());
  const pugi::xml_node anchors = node.child("Anchors");
  EXPECT_EQ(ChildNames(anchors), (std::vector<std::string>{"default", "LeftLock", "TopLock"}));
  for (pugi::xml_node flag : anchors.children()) EXPECT_STREQ(flag.text().get(), "True");
}

TEST_F(ShapeXml, MasterAlphaIsTwoHexDigits) {
  TdtpShape shape;
  shape.SetMasterAlpha(128);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("shape");
  shape.SaveToXml(node);
  // 128 is hexadecimal 80; the dollar sign marks the base, and loading has to read the same form
  // back.
  EXPECT_STREQ(node.child_value("MasterAlpha"), "$80");
  TdtpShape loaded;
  loaded.LoadFromXml(node);
  EXPECT_EQ(loaded.MasterAlpha(), 128);
}

TEST_F(ShapeXml, TreeRoundTripsThroughXmlShapeStringCloneAndAssign) {
  auto tree = RichTree();
  const std::string xml = XmlOf(*tree);
  // The root has two children, so an Index of 2 shows that the numbering starts at 1.
  EXPECT_NE(xml.find("<Shape Index=\"2\">"), std::string::npos);

  pugi::xml_document doc;
  std::unique_ptr<TdtpShape> loaded = TdtpShape::CreateFromXml(Parse(doc, xml));
  // Compares complete texts, which covers ids, nesting and order at once.
  EXPECT_EQ(XmlOf(*loaded), xml);
  EXPECT_EQ(loaded->Name(), "Gr\xC3\xBCn & <root>");
  ASSERT_EQ(loaded->GetShapeCount(), 2);
  TdtpShape* grandchild = loaded->GetShapes(0)->GetShapes(0);
  EXPECT_STREQ(grandchild->ClassName(), "TTestResourceShape");
  EXPECT_EQ(static_cast<ResourceShape*>(grandchild)->resources,
            std::vector<std::string>{"logo.png"});
  EXPECT_FLOAT_EQ(loaded->GetShapes(0)->DocAngle(), 33.3f);
  // The cached cosine and sine follow the loaded angle.
  const platform::TFloatPoint turned = loaded->GetShapes(0)->LocalToParent({1, 0});
  // The angle comes from the XML, but turning points uses values derived from it. Equal results
  // for (1, 0) show that loading refreshed them.
  const platform::TFloatPoint expected = tree->GetShapes(0)->LocalToParent({1, 0});
  EXPECT_FLOAT_EQ(turned.X, expected.X);
  EXPECT_FLOAT_EQ(turned.Y, expected.Y);

  TdtpShape unpacked;
  // The same tree again, this time through the packed string form.
  unpacked.LoadFromString(ShapeToString(*tree));
  EXPECT_EQ(XmlOf(unpacked), xml);

  EXPECT_EQ(XmlOf(*tree->Clone()), xml);

  TdtpShape assigned;
  tree->OnChange = [](TdtpShape*) {};
  // A child that has to disappear: Assign replaces the old content and does not add to it.
  assigned.AddShape(MakeShape(0, 0, 1, 1));
  assigned.Assign(*tree);
  EXPECT_EQ(XmlOf(assigned), xml);
  // Event handlers are not part of the XML, so this one can only have arrived through Assign
  // itself.
  ASSERT_TRUE(assigned.OnChange);
  // Assigning a shape to itself must not clear it before reading from it.
  assigned.Assign(assigned);
  EXPECT_EQ(XmlOf(assigned), xml);
}

TEST_F(ShapeXml, AnchorsElementReplacesTheSetOnlyWhenPresent) {
  pugi::xml_document doc;
  TdtpShape without;
  // Without the element the initial set stays, while other values are still loaded.
  without.LoadFromXml(Parse(doc, "<shape><DocLeft>3</DocLeft></shape>"));
  EXPECT_EQ(without.Anchors(), TdtpAnchors::Initial());
  EXPECT_EQ(without.DocLeft(), 3);
  TdtpShape empty;
  // An empty element means no anchors at all. The lower-case name shows that element names are
  // matched regardless of case.
  empty.LoadFromXml(Parse(doc, "<shape><anchors/></shape>"));
  EXPECT_EQ(empty.Anchors(), TdtpAnchors());
  TdtpShape some;
  // Only flags with the value True enter the set, and the initial LeftLock is gone because the
  // element replaces everything.
  some.LoadFromXml(Parse(doc,
                         "<shape><Anchors><RightLock>True</RightLock><TopLock>False</TopLock>"
                         "</Anchors></shape>"));
  EXPECT_EQ(some.Anchors(), TdtpAnchors{TdtpAnchor::RightLock});
}

TEST_F(ShapeXml, IdIsKeptWhenTheNodeHasNone) {
  TdtpShape shape;
  const std::string id = shape.Id();
  pugi::xml_document doc;
  shape.LoadFromXml(Parse(doc, "<shape/>"));
  EXPECT_EQ(shape.Id(), id);
  // An id in the node replaces the current one as it stands; its form is not checked.
  shape.LoadFromXml(Parse(doc, "<shape><Id>{X}</Id></shape>"));
  EXPECT_EQ(shape.Id(), "{X}");
}

TEST_F(ShapeXml, DamagedGeometryReadsAsTheDefault) {
  TdtpShape shape;
  pugi::xml_document doc;
  shape.LoadFromXml(Parse(doc,
                          "<shape><DocLeft>nan</DocLeft><DocTop>12.5</DocTop>"
                          "<DocWidth>1e30</DocWidth><DocHeight>-1e8</DocHeight>"
                          "<DocAngle>inf</DocAngle></shape>"));
  // Values that are not finite or lie far out of range become 0 one by one, so the sound DocTop
  // next to them keeps its 12.5.
  EXPECT_EQ(shape.DocLeft(), 0);
  EXPECT_EQ(shape.DocTop(), 12.5f);
  EXPECT_EQ(shape.DocWidth(), 0);
  EXPECT_EQ(shape.DocHeight(), 0);
  EXPECT_EQ(shape.DocAngle(), 0);
}

TEST_F(ShapeXml, FixedChildrenAreReusedInOrder) {
  TdtpShape group;
  auto fixed = MakeShape(0, 0, 1, 1);
  // A fixed child survives the clearing at the start of a load and is then filled from the first
  // child element.
  fixed->SetFixed(true);
  TdtpShape* kept = fixed.get();
  group.AddShape(std::move(fixed));
  group.AddShape(MakeShape(0, 0, 1, 1));  // not fixed: cleared
  pugi::xml_document doc;
  group.LoadFromXml(Parse(doc, "<shape>" + ChildXml("TdtpShape", "<Name>a</Name>") +
                                   ChildXml("TTestResourceShape", "<Name>b</Name>") +
                                   ChildXml("TdtpShape", "<Name>c</Name>") + "</shape>"));
  ASSERT_EQ(group.GetShapeCount(), 3);
  // The same object as before, so pointers held to a fixed child stay valid across a load.
  EXPECT_EQ(group.GetShapes(0), kept);
  EXPECT_EQ(kept->Name(), "a");
  EXPECT_STREQ(group.GetShapes(1)->ClassName(), "TTestResourceShape");
  // The loaded hook ran exactly once for the newly created child.
  EXPECT_EQ(static_cast<ResourceShape*>(group.GetShapes(1))->loadedCount, 1);
  EXPECT_EQ(group.GetShapes(2)->Name(), "c");
}

TEST_F(ShapeXml, FailingChildIsReportedAndDroppedWhileSiblingsLoad) {
  FakeShapeDocument document;
  document.undoOn = false;
  TdtpShape group;
  group.SetDocument(&document);
  auto fixed = std::make_unique<FailingShape>();
  fixed->SetFixed(true);
  TdtpShape* kept = fixed.get();
  group.AddShape(std::move(fixed));
  pugi::xml_document doc;
  const std::string fail = "<Fail>True</Fail>";
  // The first failing element meets the fixed child and the second gets a newly created one, so
  // both ways of handling a failure occur in one load.
  group.LoadFromXml(Parse(doc, "<shape>" + ChildXml("TTestFailingShape", "<Name>f1</Name>" + fail) +
                                   ChildXml("TdtpShape", "<Name>ok1</Name>") +
                                   ChildXml("TTestFailingShape", "<Name>f2</Name>" + fail) +
                                   ChildXml("TdtpShape", "<Name>ok2</Name>") + "</shape>"));
  // Both messages arrive in document order, and the load itself does not throw.
  EXPECT_EQ(document.loadErrors, (std::vector<std::string>{"broken f1", "broken f2"}));
  // The reused fixed child stays; only the child made for the failing element went.
  ASSERT_EQ(group.GetShapeCount(), 3);
  EXPECT_EQ(group.GetShapes(0), kept);
  EXPECT_EQ(group.GetShapes(1)->Name(), "ok1");
  EXPECT_EQ(group.GetShapes(2)->Name(), "ok2");
}

TEST_F(ShapeXml, UnknownClassesLoadAsTheBase) {
  TdtpShape group;
  pugi::xml_document doc;
  group.LoadFromXml(
      Parse(doc, "<shape>" + ChildXml("TNoSuchShape", "<DocWidth>4</DocWidth>") + "</shape>"));
  ASSERT_EQ(group.GetShapeCount(), 1);
  EXPECT_STREQ(group.GetShapes(0)->ClassName(), "TdtpShape");
  // Only the class is lost; the properties the base class knows are still read.
  EXPECT_EQ(group.GetShapes(0)->DocWidth(), 4);
}

TEST_F(ShapeXml, NilNodesAndDeepNestingAreRefused) {
  TdtpShape shape;
  try {
    // A default-constructed node refers to nothing and has to be refused with a clear message
    // before it is read.
    shape.LoadFromXml(pugi::xml_node());
    FAIL();
  } catch (const EXmlError& e) {
    EXPECT_STREQ(e.what(), "XML Node is not assigned");
  }
  std::string xml;
  // 5000 levels are far more than loading accepts; a recursive load without a limit could exhaust
  // the stack.
  for (int i = 0; i < 5000; ++i) xml += "<Shape>";
  for (int i = 0; i < 5000; ++i) xml += "</Shape>";
  FakeShapeDocument document;
  document.undoOn = false;
  TdtpShape root;
  root.SetDocument(&document);
  pugi::xml_document doc;
  root.LoadFromXml(Parse(doc, xml));
  // One error for the whole document: loading stops at the limit, so the levels below it are not
  // visited and cannot report again.
  ASSERT_EQ(document.loadErrors.size(), 1u);
  EXPECT_EQ(document.loadErrors[0], "Shapes are nested too deeply");
  int depth = 0;
  // Follows the first child down to measure what was kept. The outer levels remain, but no more
  // than 100 of them.
  for (const TdtpShape* s = &root; s->GetShapeCount() > 0; s = s->GetShapes(0)) ++depth;
  EXPECT_LT(depth, 101);
}

TEST_F(ShapeXml, AdditionalInfoHooksSeeTheNode) {
  FakeShapeDocument document;
  // Called while saving, so the extra element ends up in the text that XmlOf returns.
  document.onSaveInfo = [](TdtpShape*, pugi::xml_node node) { WriteString(node, "Extra", "x"); };
  std::string seen;
  // Called while loading with the shape's own node, from which the extra element can be read back.
  document.onLoadInfo = [&](TdtpShape*, pugi::xml_node node) {
    seen = ReadString(node, "Extra", "");
  };
  TdtpShape shape;
  shape.SetDocument(&document);
  pugi::xml_document doc;
  LoadXmlFromString(doc, XmlOf(shape));
  shape.LoadFromXml(doc.document_element());
  EXPECT_EQ(seen, "x");
}

// --- shape strings ---

TEST_F(ShapeXml, PackageWithoutResourcesIsCountLengthAndXml) {
  ResourceShape shape;  // names resources, but without a document it has no archive
  shape.resources = {"a.png"};
  const std::string package = ShapeToString(shape);
  ASSERT_GE(package.size(), 8u);
  // Four zero bytes: a stream count of 0, so the XML length follows directly.
  EXPECT_EQ(package.substr(0, 4), std::string(4, '\0'));
  platform::TMemoryStream in(std::vector<uint8_t>(package.begin() + 4, package.end()));
  // The length counts the XML alone, which is the package without its two 4-byte integers.
  EXPECT_EQ(ReadLE<int32_t>(in), static_cast<int32_t>(package.size() - 8));
  EXPECT_EQ(package.substr(8), XmlOf(shape));
  EXPECT_NE(package.find("<shape>"), std::string::npos);
}

TEST_F(ShapeXml, PackagesCarryTheResourceStreams) {
  TzsStorage source, target;
  WriteStream(source, "abcdefgh.png", "PNGDATA");
  // An older stream of the same name, there to prove that loading overwrites it.
  WriteStream(target, "abcdefgh.png", "stale");
  FakeShapeDocument from, to;
  from.storage = &source;
  to.storage = &target;
  ResourceShape shape;
  shape.SetDocument(&from);
  // The second name has no stream in the source; packing must not fail on it.
  shape.resources = {"abcdefgh.png", "gone.png"};
  const std::string package = ShapeToString(shape);
  // Count 2; the 12-character name as its length and bytes; the data; the missing stream empty.
  std::string expected;
  auto put = [&](int32_t v) {
    // Builds the integer from its lowest byte upwards, so the expected bytes do not depend on the
    // machine's byte order.
    for (int i = 0; i < 4; ++i) expected += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(2);
  put(12);
  expected += "abcdefgh.png";
  put(7);
  expected += "PNGDATA";
  put(8);
  expected += "gone.png";
  put(0);
  // Only the resource part is compared; the XML comes after it.
  EXPECT_EQ(package.substr(0, expected.size()), expected);

  ResourceShape copy;
  copy.SetDocument(&to);
  copy.LoadFromString(package);
  EXPECT_EQ(ReadStream(target, "abcdefgh.png"), "PNGDATA");
  // A stream packed as empty because it was missing is not created in the target, although its
  // name stays in the shape's list.
  EXPECT_FALSE(target.StreamExists("gone.png"));
  EXPECT_EQ(copy.resources, shape.resources);
  EXPECT_EQ(copy.Id(), shape.Id());
  EXPECT_EQ(copy.loadedCount, 1);
  TdtpShape untouched;
  untouched.LoadFromString("");
  EXPECT_EQ(untouched.GetShapeCount(), 0);
}

TEST_F(ShapeXml, DamagedPackagesChangeNothing) {
  TzsStorage storage;
  WriteStream(storage, "res", "original");
  FakeShapeDocument document;
  document.storage = &storage;
  ResourceShape shape;
  shape.SetDocument(&document);
  shape.resources = {"res"};
  std::string good = ShapeToString(shape);
  // The same length, so the offsets and lengths in the package stay valid. The new text reveals
  // whether a damaged package wrote to the storage.
  good.replace(good.find("original"), 8, "replaced");
  // Overwrites four bytes of a copy in little-endian order. The offsets follow from the layout:
  // count at 0, name length at 4, "res" at 8, stream length at 11, its 8 bytes at 15, XML length
  // at 23.
  auto withInt = [&](size_t at, int32_t v) {
    std::string p = good;
    for (int i = 0; i < 4; ++i) p[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return p;
  };
  // The first literal ends at its first zero byte when it becomes a string, so that package is a
  // single byte long.
  const std::string damaged[] = {
      "\1\0\0",                          // shorter than a count
      withInt(0, 0x7FFFFFFF),            // stream count
      withInt(0, -1),                    //
      withInt(4, 1 << 30),               // name length
      withInt(11, 0x7FFFFFF0),           // stream length
      good.substr(0, good.size() - 10),  // XML cut short
      withInt(23, -3),                   // XML length
  };
  TdtpShape target;
  target.SetDocument(&document);
  target.SetName("before");
  for (const std::string& package : damaged) {
    // The whole package has to be checked before anything is applied. A bad XML length or cut XML
    // is found only after the stream has been read, and by then neither the name nor the stored
    // data may have changed.
    EXPECT_THROW(target.LoadFromString(package), std::runtime_error) << package.size();
    EXPECT_EQ(target.Name(), "before");
    EXPECT_EQ(ReadStream(storage, "res"), "original");
  }
}

}  // namespace
