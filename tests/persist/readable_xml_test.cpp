/*
 * Checks that a small tree written as XML text, in UTF-8 or Latin-1, reads back with the same
 * attribute and text, and pins parts of the format byte by byte. Tree builds the input and
 * RoundTrip sends it through Write and then Load; other cases search the written bytes or give
 * Load hand-made text. No state is shared between the tests.
 */
#include "persist/readable_xml.h"

#include <gtest/gtest.h>

#include "persist/persist_error.h"
#include "persist/xml_nodes.h"

namespace persist::readable_xml {
namespace {

pugi::xml_document Tree(const char* name, const std::string& attribute, const std::string& text) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("prj");
  pugi::xml_node node = root.append_child(name);
  node.append_attribute("v").set_value(attribute.c_str());
  xml_nodes::AppendCdata(node, text);
  root.append_child("pages").append_child("pag");
  return document;
}

// Writes and reads back: the attribute and the text as the reader finds them.
std::pair<std::string, std::string> RoundTrip(const std::string& attribute, const std::string& text,
                                              TEncoding encoding) {
  const std::string bytes = Write(Tree("nom", attribute, text), encoding);
  pugi::xml_document back;
  EXPECT_EQ(Load(back, bytes), encoding);
  const pugi::xml_node node = back.child("prj").child("nom");
  // The pair holds std::string copies, because value() points into back, which is destroyed on
  // return.
  return {node.attribute("v").value(), xml_nodes::ChildText(node)};
}

TEST(ReadableXml, WritesTheReadableLayout) {
  // Two blanks of indent per level and CR LF after each line. The CDATA stays on the line of its
  // element, so no layout blank can slip into the text.
  EXPECT_EQ(Write(Tree("nom", "a\"<&>", "x"), TEncoding::Utf8),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<prj>\r\n"
            "  <nom v=\"a&quot;&lt;&amp;&gt;\"><![CDATA[x]]></nom>\r\n"
            "  <pages>\r\n"
            "    <pag/>\r\n"
            "  </pages>\r\n"
            "</prj>\r\n");
}

TEST(ReadableXml, TextsSurviveTheFileInBothEncodings) {
  // The first text holds the CDATA terminator twice, so it cannot be written as one plain section.
  // The second mixes CR LF, lone LF and lone CR, which an XML parser normally folds into LF.
  struct TCase {
    const char* Name;
    std::string Attribute;
    std::string Text;
  } const cases[] = {
      {"end of CDATA inside a text", "]]>", "a]]>b]]]]>c"},
      {"line ends and tabs", "L$\r\nM\tN", "uno\r\ndos\nfin\r"},
      {"accents and the euro", "Müller €", "Álbum €"},
      {"outside Windows-1252", "日本 ☃", "日本 ☃ 😀"},
      {"empty", "", ""},
  };
  for (TEncoding encoding : {TEncoding::Utf8, TEncoding::Latin1})
    for (const TCase& c : cases) {
      const auto [attribute, text] = RoundTrip(c.Attribute, c.Text, encoding);
      EXPECT_EQ(attribute, c.Attribute) << c.Name << " in " << EncodingName(encoding);
      EXPECT_EQ(text, c.Text) << c.Name << " in " << EncodingName(encoding);
    }
}

TEST(ReadableXml, Latin1FilesHoldOnlyLatin1BytesAndReferences) {
  const std::string bytes = Write(Tree("nom", "é€", "é☃"), TEncoding::Latin1);
  EXPECT_NE(bytes.find("encoding=\"ISO-8859-1\""), std::string::npos);
  EXPECT_NE(bytes.find("v=\"\xE9&#8364;\""), std::string::npos);
  // References are not recognised inside CDATA, so the section closes, U+2603 follows as decimal
  // 9731, and a new section opens, even though nothing is left to put in it.
  EXPECT_NE(bytes.find("<![CDATA[\xE9]]>&#9731;<![CDATA[]]>"), std::string::npos);
}

TEST(ReadableXml, CharactersXmlCannotHoldAreDropped) {
  // The literals are split because a hex escape takes every hex digit that follows: \x01b would be
  // one escape.
  const auto [attribute, text] = RoundTrip(std::string("a\x01") + "b\x1F",
                                           std::string("c\x0B") + "d\xEF\xBF\xBE", TEncoding::Utf8);
  EXPECT_EQ(attribute, "ab");
  EXPECT_EQ(text, "cd");
}

TEST(ReadableXml, AnIso88591FileIsReadAsWindows1252) {
  const std::string bytes =
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<prj><nom><![CDATA[\x80 "
      "\xE9]]></nom></prj>";
  pugi::xml_document document;
  EXPECT_EQ(Load(document, bytes), TEncoding::Latin1);
  // Byte 0x80 is the euro only in Windows-1252; in ISO-8859-1 it is a control character.
  EXPECT_EQ(xml_nodes::ChildText(document.child("prj").child("nom")), "€ é");
}

TEST(ReadableXml, LineEndsAndBlanksInAttributesAreKept) {
  pugi::xml_document document;
  Load(document, "<prj a=\"x\r\n\ty\"><![CDATA[1\r\n2]]></prj>");
  EXPECT_STREQ(document.child("prj").attribute("a").value(), "x\r\n\ty");
  EXPECT_EQ(xml_nodes::ChildText(document.child("prj")), "1\r\n2");
}

TEST(ReadableXml, TextThatIsNoXmlIsRefused) {
  pugi::xml_document document;
  EXPECT_THROW(Load(document, "<prj><nom></prj>"), EPersistError);
  EXPECT_THROW(Load(document, ""), EPersistError);
}

}  // namespace
}  // namespace persist::readable_xml
