/*
 * Checks how typed values become SOAP XML and come back, without any network. A type lists its
 * fields once in Fields, and TSoapWriter and TSoapReader both walk that list, so one declaration
 * serves both directions. Above this, TSoapEnvelope builds the request around the written
 * arguments and takes the operation's result, or a fault, out of an answer. The last tests cover
 * the line breaks of request text and the Base64 form.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/soap/http_rio_ex.h"
#include "foundation/soap/soap_envelope.h"
#include "foundation/soap/soap_errors.h"
#include "foundation/soap/soap_reader.h"
#include "foundation/soap/soap_writer.h"
#include "platform/base64.h"

namespace foundation {
namespace {

// A record that also appears inside an array, where SoapName becomes the tag of each element. Self
// may be const or not, which lets the same Fields serve writing and reading. The order of the
// calls in it is the order of the written elements.
struct TTestCover {
  static constexpr const char* SoapName = "dt_tapas";
  int32_t id = 0;
  std::optional<std::string> modelo;
  TSoapDecimal precio;
  bool personalizado_foto = false;
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id);
    v("modelo", self.modelo);
    v("precio", self.precio);
    v("personalizado_foto", self.personalizado_foto);
  }
  bool operator==(const TTestCover&) const = default;
};

// Holds one field of each supported kind. The optional fields and the arrays start out absent,
// which is different from being present and empty.
struct TTestRecord {
  static constexpr const char* SoapName = "record";
  int32_t count = 0;
  int64_t big = 0;
  int16_t small = 0;
  bool flag = false;
  TSoapDecimal price;
  std::optional<std::string> name;
  std::optional<TSoapBytes> blob;
  TSoapArray<std::string> names;
  TSoapArray<int32_t> ids;
  TSoapArray<TTestCover> covers;
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("count", self.count);
    v("big", self.big);
    v("small", self.small);
    v("flag", self.flag);
    v("price", self.price);
    v("name", self.name);
    v("blob", self.blob);
    v("names", self.names);
    v("ids", self.ids);
    v("covers", self.covers);
  }
  bool operator==(const TTestRecord&) const = default;
};

// Raw format adds no indentation or line breaks, so results can be compared as exact strings.
std::string Xml(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// The text, the bytes and the three arrays are unassigned and leave no element at all, while
// numbers, flags and the decimal appear even with their default values.
TEST(SoapValues, OptionalValuesAreWrittenOnlyWhenAssignedNumbersAlways) {
  pugi::xml_document doc;
  TSoapWriter::WriteObject(doc.append_child("r"), TTestRecord{});
  EXPECT_EQ(Xml(doc.first_child()),
            "<r><count>0</count><big>0</big><small>0</small><flag>false</flag>"
            "<price>0</price></r>");
}

TEST(SoapValues, EveryKindRoundTrips) {
  TTestRecord record;
  record.count = -7;
  // This is 2^53 + 1, which a double cannot hold, so a conversion through floating point would
  // come back changed by one.
  record.big = 9007199254740993;
  record.small = -32768;
  record.flag = true;
  // The decimal is kept as text, so the trailing zero has to survive.
  record.price.Value = "12.50";
  record.name = "Álbum <b>&";
  // The length is given because the first byte is zero and would otherwise end the string.
  record.blob = TSoapBytes{std::string("\0\xff\x10", 3)};
  // The empty second entry must come back as an entry; dropping it would shorten the array.
  record.names = std::vector<std::string>{"a", ""};
  record.ids = std::vector<int32_t>{1, 2};
  record.covers = std::vector<TTestCover>{{11, "LINO", {"6.00"}, false}, {12, {}, {"9.5"}, true}};
  pugi::xml_document doc;
  TSoapWriter::WriteObject(doc.append_child("r"), record);
  TTestRecord read;
  TSoapReader::ReadValue(doc.first_child(), read);
  EXPECT_EQ(read, record);
  // The search stops inside the second tag, so it does not depend on how an empty element is
  // closed.
  EXPECT_NE(Xml(doc.first_child()).find("<names><string>a</string><string"), std::string::npos);
  EXPECT_NE(Xml(doc.first_child()).find("<covers><dt_tapas><id>11</id>"), std::string::npos);
}

// Fields are found by name whatever the order, missing ones skipped; of duplicates the first
// one counts, also where the fields have come in order so far.
TEST(SoapValues, FieldsAreTheFirstOfTheirNameInAnyOrder) {
  // In the fifth row precio is 5, then modelo follows, then a second precio of 6: the reader keeps
  // 5. Where personalizado_foto is missing the default false remains, and the first row shows that
  // "1" is read as true, although the writer puts out words.
  const std::pair<const char*, TTestCover> cases[] = {
      {"<c><id>1</id><modelo>A</modelo><precio>2</precio><personalizado_foto>1</personalizado_foto>"
       "</c>",
       {1, "A", {"2"}, true}},
      {"<c><precio>2</precio><modelo>A</modelo><id>1</id></c>", {1, "A", {"2"}, false}},
      {"<c><id>1</id><precio>2</precio><modelo>A</modelo></c>", {1, "A", {"2"}, false}},
      {"<c><id>1</id><x/><modelo>A</modelo><precio>3</precio><id>9</id></c>",
       {1, "A", {"3"}, false}},
      {"<c><id>1</id><precio>5</precio><modelo>A</modelo><precio>6</precio></c>",
       {1, "A", {"5"}, false}},
      {"<c><id>1</id><modelo>A</modelo><modelo>B</modelo><precio>2</precio></c>",
       {1, "A", {"2"}, false}},
  };
  for (const auto& [xml, expected] : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml)) << xml;
    TTestCover read;
    TSoapReader::ReadValue(doc.first_child(), read);
    EXPECT_EQ(read, expected) << xml;
  }
}

TEST(SoapValues, ElementsAreMatchedByLocalNameAndNilIsAbsent) {
  pugi::xml_document doc;
  // The prefixed count is found under its local name and the blanks around 42 are ignored. The
  // unknown element is passed over, and the missing covers stay absent.
  doc.load_string(
      "<r xmlns:x='urn:x' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>"
      "<x:count> 42 </x:count><name xsi:nil='true'/><other>1</other></r>");
  TTestRecord read;
  TSoapReader::ReadValue(doc.first_child(), read);
  EXPECT_EQ(read.count, 42);
  EXPECT_FALSE(read.name.has_value());
  EXPECT_FALSE(read.covers.has_value());
}

TEST(SoapValues, ValuesOfTheWrongTypeRaiseNamingTheElement) {
  // The cases are trailing characters, a number above the 32-bit limit of 2147483647, a word that
  // is not a boolean, a decimal comma, and 40000, which exceeds the 16-bit limit of 32767. None is
  // cut down to a value that fits.
  for (const char* xml :
       {"<r><count>12x</count></r>", "<r><count>99999999999</count></r>", "<r><flag>yes</flag></r>",
        "<r><price>1,5</price></r>", "<r><small>40000</small></r>"}) {
    pugi::xml_document doc;
    doc.load_string(xml);
    TTestRecord read;
    EXPECT_THROW(TSoapReader::ReadValue(doc.first_child(), read), ESoapParseError) << xml;
  }
}

// The callback receives the operation's element and fills in the arguments. The text is compared
// exactly, so the order of the namespace declarations counts too.
TEST(SoapEnvelope, RequestIsADocumentLiteralEnvelope) {
  const std::string request =
      TSoapEnvelope::BuildRequest("urn:ns/", "getCatalog", [](pugi::xml_node call) {
        TSoapWriter::WriteArgs(call, {{"idDistribuidor", "2051"}, {"signature", "AB"}});
      });
  EXPECT_EQ(request,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><getCatalog "
            "xmlns=\"urn:ns/\"><idDistribuidor>2051</idDistribuidor><signature>AB</signature>"
            "</getCatalog></soap:Body></soap:Envelope>");
}

// The prefix differs from the one used in requests, so reading cannot depend on a fixed prefix.
constexpr const char* kEnvelopeStart =
    "<?xml version='1.0'?><s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/'>"
    "<s:Body>";
constexpr const char* kEnvelopeEnd = "</s:Body></s:Envelope>";

std::string Answer(const std::string& body) { return kEnvelopeStart + body + kEnvelopeEnd; }

TEST(SoapEnvelope, ResultOfTheOperationIsFound) {
  // The element names are derived from the operation: "op" leads to opResponse and, inside it,
  // opResult.
  const TSoapEnvelope envelope(
      Answer("<opResponse xmlns='urn:x'><opResult>caf\xE9</opResult></opResponse>"), "op");
  // Bytes that are not UTF-8 are read as Windows-1252.
  EXPECT_STREQ(envelope.Result().text().get(), "café");
}

TEST(SoapEnvelope, BrokenAnswersAndFaultsRaise) {
  struct Case {
    std::string answer;
    const char* message;
  };
  const Case cases[] = {
      {"", "The answer to op is empty."},
      {"<s:Envelope", "The answer to op is not well-formed XML"},
      {"<Envelope/>", "The answer to op is not a SOAP 1.1 envelope."},
      {Answer("<otherResponse/>"), "The answer to op holds no opResponse element."},
  };
  for (const Case& c : cases) {
    // Uses ADD_FAILURE and not FAIL, so the remaining cases still run after one goes wrong. The
    // message is compared as a prefix, which leaves room for details after it.
    try {
      TSoapEnvelope envelope(c.answer, "op");
      ADD_FAILURE() << c.answer;
    } catch (const ESoapParseError& error) {
      EXPECT_EQ(std::string(error.what()).find(c.message), 0u) << error.what();
    }
  }
  try {
    TSoapEnvelope envelope(
        Answer("<s:Fault><faultcode>s:Server</faultcode><faultstring>Firma incorrecta"
               "</faultstring></s:Fault>"),
        "op");
    ADD_FAILURE();
  } catch (const ESoapFault& fault) {
    // The fault's own text becomes the exception message, and the code keeps its namespace prefix.
    EXPECT_STREQ(fault.what(), "Firma incorrecta");
    EXPECT_EQ(fault.FaultCode(), "s:Server");
  }
}

TEST(SoapRequestText, LinesEndWithCrLfWhateverTheirBreaks) {
  // In the third case a lone LF, a lone CR and a CR LF pair each become one CR LF, and the last
  // line gains an ending. Text that already ends with a break gets no second one, blank lines are
  // kept, and an empty request stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"<a/>", "<a/>\r\n"},         {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
      {"a\n", "a\r\n"}, {"a\n\nb", "a\r\n\r\nb\r\n"},
  };
  for (const auto& [request, text] : cases) EXPECT_EQ(THTTPRIOEx::RequestLines(request), text);
}

TEST(Base64, EncodesAndDecodesStandardForm) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(platform::Base64Encode(bytes), text);
    // Decoding must pass over the line break added here.
    EXPECT_EQ(platform::Base64Decode(text + "\r\n"), bytes);
  }
  // An incomplete last group without filling is dropped.
  EXPECT_EQ(platform::Base64Decode("Zm9vYg"), "foo");
}

}  // namespace
}  // namespace foundation
