// Black-box tests of the lab stand-in: hand-written SOAP envelopes posted with libcurl.
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>
#include <cryptopp/xed25519.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/labsim_server.h"
#include "support/temp_dir.h"

namespace {

using testsupport::LabsimOptions;
using testsupport::LabsimServer;
using Args = std::vector<std::pair<std::string, std::string>>;

// The secret both sides share: Options writes it to secrets.cfg for the server, and Sign appends
// it to the text it hashes.
constexpr char kSeed[] = "TestSeed-0123456789abcdefXYZ";  // 28 characters
// Each namespace belongs to one service path in these tests: kMakerNs to dbinterface.asmx,
// kToolkitNs to foliantoservices.asmx and kProductNs to addressmanager.asmx. A request with the
// namespace of another service is answered with a fault.
constexpr char kMakerNs[] = "http://velqor.example/webservices/";
constexpr char kToolkitNs[] = "http://tempuri.org/";
constexpr char kProductNs[] = "http://folianto.example/webservices/";
constexpr char kEnvelopeNs[] = "http://schemas.xmlsoap.org/soap/envelope/";

// SHA-1 over the text followed directly by the seed, as 40 upper-case hex digits. The caller joins
// the argument values without separators, in the order the operation signs them: distributor 2051
// and shop EBRO02 give "2051EBRO02". Some operations take this hex text as it is, others take it
// wrapped in B64.
std::string Sign(const std::string& latin1_text) {
  std::string digest;
  CryptoPP::SHA1 sha1;
  // The source pumps the whole text through at construction, so digest is complete after this
  // statement. Each filter owns the one attached to it, which is why nothing is deleted here.
  CryptoPP::StringSource(
      latin1_text + kSeed, true,
      new CryptoPP::HashFilter(sha1,
                               new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest), true)));
  return digest;
}

// Encodes the bytes exactly as given, so the caller decides between Latin-1 and UTF-8. The false
// turns off line breaks: signatures cover the encoded text, and a break in a long value would
// become part of it.
std::string B64(const std::string& bytes) {
  std::string out;
  CryptoPP::StringSource(bytes, true,
                         new CryptoPP::Base64Encoder(new CryptoPP::StringSink(out), false));
  return out;
}

// Enough for element text, the one place Envelope puts values: "a&b<c" becomes "a&amp;b&lt;c".
// Quotes pass unchanged, so the result does not suit an attribute.
std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

