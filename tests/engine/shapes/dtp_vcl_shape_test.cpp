#include "engine/shapes/dtp_vcl_shape.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/shapes/control_painter.h"
#include "engine/shapes/control_stream.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/xml_values.h"
#include "platform/base64.h"
#include "platform/cp1252.h"

namespace {

using engine::TdtpVclShape;
using engine::TVclControl;

TVclControl Button() {
  TVclControl c;
  c.ClassName = "TButton";
  c.Name = "Button1";
  c.Left = 8;
  c.Top = 16;
  c.Width = 75;
  c.Height = 25;
  c.Text = "Stück";
  c.Enabled = false;
  c.FontName = "Tahoma";
  c.FontHeight = -11;
  c.FontColor = 0x0000FF;
  c.FontBold = true;
  c.Color = 0x00FF00;
  return c;
}

// A stored form as the platform writes it, with what the shape must skip.
std::string Stored() {
  std::string s = "TPF0";
  auto shortString = [&](const std::string& t) {
    s += char(t.size());
    s += t;
  };
  s += char(0xF0);  // filer flags without child position
  shortString("TButton");
  shortString("OK");
  shortString("Caption");
  s += char(6);
  shortString("Go");
  shortString("OnClick");
  s += char(7);
  shortString("OKClick");
  shortString("Width");
  s += char(3);
  s += std::string("\x2C\x01", 2);  // 300
  shortString("Tag");
  s += char(5);
  s += std::string(10, '\0');
  shortString("Items");
  s += char(14);
  s += char(1);
  shortString("Hint");
  s += char(6);
  shortString("x");
  s += char(0);
  s += char(0);
  shortString("Font.Style");
  s += char(11);
  shortString("fsItalic");
  s += char(0);
  shortString("Visible");
  s += char(8);
  s += char(0);
  // A child component, which is not read.
  shortString("TTimer");
  shortString("Timer1");
  s += char(0);
  s += char(0);
  s += char(0);
  return s;
}

TEST(ControlStream, WritesAndReadsThePlainProperties) {
  const TVclControl read =
      engine::ReadControlStream(engine::WriteControlStream(Button()), "TButton");
  const TVclControl expected = Button();
  EXPECT_EQ(read.Name, expected.Name);
  EXPECT_EQ(read.Left, 8);
  EXPECT_EQ(read.Top, 16);
  EXPECT_EQ(read.Width, 75);
  EXPECT_EQ(read.Height, 25);
  EXPECT_EQ(read.Text, "Stück");
  EXPECT_FALSE(read.Enabled);
  EXPECT_TRUE(read.Visible);
  EXPECT_EQ(read.FontName, "Tahoma");
  EXPECT_EQ(read.FontHeight, -11);
  EXPECT_EQ(read.FontColor, expected.FontColor);
  EXPECT_TRUE(read.FontBold);
  EXPECT_FALSE(read.FontItalic);
  EXPECT_EQ(read.Color, expected.Color);
}

TEST(ControlStream, SkipsEventsCollectionsAndChildren) {
  const TVclControl read = engine::ReadControlStream(Stored(), "TButton");
  EXPECT_EQ(read.Name, "OK");
  EXPECT_EQ(read.Text, "Go");
  EXPECT_EQ(read.Width, 300);
  EXPECT_TRUE(read.FontItalic);
  EXPECT_FALSE(read.Visible);
}

TEST(ControlStream, BadFormsRaise) {
  const std::string good = Stored();
  std::string unknownType = good;
  unknownType[good.find("Go") - 2] = char(99);
  std::string deep = "TPF0" + std::string("\x07TButton\x00\x03Tag", 13);
  for (int i = 0; i < 20; ++i) deep += char(1);
  for (const std::string& bytes :
       {std::string(), std::string("TPF1"), good.substr(0, 30), unknownType, deep}) {
    EXPECT_THROW(engine::ReadControlStream(bytes, "TButton"), engine::EControlStreamError);
  }
  EXPECT_THROW(engine::ReadControlStream(good, "TEdit"), engine::EControlStreamError);
}

TEST(VclShape, XmlCarriesTheControlAsBase64AndReadsTheRawForm) {
  TdtpVclShape shape;
  shape.SetDocBounds(0, 0, 30, 10);
  shape.SetControl(Button());
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Shape");
  shape.SaveToXml(node);
  pugi::xml_node control = engine::FindNode(node, "Control");
  ASSERT_TRUE(control);
  EXPECT_EQ(engine::ReadString(control, "ClassName", ""), "TButton");
  const std::string binary = engine::ReadString(control, "Binary", "");
  EXPECT_EQ(platform::Base64Decode(binary).substr(0, 4), "TPF0");

  TdtpVclShape read;
  read.LoadFromXml(node);
  ASSERT_TRUE(read.Control());
  EXPECT_EQ(read.Control()->Text, "Stück");

  // The raw form of older documents is 8-bit text; XML text ends at its first NUL byte, so
  // what arrives is cut short and refused with a clear error.
  engine::WriteString(control, "Binary", platform::Cp1252ToUtf8(Stored()), "");
  pugi::xml_document reread;
  engine::LoadXmlFromString(reread, engine::SaveXmlToString(doc));
  EXPECT_THROW(read.LoadFromXml(reread.document_element()), engine::EControlStreamError);
}

TEST(VclShape, OtherClassesGiveAnEmptyShape) {
  TdtpVclShape shape;
  TVclControl memo = Button();
  memo.ClassName = "TMemo";
  shape.SetControl(memo);
  EXPECT_FALSE(shape.Control());

  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Shape");
  pugi::xml_node control = engine::AddNode(node, "Control");
  engine::WriteString(control, "ClassName", "TForm", "");
  engine::WriteString(control, "Binary", "garbage", "");
  TdtpVclShape read;
  read.LoadFromXml(node);
  EXPECT_FALSE(read.Control());
  pugi::xml_node saved = doc.append_child("Saved");
  read.SaveToXml(saved);
  EXPECT_FALSE(engine::FindNode(saved, "Control"));
}

TEST(VclShape, PaintsThePainterPictureAtTheDeviceBox) {
  TVclControl painted;
  engine::SetControlPainter([&](const TVclControl& c, platform::TBitmap32& into) {
    painted = c;
    into.Clear(platform::clRed32);
  });
  TdtpVclShape shape;
  shape.SetDocBounds(10, 5, 20, 10);
  shape.SetControl(Button());
  engine::TdtpPaintInfo info;
  info.Scale = 2;
  platform::TBitmap32 target(100, 60);
  target.Clear(platform::clWhite32);
  shape.PaintTo(target, {0, 0, 50, 30}, false, info);
  engine::SetControlPainter(nullptr);

  EXPECT_EQ(painted.Left, 20);
  EXPECT_EQ(painted.Top, 10);
  EXPECT_EQ(painted.Width, 39);
  EXPECT_EQ(painted.Height, 19);
  EXPECT_EQ(painted.Text, "Stück");
  EXPECT_EQ(target.Pixel(20, 10), platform::clRed32);
  EXPECT_EQ(target.Pixel(58, 28), platform::clRed32);
  EXPECT_EQ(target.Pixel(59, 29), platform::clWhite32);
  EXPECT_EQ(target.Pixel(19, 10), platform::clWhite32);
}

TEST(VclShape, IsRegistered) {
  engine::InitShapeClasses();
  EXPECT_STREQ(engine::FindShapeClass(TdtpVclShape::kClassName).Create()->ClassName(),
               TdtpVclShape::kClassName);
}

}  // namespace
