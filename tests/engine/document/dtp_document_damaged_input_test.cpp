#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../document_test_support.h"
#include "engine/document/dtp_document.h"
#include "engine/pixels/polygon_outlines.h"
#include "engine/shapes/dtp_bitmap_shape.h"
#include "engine/storage/resource_package.h"
#include "engine/storage/zs_storage.h"
#include "platform/base64.h"
#include "platform/memory_stream.h"

namespace enginetest {
namespace {

using engine::TdtpDocument;

// A "Selection" text holding one picture shape kept in the archive, whose picture stream holds
// bytes that are no picture.
std::string SelectionWithDamagedPicture() {
  TdtpDocument source;
  auto picture = std::make_unique<engine::TdtpBitmapShape>();
  engine::TdtpBitmapShape& shape = *picture;
  source.AddShape(std::move(picture));
  platform::TBitmap32 pixels(4, 4);
  pixels.Clear(0xFF3060A0);
  shape.Picture().LoadFromBitmap(&pixels, ".png");
  shape.SetStorageMode(static_cast<int>(engine::TdtpResourceStorage::rsArchive));
  const std::string name = shape.Picture().ArchiveName();
  const std::string garbage = "not a picture";
  platform::TMemoryStream damaged(std::vector<uint8_t>(garbage.begin(), garbage.end()));
  engine::TzsStorage scratch;
  scratch.WriteStream(name, damaged);
  pugi::xml_document xml;
  shape.SaveToXml(xml.append_child("shape"));
  return "<?xml version=\"1.0\"?><Selection><shape><ClassName>TdtpBitmapShape</ClassName>" +
         platform::Base64Encode(engine::PackResources(&scratch, {name}, xml)) +
         "</shape></Selection>";
}

// A picture that cannot be decoded leaves its page without a thumbnail; the page and the
// picture's stream are still saved, so the document reopens with every shape.
TEST(DtpDocumentDamagedInput, APictureThatCannotBePaintedDoesNotStopTheSave) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  ASSERT_EQ(d.SelectionFromXml(SelectionWithDamagedPicture()), 1);
  platform::TMemoryStream saved;
  d.SaveToStream(saved);
  EXPECT_FALSE(d.Storage()->StreamExists("Thumb0001.bmp"));
  saved.SetPosition(0);
  TdtpDocument reopened;
  reopened.LoadFromStream(saved);
  EXPECT_EQ(reopened.GetShapeCount(), 1);
}

// A "shape" element of the given class whose package holds only the XML.
std::string ShapeElement(const std::string& className, const std::string& xmlText) {
  pugi::xml_document xml;
  xml.load_string(xmlText.c_str());
  return "<shape><ClassName>" + className + "</ClassName>" +
         platform::Base64Encode(engine::PackResources(nullptr, {}, xml)) + "</shape>";
}

std::string Selection(const std::string& shapes) {
  return "<?xml version=\"1.0\"?><Selection>" + shapes + "</Selection>";
}

std::string EllipseOfSize(const std::string& size) {
  return ShapeElement("TdtpEllipseShape", "<shape><DocWidth>" + size + "</DocWidth><DocHeight>" +
                                              size + "</DocHeight></shape>");
}

// A size the shapes cannot lay out refuses the whole paste before anything is added; the
// largest sane size pastes and saves, its outline bounded.
TEST(DtpDocumentDamagedInput, PastedGeometryIsChecked) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  f.AddShape(10, 20)->SetSelected(true);
  const std::string good = ShapeElement("TdtpShape", "<shape><DocWidth>5</DocWidth></shape>");
  for (const char* size : {"nan", "inf", "-1e30", "1e30", "10000001"}) {
    try {
      d.SelectionFromXml(Selection(good + EllipseOfSize(size)));
      ADD_FAILURE() << size << " accepted";
    } catch (const engine::EDocumentError& e) {
      EXPECT_STREQ(e.what(), "The pasted selection is damaged");
    }
    EXPECT_EQ(d.GetShapeCount(), 1) << size;
    EXPECT_TRUE(d.GetShapes(0)->Selected());
  }
  EXPECT_EQ(d.SelectionFromXml(Selection(EllipseOfSize("10000000"))), 1);
  platform::TMemoryStream saved;
  EXPECT_NO_THROW(d.SaveToStream(saved));
  EXPECT_EQ(engine::QuarterArcSegments(1e30), 10000);
  EXPECT_EQ(engine::QuarterArcSegments(std::nan("")), 1);
}

}  // namespace
}  // namespace enginetest