// The operation element sets the default namespace, so the argument elements inside it belong to
// that namespace too. Arguments keep the order of args, and an empty value still produces its
// element. Names, op and ns go in unescaped.
std::string Envelope(const std::string& ns, const std::string& op, const Args& args) {
  std::string body =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" +
      std::string(kEnvelopeNs) +
      "\">"
      "<SOAP-ENV:Body><" +
      op + " xmlns=\"" + ns + "\">";
  for (const auto& [name, value] : args)
    body += "<" + name + ">" + Escape(value) + "</" + name + ">";
  return body + "</" + op + "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// What a request came to. The status stays 0 when the connection ended before an HTTP status
// arrived, and body holds whatever was received even when code reports an error. Only Http fills
// elapsed.
struct Reply {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  std::chrono::milliseconds elapsed{0};
};

// libcurl calls this once for each piece of a body, so it appends. Returning anything but the full
// byte count would make libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Sends a SOAP POST when post is given and a plain GET when it is null, in which case soap_action
// is ignored. A transport failure is left in Reply::code for the test to judge, since several
// tests expect one.
Reply Http(const std::string& url, const std::string* post, const std::string& soap_action,
           long timeout_ms = 10000) {
  Reply reply;
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  if (post != nullptr) {
    headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, ("SOAPAction: \"" + soap_action + "\"").c_str());
    // libcurl keeps this pointer without copying, so *post must live until the transfer is over.
    // The explicit size keeps it from measuring the body with strlen.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(post->size()));
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Keeps proxy settings in the environment from taking requests meant for the local server.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  // Timed around the transfer alone, on a clock that does not jump; the test of the slow fault
  // compares this with its delay.
  const auto start = std::chrono::steady_clock::now();
  reply.code = curl_easy_perform(curl);
  reply.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  // The request uses the header list during the transfer, so it is freed after it. For a GET the
  // list is null, which the call accepts.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

// A control request as a user types it with curl -X, with no body unless one is given.
Reply ControlRequest(const std::string& method, const std::string& url,
                     const std::string* body = nullptr) {
  Reply reply;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // This replaces just the method word. Without POSTFIELDS the transfer is otherwise a GET, so a
  // "POST" goes out with no body and no Content-Length.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  // The length is taken with strlen, so an empty string sends a body of length 0, which is a
  // different request from one with a null body.
  if (body != nullptr) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  reply.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  return reply;
}

// The stand-in on a free port with a seed of the test's own and a journal in a temporary folder.
class LabsimTest : public ::testing::Test {
 protected:
  // Prepares a launch without starting anything, so a test can spoil one setting before it
  // constructs the server itself. Each call writes secrets.cfg anew in the test's own folder.
  LabsimOptions Options(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
    testsupport::WriteFileBytes(dir_ / "secrets.cfg",
                                std::string("[SOAP]\r\nRequestSeed=") + kSeed + "\r\n");
    LabsimOptions options;
    options.executable = PB_LABSIM_EXECUTABLE;
    options.secrets = dir_ / "secrets.cfg";
    options.journal = dir_ / "journal.jsonl";
    options.args = std::move(args);
    options.env = std::move(env);
    return options;
  }

  // Has to come before any helper that sends a request, because they all dereference server_.
  // Files and folders the server needs at launch must exist by then.
  void Start(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
    server_ = std::make_unique<LabsimServer>(Options(std::move(args), std::move(env)));
  }

  // Builds the envelope and a matching SOAPAction, which is the namespace followed directly by the
  // operation, as the namespaces end in a slash. A test that wants a different SOAPAction calls
  // Http itself.
  Reply Call(const std::string& path, const std::string& ns, const std::string& op,
             const Args& args, long timeout_ms = 10000) {
    const std::string body = Envelope(ns, op, args);
    return Http(server_->BaseUrl() + path, &body, ns + op, timeout_ms);
  }
  Reply Db(const std::string& op, const Args& args, long timeout_ms = 10000) {
    return Call("/dbinterface.asmx", kMakerNs, op, args, timeout_ms);
  }
  Reply Clients(const std::string& op, const Args& args) {
    return Call("/foliantoservices.asmx", kToolkitNs, op, args);
  }
  Reply Get(const std::string& path) { return Http(server_->BaseUrl() + path, nullptr, ""); }

  // A correctly signed request for distributor 2051. The fault tests use it as their probe: when
  // it fails, the cause is the switch that was set or the timeout passed in, not the request.
  Reply GetCatalog(long timeout_ms = 10000) {
    return Db("getCatalog", {{"idDistribuidor", "2051"}, {"signature", Sign("2051")}}, timeout_ms);
  }

  // Declared before server_ and so destroyed after it: the server's secrets and journal lie in
  // this folder for as long as the server object exists.
  testsupport::TempDir dir_;
  std::unique_ptr<LabsimServer> server_;
};

// <opResult> of a well-formed answer, or an empty node.
pugi::xml_node Result(const pugi::xml_document& doc, const std::string& op) {
  // pugixml compares names literally, prefix included, so the answer has to use "soap:" although
  // the requests use "SOAP-ENV:". A missing step yields an empty node and the chain goes on, so a
  // fault answer ends as empty text and not as a crash.
  return doc.child("soap:Envelope")
      .child("soap:Body")
      .child((op + "Response").c_str())
      .child((op + "Result").c_str());
}

// Tells two failures apart: "<not XML>" for a body that does not parse, and "" for a document
// without a fault.
std::string FaultString(const std::string& body) {
  pugi::xml_document doc;
  if (!doc.load_string(body.c_str())) return "<not XML>";
  return doc.child("soap:Envelope")
      .child("soap:Body")
      .child("soap:Fault")
      .child_value("faultstring");
}

// Keeps document order and duplicates, so comparing with a list checks order and number of the
// children as well as their names.
std::vector<std::string> ChildNames(pugi::xml_node node) {
  std::vector<std::string> names;
  for (pugi::xml_node child : node.children()) names.emplace_back(child.name());
  return names;
}

TEST_F(LabsimTest, GetCatalogAnswerIsWellFormedDocumentLiteral) {
  Start();
  const Reply reply = GetCatalog();
  ASSERT_EQ(reply.code, CURLE_OK);
  EXPECT_EQ(reply.status, 200);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(reply.body.c_str())) << reply.body;
  // Result would skip this element, but its xmlns is part of what is checked: the answer must be
  // in the namespace of the request.
  const pugi::xml_node response =
      doc.child("soap:Envelope").child("soap:Body").child("getCatalogResponse");
  EXPECT_STREQ(response.attribute("xmlns").value(), kMakerNs);
  const pugi::xml_node result = response.child("getCatalogResult");
  ASSERT_EQ(ChildNames(result), (std::vector<std::string>{"albumData", "albumData", "albumData"}));

  // Declaration order; texts and arrays only where the record has them, the rest always.
  const pugi::xml_node album = result.first_child();
  // Compared as a sequence, so an element that moves, disappears or is added fails the test.
  const std::vector<std::string> expected = {"errorCode",       "idProducto",
                                             "idProductor",     "nombre",
                                             "ancho",           "alto",
                                             "descripcion",     "maximofotos",
                                             "categoria",       "ficheroPlantilla",
                                             "ficheroImagen",   "descatalogado",
                                             "tapasSeparadas",  "categoriaImage",
                                             "tipoProducto",    "fecha",
                                             "visible_paginas", "visible_acabado",
                                             "visible_tapas",   "visible_colores",
                                             "visible_talla",   "visible_material",
                                             "visible_otros",   "visible_dimensiones",
                                             "catalogo"};
  EXPECT_EQ(ChildNames(album), expected);
  EXPECT_STREQ(album.child_value("nombre"), "Álbum cuadrado 20x20");
  EXPECT_STREQ(album.child_value("ancho"), "200.00");
  // The first variant stands for the optional parts: it has no colours, so the colores element
  // must be missing altogether, while the flag visible is written out.
  const pugi::xml_node variant = album.child("catalogo").child("catalogData");
  EXPECT_STREQ(variant.child_value("codigoProducto"), "ALB2020-24");
  EXPECT_STREQ(variant.child_value("paginas"), "24");
  EXPECT_FALSE(variant.child("colores"));
  EXPECT_STREQ(variant.child_value("visible"), "true");
}

TEST_F(LabsimTest, ScalarByteAndRenamedResults) {
  Start();
  // One document serves all the answers below. Each load_string drops the previous tree, so a node
  // such as first must not be used after the next load.
  pugi::xml_document doc;

  const Reply provinces = Clients("getListaProvincias", {});
  ASSERT_TRUE(doc.load_string(provinces.body.c_str()));
  const pugi::xml_node first = Result(doc, "getListaProvincias").child("dt_provincia");
  EXPECT_EQ(ChildNames(first), (std::vector<std::string>{"codigo", "provincia", "pais",
                                                         "precio_transporte", "left", "top"}));

  // This operation calls its signature argument "firma", where the others here say "signature".
  const Reply links =
      Db("GetLinksAplicaciones", {{"id_distribuidor", "2051"}, {"firma", Sign("2051")}});
  ASSERT_TRUE(doc.load_string(links.body.c_str())) << links.body;
  EXPECT_STREQ(Result(doc, "GetLinksAplicaciones").child("lst_aplicaciones").child_value("name"),
               "Aplicación móvil");

  // The signed text is the file name followed by the producer, "ALB2020.PNG2051". The name is
  // asked for in capitals while the picture on disk is alb2020.png, so the lookup must find it
  // despite the case.
  const Reply picture = Db("getImageBytes", {{"filename", "ALB2020.PNG"},
                                             {"idProductor", "2051"},
                                             {"signature", Sign("ALB2020.PNG2051")}});
  ASSERT_TRUE(doc.load_string(picture.body.c_str())) << picture.body;
  const std::string png = testsupport::ReadFileBytes(std::filesystem::path(PB_SOURCE_DIR) /
                                                     "resources/labsim/pictures/alb2020.png");
  // The bytes travel as one Base64 text without line breaks, the form B64 produces.
  EXPECT_EQ(Result(doc, "getImageBytes").text().get(), B64(png));

  // Version 0.0.9 must get the offer and 0.1.0 must not. The signature covers the version as sent,
  // so the second request signs "v." along with the number.
  const Reply version =
      Db("checkNewVersion",
         {{"idDistribuidor", "2051"}, {"version", "0.0.9"}, {"signature", Sign("20510.0.9")}});
  ASSERT_TRUE(doc.load_string(version.body.c_str()));
  EXPECT_STREQ(Result(doc, "checkNewVersion").child_value("new_version"), "true");
  const Reply current =
      Db("checkNewVersion",
         {{"idDistribuidor", "2051"}, {"version", "v.0.1.0"}, {"signature", Sign("2051v.0.1.0")}});
  ASSERT_TRUE(doc.load_string(current.body.c_str()));
  EXPECT_STREQ(Result(doc, "checkNewVersion").child_value("new_version"), "false")
      << "the program's \"v.\" before its version is no part of it";

  const Reply address = Call("/addressmanager.asmx", kProductNs, "getResourcesFolianto",
                             {{"id_productor", "2051"}, {"signature", Sign("2051")}});
  ASSERT_TRUE(doc.load_string(address.body.c_str())) << address.body;
  EXPECT_EQ(ChildNames(Result(doc, "getResourcesFolianto")),
            (std::vector<std::string>{"url_frames", "url_cliparts", "url_masks", "url_formas"}));
}

// Each operation the program calls, signed as the program signs it, answers from the sample data.
TEST_F(LabsimTest, EveryCalledOperationAnswersItsSignedRequest) {
  Start();
  const std::string mail = B64("lucia.martin@example.com"), pw = B64("Pilar2024");
  const std::string user = B64("estudio.luz"), prof_pw = B64("Luz-4411");
  const std::string body = B64("Hola"), to = B64("pedidos@fotoebro.example"),
                    from = B64("a@b.example");
  // The literal is split because "\xEDa" would be read as one longer hex escape: the letter a is a
  // hex digit too. The bytes are Latin-1, with í as the single byte ED.
  const std::string n =
      B64("Luc\xED"
          "a");
  const std::string empty;
  // One signed request and the single value that proves its answer. Field is a path with slashes,
  // such as "dt_tapas/nombre", followed below the result element.
  struct Case {
    std::string path, ns, op;
    Args args;
    std::string field;  // path below the result, empty: the result's own text
    std::string expected;
  };
  const std::string db = "/dbinterface.asmx", cl = "/foliantoservices.asmx",
                    ad = "/addressmanager.asmx";
  // The rows also record how each operation signs. Some take the hex digest as it is, as
  // getDistribData does; others take it wrapped in Base64, as sendMail and getClientData do. Not
  // every argument is signed: sendMail leaves out the distributor, and getCliente signs just email
  // and password. In modifyUserData the empty fields add nothing, so the signed text is "101",
  // "2051" and the encoded name. Expected numbers such as customer 202 depend on a freshly started
  // server.
  const std::vector<Case> cases = {
      {db,
       kMakerNs,
       "GetListaTapas",
       {{"codigo_producto", "ALB3030"}},
       "dt_tapas/nombre",
       "Lino gris"},
      {db,
       kMakerNs,
       "getDistribData",
       {{"idDistribuidor", "2077"}, {"signature", Sign("2077")}},
       "nombreComercial",
       "Laboratorio Sur"},
      {db,
       kMakerNs,
       "getVersionManual",
       {{"idDistribuidor", "2051"}, {"signature", Sign("2051")}},
       "version",
       "D:20250301120000+01'00'"},
      {db,
       kMakerNs,
       "getNewServicios",
       {{"id_distribuidor", "2051"}, {"signature", Sign("2051")}},
       "orden_alfabetico",
       "false"},
      {db,
       kMakerNs,
       "checkNewVersion",
       {{"idDistribuidor", "2051"}, {"version", "0.1.0"}, {"signature", Sign("20510.1.0")}},
       "new_version",
       "false"},
      {db,
       kMakerNs,
       "sendMail",
       {{"from", from},
        {"to_", to},
        {"subject", body},
        {"body", body},
        {"id_distribuidor", "2051"},
        {"signature", B64(Sign(from + to + body + body))}},
       "",
       "true"},
      {cl,
       kToolkitNs,
       "validaCodigoVDist",
       {{"id_distribuidor", "2051"}, {"idVDst", "EBRO02"}, {"signature", Sign("2051EBRO02")}},
       "",
       "0"},
      {cl,
       kToolkitNs,
       "validaCodigoVDist",
       {{"id_distribuidor", "2051"}, {"idVDst", "OTRA"}, {"signature", Sign("2051OTRA")}},
       "",
       "-1"},
      {cl,
       kToolkitNs,
       "getProfClientId",
       {{"id_distribuidor", "2051_PRO1"},
        {"usuario", user},
        {"password", prof_pw},
        {"signature", B64(Sign("2051_PRO1" + user + prof_pw))}},
       "id_cliente",
       "301"},
      {cl,
       kToolkitNs,
       "getClientData",
       {{"idCliente", "101"}, {"idDistribuidor", "2051"}, {"signature", B64(Sign("1012051"))}},
       "codigopostal",
       "50001"},
      {cl,
       kToolkitNs,
       "getClientData",
       {{"idCliente", "201"}, {"idDistribuidor", "2051"}, {"signature", B64(Sign("2012051"))}},
       "errorCode",
       "-1"},
      {cl,
       kToolkitNs,
       "isUserRegistred",
       {{"idDistribuidor", "2051"}, {"usermail", mail}, {"signature", B64(Sign("2051" + mail))}},
       "",
       "101"},
      {cl,
       kToolkitNs,
       "getDadesFtp",
       {{"idProducto", "ABC"}, {"signature", Sign("ABC")}},
       "usr_input",
       "entrada"},
      {cl,
       kToolkitNs,
       "getCliente",
       {{"id_distribuidor", "2051"},
        {"email", "rocio.navarro@example.com"},
        {"password", "Giralda99"},
        {"signature", Sign("rocio.navarro@example.comGiralda99")}},
       "id_profesional",
       "2077"},
      {cl,
       kToolkitNs,
       "getCliente",
       {{"id_distribuidor", "2051"},
        {"email", "lucia.martin@example.com"},
        {"password", "Pilar2024"},
        {"signature", Sign("lucia.martin@example.comPilar2024")}},
       "cpostal",
       "50001"},
      {cl,
       kToolkitNs,
       "preRegCliente",
       {{"id_distribuidor", "2051"},
        {"email", "nuevo@example.com"},
        {"password", "x1"},
        {"nombre", "Ana"},
        {"localidad", "Teruel"},
        {"provincia", "Teruel"},
        {"sexo", "mujer"},
        {"signature", Sign("nuevo@example.comx1AnaTeruelTeruelmujer")}},
       "",
       "202"},
      {cl,
       kToolkitNs,
       "enviaPassword",
       {{"idDistribuidor", "2051"}, {"mail", mail}, {"signature", B64(Sign("2051" + mail))}},
       "",
       "0"},
      {cl,
       kToolkitNs,
       "modifyUserData",
       {{"idCliente", "101"},
        {"idDistribuidor", "2051"},
        {"nombre", n},
        {"apellidos", empty},
        {"direccion", empty},
        {"localidad", empty},
        {"provincia", empty},
        {"cpostal", empty},
        {"telfijo", empty},
        {"telmovil", empty},
        {"aceptaMarketing", "false"},
        {"clave", empty},
        {"pregunta", ""},
        {"respuesta", ""},
        {"signature", B64(Sign("1012051" + n))}},
       "",
       "0"},
      {ad,
       kProductNs,
       "getResourcesFtp",
       {{"idProductor", "2051"}, {"signature", Sign("2051")}},
       "usr_albums",
       "plantillas"},
  };
  // An answer that is no XML ends the test, while a wrong value is reported with its operation and
  // the loop goes on to the next row.
  for (const Case& c : cases) {
    const Reply reply = Call(c.path, c.ns, c.op, c.args);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(reply.body.c_str())) << c.op;
    EXPECT_EQ(reply.status, 200) << c.op << ": " << FaultString(reply.body);
    const pugi::xml_node result = Result(doc, c.op);
    // Operations with a scalar result have no child elements, so their text is read from the
    // result itself.
    const pugi::xml_node value =
        c.field.empty() ? result : result.first_element_by_path(c.field.c_str());
    EXPECT_STREQ(value.child_value(), c.expected.c_str()) << c.op;
  }
}

