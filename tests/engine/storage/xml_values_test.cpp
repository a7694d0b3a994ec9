#include "engine/storage/xml_values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

namespace {

using namespace engine;

TEST(XmlValues, LookupIgnoresCaseAndMissingValuesGiveTheDefault) {
  pugi::xml_document doc;
  LoadXmlFromString(doc, "<r><docleft>12.5</docleft><Flag>true</Flag><Tag>$10</Tag><x/></r>");
  const pugi::xml_node r = doc.document_element();
  EXPECT_EQ(ReadFloat(r, "DocLeft", 0), 12.5);
  EXPECT_TRUE(ReadBool(r, "FLAG", false));
  EXPECT_EQ(ReadInteger(r, "tag", 0), 16);
  EXPECT_EQ(ReadFloat(r, "DocTop", 7), 7);
  EXPECT_EQ(ReadString(r, "Name", "none"), "none");
  EXPECT_EQ(ReadString(r, "x", "none"), "");
  EXPECT_FALSE(FindNode(r, "missing"));
}

TEST(XmlValues, DefaultsAreNotWritten) {
  pugi::xml_document doc;
  pugi::xml_node r = doc.append_child("r");
  WriteBool(r, "On", true, true);
  WriteFloat(r, "Zero", 0, 0);
  WriteInteger(r, "Tag", 0, 0);
  WriteString(r, "Name", "");
  EXPECT_FALSE(r.first_child());
  WriteBool(r, "On", false, true);
  WriteBool(r, "On", true, true);  // back to the default: the element goes again
  EXPECT_FALSE(r.first_child());
}

TEST(XmlValues, ValueTexts) {
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale, where installed, changes nothing
  pugi::xml_document doc;
  pugi::xml_node r = doc.append_child("r");
  struct Case {
    std::function<void()> write;
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {[&] { WriteBool(r, "B", true, false); }, "B", "True"},
      {[&] { WriteBool(r, "F", false, true); }, "F", "False"},
      {[&] { WriteFloat(r, "Half", 12.5, 0); }, "Half", "12.5"},
      {[&] { WriteFloat(r, "Single", 12.1f, 0); }, "Single", "12.1"},
      {[&] { WriteFloat(r, "Six", 1234567.0, 0); }, "Six", "1.23457E6"},
      {[&] { WriteFloat(r, "Small", 0.000015, 0); }, "Small", "1.5E-5"},
      {[&] { WriteInteger(r, "I", -42, 0); }, "I", "-42"},
      {[&] { WriteHex(r, "Alpha", 128, 2, 255); }, "Alpha", "$80"},
      {[&] { WriteColor(r, "Color", 0xFF00A0B0, 0); }, "Color", "$FF00A0B0"},
  };
  for (const Case& c : cases) {
    c.write();
    EXPECT_EQ(std::string(FindNode(r, c.name).text().get()), c.text) << c.name;
  }
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(ReadColor(r, "Color", 0), 0xFF00A0B0u);
  EXPECT_EQ(ReadInteger(r, "Alpha", 255), 128);
  EXPECT_FLOAT_EQ(static_cast<float>(ReadFloat(r, "Single", 0)), 12.1f);
}

TEST(XmlValues, TextIsUtf8AndOldEightBitTextIsRead) {
  pugi::xml_document doc;
  pugi::xml_node r = doc.append_child("r");
  WriteString(r, "Name", "Caf\xC3\xA9 \xE2\x82\xAC");  // "Café €"
  const std::string saved = SaveXmlToString(doc);
  EXPECT_NE(saved.find("Caf\xC3\xA9 \xE2\x82\xAC"), std::string::npos);

  pugi::xml_document mixed;
  LoadXmlFromString(mixed, "<r><Name>Caf\xE9 \x80 \xC3\xA9</Name></r>");  // 1252 bytes and UTF-8
  EXPECT_EQ(ReadString(mixed.document_element(), "Name", ""), "Caf\xC3\xA9 \xE2\x82\xAC \xC3\xA9");
}

TEST(XmlValues, BrokenXmlRaises) {
  pugi::xml_document doc;
  EXPECT_THROW(LoadXmlFromString(doc, "<r><unclosed></r>"), EXmlError);
}

}  // namespace