TEST_F(LabsimTest, RefusedRequestsGetSoapFaults) {
  Start();
  const std::string mail = B64("lucia.martin@example.com");
  // A request with one thing wrong and the fault text it must produce. With action left empty, the
  // SOAPAction matches the operation, so only the defect named in what is left to refuse.
  struct Case {
    const char* what;
    std::string path, ns, op;
    Args args;
    std::string action;  // empty: ns + op
    const char* fault;
  };
  // Apart from the signature rows and the one without arguments to sign, the requests carry
  // correct signatures, so the named defect is what gets reported. "hex where Base64 is due" sends
  // the right digest unwrapped. "misspelt argument" differs in a single letter's case, which shows
  // that argument names are case-sensitive. "missing Boolean" signs distributor, order and files,
  // as checkCrc is no part of the signed text.
  const std::vector<Case> cases = {
      {"wrong hex signature",
       "/dbinterface.asmx",
       kMakerNs,
       "getCatalog",
       {{"idDistribuidor", "2051"}, {"signature", Sign("2052")}},
       "",
       "Invalid signature"},
      {"hex where Base64 is due",
       "/foliantoservices.asmx",
       kToolkitNs,
       "isUserRegistred",
       {{"idDistribuidor", "2051"}, {"usermail", mail}, {"signature", Sign("2051" + mail)}},
       "",
       "Invalid signature"},
      {"missing signature",
       "/dbinterface.asmx",
       kMakerNs,
       "getDistribData",
       {{"idDistribuidor", "2051"}},
       "",
       "Invalid signature"},
      {"unknown operation",
       "/dbinterface.asmx",
       kMakerNs,
       "getGeneralCatalog",
       {},
       "",
       "Unknown operation {http://velqor.example/webservices/}getGeneralCatalog of "
       "dbinterfaceSoap"},
      {"operation of another service",
       "/dbinterface.asmx",
       kToolkitNs,
       "getListaProvincias",
       {},
       "",
       "Unknown operation {http://tempuri.org/}getListaProvincias of dbinterfaceSoap"},
      {"misspelt argument",
       "/dbinterface.asmx",
       kMakerNs,
       "getCatalog",
       {{"iddistribuidor", "2051"}, {"signature", Sign("2051")}},
       "",
       "getCatalog takes no argument iddistribuidor"},
      {"wrong SOAPAction",
       "/dbinterface.asmx",
       kMakerNs,
       "getCatalog",
       {{"idDistribuidor", "2051"}, {"signature", Sign("2051")}},
       "http://tempuri.org/getCatalog",
       "SOAPAction \"http://tempuri.org/getCatalog\" does not name getCatalog"},
      {"missing Boolean",
       "/foliantoservices.asmx",
       kToolkitNs,
       "pedidoEnviado",
       {{"id_distribuidor", "2051"},
        {"id_pedido", "70011"},
        {"ficheros", "a.zip"},
        {"signature", B64(Sign("205170011a.zip"))}},
       "",
       "Missing argument checkCrc"},
  };
  for (const Case& c : cases) {
    const std::string body = Envelope(c.ns, c.op, c.args);
    const Reply reply =
        Http(server_->BaseUrl() + c.path, &body, c.action.empty() ? c.ns + c.op : c.action);
    // SOAP faults travel with HTTP status 500, so status and text are checked together: a 500
    // alone could also be an injected failure.
    EXPECT_EQ(reply.status, 500) << c.what;
    EXPECT_EQ(FaultString(reply.body), c.fault) << c.what;
  }
  // A body that breaks off inside its first tag. There is no operation to name, so just the status
  // is checked.
  const std::string broken = "<soap:Envelope";
  EXPECT_EQ(Http(server_->BaseUrl() + "/dbinterface.asmx", &broken, "x").status, 500);
}

TEST_F(LabsimTest, Base64ArgumentsAreLatin1AndSignedAsSent) {
  Start();
  // "Añoranza7" as its Latin-1 bytes: ñ is the single byte F1.
  const std::string mail = B64("inigo.ibanez@example.com");
  // Here the escape needs no split, since the o after F1 is no hex digit.
  const std::string password = B64("A\xF1oranza7");
  pugi::xml_document doc;
  // The signature covers the Base64 texts as they travel, not the decoded mail and password.
  // Customer 102 in the answer shows that the server decoded the password as Latin-1.
  const Reply id = Clients("getClientId", {{"idDistribuidor", "2051"},
                                           {"email", mail},
                                           {"password", password},
                                           {"signature", B64(Sign("2051" + mail + password))}});
  ASSERT_TRUE(doc.load_string(id.body.c_str())) << id.body;
  EXPECT_STREQ(Result(doc, "getClientId").text().get(), "102");

  // The same password in UTF-8 bytes is another password.
  const std::string utf8_password = B64("Añoranza7");
  // In UTF-8 the ñ is the two bytes C3 B1. The signature fits what is sent, so the request is
  // accepted and the login fails with -1; a wrong signature would have produced a fault and empty
  // text.
  const Reply refused =
      Clients("getClientId", {{"idDistribuidor", "2051"},
                              {"email", mail},
                              {"password", utf8_password},
                              {"signature", B64(Sign("2051" + mail + utf8_password))}});
  ASSERT_TRUE(doc.load_string(refused.body.c_str()));
  EXPECT_STREQ(Result(doc, "getClientId").text().get(), "-1");

  // A plain argument is signed in the system code page: é is byte E9.
  const Reply customer = Clients("getCliente", {{"id_distribuidor", "2051"},
                                                {"email", "nadie@example.com"},
                                                {"password", "caf\xC3\xA9"},
                                                {"signature", Sign("nadie@example.comcaf\xE9")}});
  ASSERT_TRUE(doc.load_string(customer.body.c_str())) << customer.body;
  EXPECT_STREQ(Result(doc, "getCliente").child_value("id"), "-1");

  // The journal shows arguments decoded, as the mail address does, but masks passwords, whether
  // they arrived in Base64 (entry 0) or plain (entry 2).
  const auto journal = server_->Journal();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[0]["args"]["email"], "inigo.ibanez@example.com");
  EXPECT_EQ(journal[0]["args"]["password"], "***");
  EXPECT_EQ(journal[2]["args"]["password"], "***");
}

TEST_F(LabsimTest, RegistrationAndOrderChangeTheRecords) {
  Start();
  // Paired by position with names below, and signed in this same order. Reordering one list
  // without the other sends values under the wrong names.
  const std::vector<std::string> form = {"Begoña",    "Sáez",     "Calle Alfonso I 3",
                                         "Zaragoza",  "Zaragoza", "50003",
                                         "976000111", "",         "begona@example.com"};
  Args args = {{"idDistribuidor", "2051"}};
  const char* names[] = {"nombre",  "apellidos", "direccion", "localidad", "provincia",
                         "cpostal", "telfijo",   "telmovil",  "email"};
  std::string signed_text = "2051";
  for (size_t i = 0; i < form.size(); ++i) {
    std::string latin1;
    for (size_t j = 0; j < form[i].size(); ++j) {  // the test's texts hold only two-byte letters
      const auto b = static_cast<unsigned char>(form[i][j]);
      // Folds a two-byte UTF-8 letter into its Latin-1 byte. For ñ, C3 B1: C3 & 1F is 3, shifted
      // left by 6 gives C0, and B1 & 3F is 31, together F1. The ++j consumes the second byte.
      latin1 +=
          b < 0x80 ? form[i][j] : static_cast<char>(((b & 0x1F) << 6) | (form[i][++j] & 0x3F));
    }
    args.emplace_back(names[i], B64(latin1));
    signed_text += B64(latin1);
  }
  // Marketing consent, password, question and answer are sent but not signed: signed_text ends
  // with the email.
  args.insert(args.end(), {{"aceptaMarketing", "true"},
                           {"clave", B64("Secreta1")},
                           {"pregunta", ""},
                           {"respuesta", ""},
                           {"signature", B64(Sign(signed_text))}});
  pugi::xml_document doc;
  const Reply registered = Clients("RegistroUsuario", args);
  ASSERT_TRUE(doc.load_string(registered.body.c_str())) << registered.body;
  const std::string id = Result(doc, "RegistroUsuario").child_value("id");
  // The id given to a new customer on a freshly started server. It is reused below as the customer
  // of the order, so the order also proves that the registration was stored.
  EXPECT_EQ(id, "202");
  EXPECT_STREQ(Result(doc, "RegistroUsuario").child_value("message_"), "Registro completado");
  EXPECT_EQ(server_->Journal().back()["args"]["nombre"], "Begoña");

  // The identical request again, signature included: the address is now taken, and the answer is
  // the code -3 in place of an id.
  const Reply again = Clients("RegistroUsuario", args);
  ASSERT_TRUE(doc.load_string(again.body.c_str()));
  EXPECT_STREQ(Result(doc, "RegistroUsuario").child_value("id"), "-3");

  // The name is split after F1 because the following a would extend the hex escape.
  const std::string product = B64("ALB2020-40"),
                    name =
                        B64("Bego\xF1"
                            "a"),
                    street = B64("Calle Alfonso I 3"), town = B64("Zaragoza"), code = B64("50003");
  // Signed are distributor, customer, product, copies, name, street, town, postal code and
  // province, in that order; town stands in it twice because town and province are both Zaragoza.
  // Collection, shop and route are left out.
  const Reply order = Clients(
      "nuevoPedido",
      {{"idDistribuidor", "2051"},
       {"idCliente", id},
       {"idProducto", product},
       {"numCopias", "2"},
       {"codigo_coleccion", B64("")},
       {"Nombre", name},
       {"Direccion", street},
       {"Localidad", town},
       {"CPostal", code},
       {"Provincia", town},
       {"idtienda", "0"},
       {"codigoRuta", ""},
       {"signature", B64(Sign("2051" + id + product + "2" + name + street + town + code + town))}});
  ASSERT_TRUE(doc.load_string(order.body.c_str())) << order.body;
  EXPECT_STREQ(Result(doc, "nuevoPedido").text().get(), "70012");

  // The signed text joins "2051", "70012" and "70012.zip" to "20517001270012.zip"; checkCrc is not
  // signed. The order number is the one just given out.
  const Reply sent = Clients("pedidoEnviado", {{"id_distribuidor", "2051"},
                                               {"id_pedido", "70012"},
                                               {"ficheros", "70012.zip"},
                                               {"checkCrc", "true"},
                                               {"signature", B64(Sign("20517001270012.zip"))}});
  ASSERT_TRUE(doc.load_string(sent.body.c_str())) << sent.body;
  EXPECT_STREQ(Result(doc, "pedidoEnviado").text().get(), "true");
}

TEST_F(LabsimTest, PerRequestFaultSwitches) {
  // Chosen around the 1500 ms client timeout used below: a slow answer at 400 ms still arrives,
  // while a hang of 3000 ms outlasts the client.
  Start({"--slow-ms", "400", "--hang-ms", "3000", "--oversize-bytes", "3000000"});
  // What the client must see for each fault mode. A status of 0 means that no HTTP answer arrived,
  // as with a reset connection or a timeout.
  struct Case {
    const char* mode;
    CURLcode code;
    long status;
  };
  for (const Case& c : {Case{"http500", CURLE_OK, 500}, Case{"reset", CURLE_RECV_ERROR, 0},
                        Case{"hang", CURLE_OPERATION_TIMEDOUT, 0}, Case{"malformed", CURLE_OK, 200},
                        Case{"oversized", CURLE_OK, 200}, Case{"slow", CURLE_OK, 200}}) {
    // Set without a count, the switch covers one request, which the normal answer at the end of
    // each turn confirms.
    server_->SetFault(c.mode, "getCatalog");
    const Reply reply = GetCatalog(1500);
    EXPECT_EQ(reply.code, c.code) << c.mode << ": " << curl_easy_strerror(reply.code);
    EXPECT_EQ(reply.status, c.status) << c.mode;
    pugi::xml_document doc;
    // Parsed for every mode, but judged just where it matters: a malformed answer has to fail here
    // although its status is 200, and an oversized one has to parse.
    const bool well_formed = doc.load_string(reply.body.c_str());
    const std::string mode = c.mode;
    if (mode == "http500") {
      EXPECT_EQ(FaultString(reply.body), "Simulated server failure");
    }
    if (mode == "malformed") {
      EXPECT_FALSE(well_formed) << reply.body;
    }
    if (mode == "oversized") {
      // The size must be exactly that of --oversize-bytes, with the padding placed so that the
      // document stays well formed.
      EXPECT_EQ(reply.body.size(), 3000000u);
      EXPECT_TRUE(well_formed);
    }
    if (mode == "slow") {
      // Bounded from below by --slow-ms; from above the client's timeout already limits it.
      EXPECT_GE(reply.elapsed.count(), 400);
      EXPECT_TRUE(Result(doc, "getCatalog").child("albumData"));
    }
    // One request each: the next one is answered normally.
    EXPECT_EQ(GetCatalog().status, 200) << c.mode;
  }
  // A switch names its operation; "until cleared" lasts.
  server_->SetFault("http500", "getDistribData", 0);
  EXPECT_EQ(GetCatalog().status, 200);
  // Asked twice because a count of 0 must outlast the first request, unlike the one-time switches
  // above.
  EXPECT_EQ(Db("getDistribData", {{"idDistribuidor", "2051"}, {"signature", Sign("2051")}}).status,
            500);
  EXPECT_EQ(Db("getDistribData", {{"idDistribuidor", "2051"}, {"signature", Sign("2051")}}).status,
            500);
  server_->ClearFaults();
  EXPECT_EQ(Db("getDistribData", {{"idDistribuidor", "2051"}, {"signature", Sign("2051")}}).status,
            200);

  // A stop ends a hanging answer at once, and the process exits cleanly.
  server_->SetFault("hang");
  Reply hung;
  // The request has to be outstanding while Stop runs, so it needs a thread of its own.
  std::thread client([&] { hung = GetCatalog(); });
  // Gives the request time to reach the server and start hanging before the stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(server_->Stop(), 0);
  // The join comes before hung is read, because the client thread writes it.
  client.join();
  // Left alone, the hang would last about 2.7 seconds more (3000 ms less the 300 ms already
  // waited), so a bound of 2 seconds shows that the stop cut it short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_NE(hung.code, CURLE_OK);
}

TEST_F(LabsimTest, ControlRequestsSayWhatTheyDidWithOrWithoutABody) {
  Start();
  const std::string empty;
  const std::string some = "ignored";
  // The rows run in order against one server and build on each other. The DELETE reports 2
  // switches because the first two rows set them. The root page set to 403 must survive the two
  // refused values after it, which is checked below the loop. A null body sends none at all, and a
  // pointer to empty sends one of length 0.
  const struct {
    const char* method;
    const char* target;
    const std::string* body;
    long status;
    const char* answer;
  } cases[] = {
      {"POST", "/labsim/fault?mode=http500&operation=getCatalog", nullptr, 200,
       "fault http500 set for requests of getCatalog, the next 1\n"},
      {"POST", "/labsim/fault?mode=slow&count=0", &some, 200,
       "fault slow set for every request, until cleared\n"},
      {"DELETE", "/labsim/fault", nullptr, 200, "cleared 2 pending fault switches\n"},
      {"POST", "/labsim/fault?mode=reset&count=x", &empty, 400,
       "count must be a whole number from 0 to 2147483647, not \"x\"\n"},
      {"POST", "/labsim/fault?mode=burn", nullptr, 400,
       "Unknown fault mode \"burn\" (none, http500, reset, hang, malformed, oversized, slow)\n"},
      {"POST", "/labsim/root?status=403", nullptr, 200, "the root page answers 403\n"},
      {"POST", "/labsim/root?status=abc", nullptr, 400,
       "status must be a whole number from 0 to 999, not \"abc\"\n"},
      {"POST", "/labsim/root?status=500", nullptr, 400,
       "status must be 200, 403 or 404, not 500\n"},
      {"GET", "/labsim/ping", nullptr, 200, "labsim is running\n"},
      {"PUT", "/labsim/fault", nullptr, 404, "unknown control request PUT /labsim/fault\n"},
  };
  for (const auto& c : cases) {
    const Reply reply = ControlRequest(c.method, server_->BaseUrl() + c.target, c.body);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(reply.body, c.answer) << c.method << " " << c.target;
  }
  // Still 403 from the table: "abc" and 500 were refused without changing the setting.
  EXPECT_EQ(Get("/").status, 403);
  // A switch sent without a body is in force.
  ControlRequest("POST", server_->BaseUrl() + "/labsim/fault?mode=http500&operation=getCatalog");
  // The switch was set without a count, so it takes one request and the second is answered
  // normally.
  EXPECT_EQ(GetCatalog().status, 500);
  EXPECT_EQ(GetCatalog().status, 200);
}

// The stand-in's exit status and what it wrote to stderr for a command line.
std::pair<int, std::string> RunLabsim(const std::string& arguments) {
  // The shell splits arguments into words and joins stderr to stdout, so output holds whatever the
  // program printed on either.
  const std::string command = std::string(PB_LABSIM_EXECUTABLE) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose waits for the program and returns its wait status, not its exit code. A failed popen
  // and a death by signal both come out as -1 in the returned pair.
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(LabsimOptions, BadNumbersAreRefusedWithTheirOptionAndRange) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--port 99999", "labsim: --port must be a whole number from 0 to 65535, not \"99999\"\n"},
      {"--port -1", "labsim: --port must be a whole number from 0 to 65535, not \"-1\"\n"},
      {"--port 80x", "labsim: --port must be a whole number from 0 to 65535, not \"80x\"\n"},
      {"--oversize-bytes many",
       "labsim: --oversize-bytes must be a whole number from 0 to 1099511627776, not "
       "\"many\"\n"},
      {"--slow-ms 1.5",
       "labsim: --slow-ms must be a whole number from 0 to 86400000, not \"1.5\"\n"},
      {"--hang-ms 99999999999",
       "labsim: --hang-ms must be a whole number from 0 to 86400000, not \"99999999999\"\n"},
      {"--root-status 500", "labsim: --root-status must be 200, 403 or 404\n"},
  };
  // The output must equal the message exactly, so the number has to be refused before the folder d
  // or the file s draws a message of its own.
  for (const auto& c : cases) {
    const auto [status, output] = RunLabsim(std::string(c.arguments) + " --data d --secrets s");
    EXPECT_EQ(status, 1) << c.arguments;
    EXPECT_EQ(output, c.message) << c.arguments;
  }
}

TEST_F(LabsimTest, RunFaultSwitchesFromCommandLineAndEnvironment) {
  // A switch is written as mode:operation, and a plain page counts as an operation named by method
  // and path, here "GET /". Option and environment variable are set together to show that neither
  // displaces the other.
  Start({"--fault", "reset:GET /"}, {"LABSIM_FAULT=http500:getCatalog"});
  EXPECT_EQ(GetCatalog().status, 500);
  // The second 500 shows that a switch given at launch does not wear off after one request, unlike
  // one set with SetFault and no count.
  EXPECT_EQ(GetCatalog().status, 500);
  EXPECT_EQ(Get("/").code, CURLE_RECV_ERROR);
  EXPECT_EQ(Db("getDistribData", {{"idDistribuidor", "2051"}, {"signature", Sign("2051")}}).status,
            200);
}

// The setting from the command line can be changed while the server runs. The last two requests
// leave the root page: a service address answers a GET with 200, and an unknown path gets 404 even
// while the root answers 200.
TEST_F(LabsimTest, RootPageAnswerIsConfigurable) {
  Start({"--root-status", "403"});
  EXPECT_EQ(Get("/").status, 403);
  server_->SetRootStatus(404);
  EXPECT_EQ(Get("/").status, 404);
  server_->SetRootStatus(200);
  EXPECT_EQ(Get("/").status, 200);
  EXPECT_EQ(Get("/dbinterface.asmx").status, 200);
  EXPECT_EQ(Get("/nothing-here").status, 404);
}

TEST_F(LabsimTest, JournalRecordsTheExactCallOrder) {
  Start();
  Get("/");
  Db("getDistribData", {{"idDistribuidor", "2051"}, {"signature", Sign("2051")}});
  // Switching a fault on leaves no journal entry: five are expected below, one for each request
  // sent to the root page or a service.
  server_->SetFault("hang", "getCatalog");
  // The client gives up after 300 ms, yet the request must still be in the journal, marked with
  // the fault injected into it.
  GetCatalog(300);
  // A refused request is recorded as well, with its fault text.
  Db("getCatalog", {{"idDistribuidor", "2051"}, {"signature", "bad"}});
  Clients("enviaPassword", {{"idDistribuidor", "2051"},
                            {"mail", B64("x@example.com")},
                            {"signature", B64(Sign("2051" + B64("x@example.com")))}});

  const auto journal = server_->Journal();
  ASSERT_EQ(journal.size(), 5u);
  const std::vector<std::string> operations = {"GET /", "getDistribData", "getCatalog",
                                               "getCatalog", "enviaPassword"};
  for (size_t i = 0; i < journal.size(); ++i) {
    // Numbering starts at 1, so entry 0 has seq 1.
    EXPECT_EQ(journal[i]["seq"], i + 1);
    EXPECT_EQ(journal[i]["operation"], operations[i]);
    // The host is recorded as the client addressed it, port included.
    EXPECT_EQ(journal[i]["host"], server_->HostPort());
    EXPECT_TRUE(journal[i]["time"].get<std::string>().ends_with("Z"));
  }
  EXPECT_EQ(journal[1]["service"], "dbinterfaceSoap");
  EXPECT_EQ(journal[1]["args"]["idDistribuidor"], "2051");
  EXPECT_EQ(journal[1]["status"], 200);
  EXPECT_EQ(journal[2]["injected"], "hang");
  EXPECT_EQ(journal[3]["fault"], "Invalid signature");
  EXPECT_EQ(journal[4]["service"], "foliantoServicesSoap");
  EXPECT_EQ(journal[4]["args"]["mail"], "x@example.com");
}

// Each case spoils one setting of an otherwise valid launch, and the constructor must throw. The
// three cases are an address outside loopback, an invalid data file and a missing secrets file.
TEST_F(LabsimTest, RefusesToStartOffLoopbackOrOnBadData) {
  LabsimOptions outside = Options();
  outside.host = "0.0.0.0";
  EXPECT_THROW(LabsimServer server(outside), std::runtime_error);

  // A data folder whose Boolean is not one.
  const std::filesystem::path data = dir_ / "data";
  // Works on a copy, so the sample data shared with the other tests stays as it is.
  std::filesystem::copy(std::filesystem::path(PB_SOURCE_DIR) / "resources/labsim", data,
                        std::filesystem::copy_options::recursive);
  std::string distributors = testsupport::ReadFileBytes(data / "distributors.xml");
  // The 14 characters are "<envio_cd>" (10) and "true" (4). The sample must contain that text, as
  // find would otherwise return npos and replace would throw out_of_range.
  distributors.replace(distributors.find("<envio_cd>true"), 14, "<envio_cd>yes");
  testsupport::WriteFileBytes(data / "distributors.xml", distributors);
  LabsimOptions bad = Options();
  bad.data = data;
  EXPECT_THROW(LabsimServer server(bad), std::runtime_error);

  LabsimOptions no_seed = Options();
  no_seed.secrets = dir_ / "missing.cfg";
  EXPECT_THROW(LabsimServer server(no_seed), std::runtime_error);
}

// --- The sample installation's whole flow ------------------------------------------------------

std::string FromB64(const std::string& text) {
  // The reverse of B64. The result may be raw bytes, such as a key, and need not be text.
  std::string out;
  CryptoPP::StringSource(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(out)));
  return out;
}

// The path of an address the sample data gives with the default port, for a test's own port.
std::string PathOf(const std::string& url) {
  // Skips the "://" and cuts at the next slash, so the path keeps that slash and any query after
  // it. An address with a host must have a path behind it; text without "://" comes back
  // unchanged.
  const size_t host = url.find("://");
  return host == std::string::npos ? url : url.substr(url.find('/', host + 3));
}

// Adds requests that come back already parsed. All of them parse into the one document doc_, so a
// test has to read or copy what it needs from one answer before it asks for the next.
class LabsimSampleTest : public LabsimTest {
 protected:
  // An answer's result, parsed; fails the test when the answer is no SOAP document.
  // The nodes of one answer last until the next one is parsed.
  pugi::xml_node Parse(const Reply& reply, const std::string& op) {
    // EXPECT and not ASSERT, because ASSERT works only in functions that return void. After a
    // failure the caller gets an empty node and its own checks fail too.
    EXPECT_TRUE(doc_.load_string(reply.body.c_str())) << op << ": " << reply.body;
    return Result(doc_, op);
  }
  // For operations that take a distributor id and a signature over that id alone. The key is a
  // parameter because the services spell it both idDistribuidor and id_distribuidor.
  pugi::xml_node ByDistributor(const std::string& op, const std::string& key,
                               const std::string& id) {
    return Parse(Db(op, {{key, id}, {"signature", Sign(id)}}), op);
  }
  // Places a one-copy order and returns the answer's text: an order number, or a code of 0 or -1
  // when it is refused. Distributor may carry a suffix, as in "MAZEK_CENTRO", and is signed as
  // given.
  std::string Order(const std::string& distributor, const std::string& client) {
    // The five address fields are empty and add nothing to the signed text; they stand in it to
    // show their place. The collection code is sent but not signed.
    const std::string product = B64("ALB2020"), none = B64("");
    return Parse(
               Clients("nuevoPedido", {{"idDistribuidor", distributor},
                                       {"idCliente", client},
                                       {"idProducto", product},
                                       {"numCopias", "1"},
                                       {"codigo_coleccion", B64("ALB2020-24")},
                                       {"Nombre", none},
                                       {"Direccion", none},
                                       {"Localidad", none},
                                       {"CPostal", none},
                                       {"Provincia", none},
                                       {"idtienda", "0"},
                                       {"codigoRuta", ""},
                                       {"signature", B64(Sign(distributor + client + product + "1" +
                                                              none + none + none + none + none))}}),
               "nuevoPedido")
        .text()
        .get();
  }

  pugi::xml_document doc_;
};

// The browser drops every product whose tipoProducto names none of the distributor's categories.
TEST_F(LabsimSampleTest, EveryProductFallsUnderACategoryOfItsDistributor) {
  Start();
  for (const std::string distributor : {"2051", "MAZEK", "VRT3001"}) {
    // Copied into strings of its own, because the catalogue request below replaces the document
    // these names come from.
    std::set<std::string> categories;
    for (pugi::xml_node type :
         ByDistributor("getNewServicios", "id_distribuidor", distributor).child("tipo").children())
      categories.insert(type.child_value("nombre"));
    // The professional distributor's catalogue is asked for with the professional code.
    const std::string asked = distributor == "MAZEK" ? "MAZEK_CENTRO" : distributor;
    const pugi::xml_node catalogue = ByDistributor("getCatalog", "idDistribuidor", asked);
    // Without this an empty catalogue would pass, since the loop below would check nothing.
    ASSERT_TRUE(catalogue.child("albumData")) << asked;
    for (pugi::xml_node album : catalogue.children("albumData")) {
      EXPECT_TRUE(categories.count(album.child_value("tipoProducto")))
          << distributor << ": " << album.child_value("idProducto") << " of type "
          << album.child_value("tipoProducto");
    }
  }
}

TEST_F(LabsimSampleTest, NewVersionOnlyForAnOlderNumber) {
  Start();
  struct Case {
    const char *distributor, *sent, *expected;
  };
  for (const Case& c : {Case{"2051", "0.0.9", "true"}, Case{"2051", "v.0.1.0", "false"},
                        Case{"2051", "v.0.1.0.0", "false"}, Case{"2051", "v.0.1.0.3", "false"},
                        Case{"2051", "0.1", "false"}, Case{"2077", "v.0.1.0.0", "true"},
                        Case{"2077", "v.0.10.0", "false"}}) {
    // Turned into std::string because Sign needs them joined, and + does not join two plain
    // character pointers. The text is signed as sent, with its "v.".
    const std::string distributor = c.distributor, sent = c.sent;
    const Reply reply = Db("checkNewVersion", {{"idDistribuidor", distributor},
                                               {"version", sent},
                                               {"signature", Sign(distributor + sent)}});
    EXPECT_STREQ(Parse(reply, "checkNewVersion").child_value("new_version"), c.expected)
        << distributor << " " << sent;
  }
}

// The professional login's code and a virtual shop's code stand after the distributor id.
TEST_F(LabsimSampleTest, ProfessionalAndVirtualShopOrdersAreRegistered) {
  Start();
  const std::string user = B64("estudio.centro"), password = B64("Centro-2200");
  // The login goes to the combined code MAZEK_CENTRO, while the customer's data is then asked for
  // under the plain MAZEK. Token is read before the next Parse empties the document.
  const pugi::xml_node token = Parse(
      Clients("getProfClientId", {{"id_distribuidor", "MAZEK_CENTRO"},
                                  {"usuario", user},
                                  {"password", password},
                                  {"signature", B64(Sign("MAZEK_CENTRO" + user + password))}}),
      "getProfClientId");
  EXPECT_STREQ(token.child_value("id_cliente"), "131");
  const pugi::xml_node studio =
      Parse(Clients("getClientData", {{"idCliente", "131"},
                                      {"idDistribuidor", "MAZEK"},
                                      {"signature", B64(Sign("131MAZEK"))}}),
            "getClientData");
  EXPECT_STREQ(studio.child_value("email"), "estudio.centro@example.com");
  EXPECT_STREQ(
      ByDistributor("getDistribData", "idDistribuidor", "MAZEK").child_value("nombreComercial"),
      "Mazek Profesional");

  struct Case {
    const char *distributor, *client, *expected;
  };
  // The order of the rows matters: the two accepted orders take the numbers 70012 and 70013 in
  // turn. An unknown code after the distributor gives -1, and so does TIENDA7 after 2051, since
  // the code must belong to that distributor. A valid code with customer 131, who orders under
  // MAZEK above, gives 0.
  for (const Case& c :
       {Case{"MAZEK_CENTRO", "131", "70012"}, Case{"VRT3001_TIENDA7", "121", "70013"},
        Case{"VRT3001_OTRA", "121", "-1"}, Case{"MAZEK_OTRO", "131", "-1"},
        Case{"VRT3001_TIENDA7", "131", "0"}, Case{"2051_TIENDA7", "101", "-1"}}) {
    EXPECT_EQ(Order(c.distributor, c.client), c.expected) << c.distributor << " " << c.client;
  }
  // Reports the first row's order as sent, under the same combined code it was placed with; the
  // signature covers that code too.
  const Reply sent =
      Clients("pedidoEnviado", {{"id_distribuidor", "MAZEK_CENTRO"},
                                {"id_pedido", "70012"},
                                {"ficheros", "a.jpg-1"},
                                {"checkCrc", "true"},
                                {"signature", B64(Sign("MAZEK_CENTRO70012a.jpg-1"))}});
  EXPECT_STREQ(Parse(sent, "pedidoEnviado").text().get(), "true");
}

TEST_F(LabsimSampleTest, JournalKeepsTheQueryString) {
  Start();
  // The %20 has to reach the journal as sent, not decoded to a space.
  Get("/webservices/folianto.asmx/GetLinksId?idProfesional=2051&x=a%20b");
  GetCatalog();
  const auto journal = server_->Journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0]["path"], "/webservices/folianto.asmx/GetLinksId");
  EXPECT_EQ(journal[0].value("query", "<none>"), "idProfesional=2051&x=a%20b");
  EXPECT_EQ(journal[1].value("query", "<none>"), "");
}

TEST_F(LabsimSampleTest, LinksPageNamesThePreRegistrationPage) {
  Start();
  struct Case {
    const char *distributor, *page;
  };
  // Kept in a variable because the first Case holds just a pointer to its characters.
  const std::string page = server_->BaseUrl() + "/pay/preregistro";
  for (const Case& c : {Case{"2051", page.c_str()}, Case{"9999", ""}}) {
    const Reply reply =
        Get(std::string("/webservices/folianto.asmx/GetLinksId?idProfesional=") + c.distributor);
    // An unknown distributor is no error here: it gets status 200 and a links document as well,
    // with the page's address empty or absent.
    EXPECT_EQ(reply.status, 200);
    pugi::xml_document links;
    ASSERT_TRUE(links.load_string(reply.body.c_str())) << reply.body;
    EXPECT_STREQ(links.document_element().name(), "links");
    EXPECT_STREQ(links.document_element().child_value("pre_registro"), c.page) << c.distributor;
  }
}

// Whatever port it runs on, the stand-in names its own pages: the links the program opens
// ("Nuevo registro", the manual, the installers, the resource collections, the application
// links) reach it.
TEST_F(LabsimSampleTest, ThePagesTheRecordsNameAreTheStandInsOwn) {
  Start();
  // The slash at the end keeps a port from matching the start of a longer one, as 4000 would match
  // 40001.
  const std::string own = server_->BaseUrl() + "/";
  // On port 8089 the addresses in the sample data would match unchanged, and the test would prove
  // nothing.
  ASSERT_NE(server_->port(), 8089) << "a free port, not the sample's";
  // Each value is copied into a std::string as its pair is built, before the next request replaces
  // the document it points into.
  const std::vector<std::pair<std::string, std::string>> named = {
      {"getVersionManual",
       ByDistributor("getVersionManual", "idDistribuidor", "2051").child_value("url_manual")},
      {"checkNewVersion", Parse(Db("checkNewVersion", {{"idDistribuidor", "2051"},
                                                       {"version", "v.0.0.1"},
                                                       {"signature", Sign("2051v.0.0.1")}}),
                                "checkNewVersion")
                              .child_value("url_distribuidor")},
      {"GetLinksAplicaciones",
       Parse(Db("GetLinksAplicaciones", {{"id_distribuidor", "2051"}, {"firma", Sign("2051")}}),
             "GetLinksAplicaciones")
           .first_child()
           .child_value("url")},
      {"getResourcesFolianto",
       Parse(Call("/addressmanager.asmx", kProductNs, "getResourcesFolianto",
                  {{"id_productor", "2051"}, {"signature", Sign("2051")}}),
             "getResourcesFolianto")
           .child_value("url_cliparts")},
  };
  for (const auto& [operation, url] : named)
    EXPECT_TRUE(url.starts_with(own)) << operation << ": " << url;
}

// The customer area's address carries the customer's password: the journal keeps the rest.
TEST_F(LabsimSampleTest, TheJournalKeepsNoPassword) {
  Start();
  // pwd and PWD must both be masked, while pwdx, which merely begins the same way, stays. The
  // password contains an encoded & (%26), so the value has to be cut at the raw & signs, before
  // any decoding.
  Get("/pay/?eml=ana%40lab.example&pwd=s%26cr%2bt&id_distribuidor=2051&PWD=x&pwdx=y&idm=es");
  const auto journal = server_->Journal();
  ASSERT_EQ(journal.size(), 1u);
  const std::string query =
      "eml=ana%40lab.example&pwd=***&id_distribuidor=2051&PWD=***&pwdx=y&idm=es";
  EXPECT_EQ(journal[0].value("query", ""), query);
  // The full target is recorded as well as the query, so it has to carry the same mask.
  EXPECT_EQ(journal[0].value("target", ""), "/pay/?" + query);
  // Searches the raw file, so the password cannot have slipped into a field the checks above do
  // not look at.
  EXPECT_EQ(testsupport::ReadFileBytes(dir_ / "journal.jsonl").find("s%26cr"), std::string::npos);
}

// GetListaTapas is asked with the product's idProducto; each cover has its picture.
TEST_F(LabsimSampleTest, CoversAreKeyedByProductIdAndHavePictures) {
  Start();
  // Product ids are collected first, because each request for covers replaces the catalogue's
  // document.
  std::vector<std::string> products, ids;
  for (pugi::xml_node album : ByDistributor("getCatalog", "idDistribuidor", "2051").children())
    products.emplace_back(album.child_value("idProducto"));
  for (const std::string& product : products) {
    const pugi::xml_node covers =
        Parse(Db("GetListaTapas", {{"codigo_producto", product}}), "GetListaTapas");
    for (pugi::xml_node cover : covers.children("dt_tapas")) {
      EXPECT_EQ(cover.child_value("codigo_producto"), product);
      ids.emplace_back(cover.child_value("id"));
    }
  }
  // Exactly two covers over all products, in catalogue order. The fixed list also keeps the loops
  // around it from passing on empty answers.
  EXPECT_EQ(ids, (std::vector<std::string>{"11", "12"}));
  for (const std::string& id : ids) {
    const Reply picture = Get("/GetImageTapa.ashx?id=" + id);
    EXPECT_EQ(picture.status, 200) << id;
    // The eight bytes every PNG file starts with, which an error page sent with status 200 would
    // not have.
    EXPECT_TRUE(picture.body.starts_with("\x89PNG\r\n\x1a\n")) << id;
  }
  // An id that is unknown, empty, an encoded path out of the folder, or a valid number with
  // something behind it: each gets 404.
  for (const char* id : {"99", "", "..%2Fcatalog.xml", "11.png"})
    EXPECT_EQ(Get(std::string("/GetImageTapa.ashx?id=") + id).status, 404) << id;
}

// "D:" + 14 digits + a time-zone suffix such as "+01'00'": 23 characters.
bool IsPdfDate(const std::string& text) {
  // True when count characters from that position are all digits. It checks the form alone, so a
  // month 99 would pass.
  const auto digits = [&](size_t from, size_t count) {
    return text.substr(from, count).find_first_not_of("0123456789") == std::string::npos;
  };
  // The length is compared first, so the fixed positions after it exist. They are "D:" at 0,
  // digits at 2 to 15, the sign at 16, hours at 17, an apostrophe at 19, minutes at 20 and the
  // closing apostrophe at 22.
  return text.size() == 23 && text.starts_with("D:") && digits(2, 14) &&
         (text[16] == '+' || text[16] == '-') && digits(17, 2) && text[19] == '\'' &&
         digits(20, 2) && text[22] == '\'';
}

// The program offers a download when the version differs from its manual's ModDate text.
TEST_F(LabsimSampleTest, ManualIsAPdfWhoseModDateIsTheAnnouncedVersion) {
  Start();
  const pugi::xml_node manual = ByDistributor("getVersionManual", "idDistribuidor", "2051");
  const std::string version = manual.child_value("version");
  EXPECT_TRUE(IsPdfDate(version)) << version;

  // Get does not parse into doc_, so manual can still be read after it. PathOf drops host and
  // port, and Get puts the test server's own in front.
  const Reply pdf = Get(PathOf(manual.child_value("url_manual")));
  ASSERT_EQ(pdf.status, 200);
  EXPECT_EQ(std::to_string(pdf.body.size()), manual.child_value("file_size_bytes"));
  // The date must stand in the file as plain text, equal to the version character for character.
  EXPECT_NE(pdf.body.find("/ModDate (" + version + ")"), std::string::npos);

  const std::filesystem::path file = dir_ / "manual.pdf";
  testsupport::WriteFileBytes(file, pdf.body);
  // Has a real PDF reader open the file. The pdfinfo command must be installed: without it the
  // shell's exit status makes the pclose check below fail.
  FILE* info = popen(("pdfinfo " + file.string() + " 2>&1").c_str(), "r");
  ASSERT_NE(info, nullptr);
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, info) != nullptr) text += buffer;
  EXPECT_EQ(pclose(info), 0) << text;
  EXPECT_EQ(text.find("Error"), std::string::npos) << text;
  const size_t pages = text.find("Pages:");
  // The position is used to cut the text below, so the test has to stop when "Pages:" is missing.
  ASSERT_NE(pages, std::string::npos) << text;
  // Skips the 6 characters of "Pages:"; stoi passes over the blanks after it and stops at the end
  // of the number.
  EXPECT_GE(std::stoi(text.substr(pages + 6)), 2) << text;
}

// Reads the key from the project's own secrets.cfg, not from the one Options writes, and decodes
// it to raw bytes. Returns an empty string when the entry is missing.
std::string InstallerPublicKey() {
  const std::string secrets =
      testsupport::ReadFileBytes(std::filesystem::path(PB_SOURCE_DIR) / "resources/secrets.cfg");
  // The line break in front makes the name match at the start of a line only, so the entry cannot
  // be the first line of the file.
  const std::string key = "\nInstallerPublicKey=";
  const size_t at = secrets.find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  // The value ends at the first CR or LF, which suits both kinds of line ending, or at the end of
  // the file.
  return FromB64(secrets.substr(start, secrets.find_first_of("\r\n", start) - start));
}

// Verified as the new-version window verifies a download before it starts it.
TEST_F(LabsimSampleTest, InstallersHaveTheAnnouncedSizeAndTheSampleKeysSignature) {
  Start();
  const std::string key = InstallerPublicKey();
  // The verifier reads this many bytes from the pointer below without knowing the string's length,
  // so a missing or short key has to stop the test here.
  ASSERT_EQ(key.size(), CryptoPP::ed25519PublicKey::PUBLIC_KEYLENGTH);
  const CryptoPP::ed25519::Verifier verifier(reinterpret_cast<const CryptoPP::byte*>(key.data()));
  // The length is checked first, so an error page fetched in place of a signature counts as a
  // failed verification.
  const auto verifies = [&](const std::string& file, const std::string& signature) {
    return signature.size() == CryptoPP::ed25519PrivateKey::SIGNATURE_LENGTH &&
           verifier.VerifyMessage(reinterpret_cast<const CryptoPP::byte*>(file.data()), file.size(),
                                  reinterpret_cast<const CryptoPP::byte*>(signature.data()),
                                  signature.size());
  };
  for (const std::string distributor : {"2051", "2077"}) {
    const pugi::xml_node answer =
        Parse(Db("checkNewVersion", {{"idDistribuidor", distributor},
                                     {"version", "0.0.1"},
                                     {"signature", Sign(distributor + "0.0.1")}}),
              "checkNewVersion");
    const std::string url = PathOf(answer.child_value("url_distribuidor"));
    // The signature is a separate download at the installer's address with ".sig" added, and holds
    // raw bytes, not text.
    const Reply installer = Get(url), signature = Get(url + ".sig");
    ASSERT_EQ(installer.status, 200) << url;
    EXPECT_EQ(std::to_string(installer.body.size()), answer.child_value("file_size_bytes"));
    EXPECT_TRUE(verifies(installer.body, signature.body)) << url;
    std::string tampered = installer.body;
    // Flips the lowest bit of the last byte and keeps the size. The verification must now fail,
    // which shows that it covers the file to its end and does not accept just anything.
    tampered.back() ^= 1;
    EXPECT_FALSE(verifies(tampered, signature.body)) << url;
  }
}

// Sends one file the way a browser form does, as multipart/form-data. The field name and the file
// name are parameters, so a test can send ones the page must refuse.
Reply PostFile(const std::string& url, const char* field, const std::string& filename,
               const std::string& bytes) {
  Reply reply;
  CURL* curl = curl_easy_init();
  curl_mime* mime = curl_mime_init(curl);
  curl_mimepart* part = curl_mime_addpart(mime);
  curl_mime_name(part, field);
  curl_mime_filename(part, filename.c_str());
  // The explicit size lets the content contain zero bytes. libcurl copies the data, so bytes need
  // not outlive this call.
  curl_mime_data(part, bytes.data(), bytes.size());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  reply.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  // The handle refers to the form during the transfer, so the form is freed after it and before
  // the handle.
  curl_mime_free(mime);
  curl_easy_cleanup(curl);
  return reply;
}

// The web channel's page: the customer picks the package written to the desktop and sends it.
TEST_F(LabsimSampleTest, WebUploadPageStoresThePackageInTheInbox) {
  const std::filesystem::path inbox = dir_ / "ftp" / "inbox";
  // The test creates the inbox itself because the server does not: the end of this test expects an
  // upload without it to fail.
  std::filesystem::create_directories(inbox);
  Start({"--ftp-root", (dir_ / "ftp").string()});
  const std::string page = "/httpuploads/entrada.aspx?dst=2051&copies=2&idm=es";
  const Reply form = Get(page);
  EXPECT_EQ(form.status, 200);
  EXPECT_NE(form.body.find("<input type=\"file\" name=\"fichero\">"), std::string::npos)
      << form.body;

  // Larger than any other request may be.
  const std::string package((9u << 20) + 1, '\x5a');
  // The file name is a full Windows path, and just its last part, pedido.nvb3, may name the stored
  // file.
  const Reply sent = PostFile(server_->BaseUrl() + page, "fichero",
                              "C:\\Users\\ana\\Desktop\\pedido.nvb3", package);
  EXPECT_EQ(sent.status, 200) << sent.body;
  EXPECT_EQ(testsupport::ReadFileBytes(inbox / "pedido.nvb3"), package);
  const auto last = server_->Journal().back();
  EXPECT_EQ(last.value("upload", "<none>"), "pedido.nvb3");
  EXPECT_EQ(last.value("query", "<none>"), "dst=2051&copies=2&idm=es");
  // The same bytes sent to another page are refused with 413, so the larger limit belongs to the
  // upload page.
  EXPECT_EQ(Http(server_->BaseUrl() + "/pay/", &package, "").status, 413);

  struct Case {
    const char *field, *filename;
  };
  // A wrong field name, a name that is just "..", and one with nothing after the slash: none of
  // them gives a file to store, and each gets 400.
  for (const Case& c : {Case{"otro", "x.nvb3"}, Case{"fichero", ".."}, Case{"fichero", "a/"}})
    EXPECT_EQ(PostFile(server_->BaseUrl() + page, c.field, c.filename, "x").status, 400)
        << c.field << " " << c.filename;
  // With the inbox gone the upload has to fail with 500, and the server must not create the folder
  // again on its own.
  std::filesystem::remove_all(inbox);
  EXPECT_EQ(PostFile(server_->BaseUrl() + page, "fichero", "pedido.nvb3", "x").status, 500);
  EXPECT_FALSE(std::filesystem::exists(inbox));
}

}  // namespace
