/*
 * Defines the lab's three SOAP services as one table: each operation joins its parameters,
 * signature form, signed names and the handler that answers it. A handler takes its arguments from
 * the SoapCall, finds or changes pugixml records in the shared LabData, and puts its answer in the
 * ResultWriter. Lookups by distributor go through DistributorKey, so a plain id and an id with a
 * shop or professional code reach the same record. Registrations, data changes and orders are
 * written into LabData, where later calls find them. The handlers take no lock themselves, so a
 * call that changes the data must not overlap another.
 */
#include "lab_services.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <string>
#include <vector>

#include "lab_data.h"
#include "result_writer.h"
#include "soap_call.h"
#include "soap_operation.h"
#include "text_codec.h"

namespace labsim {
namespace {

using K = ValueKind;

// Target namespaces: the maker's, the product's and the service toolkit's default one.
constexpr std::string_view kMakerNs = "http://velqor.example/webservices/";
constexpr std::string_view kProductNs = "http://folianto.example/webservices/";
constexpr std::string_view kToolkitNs = "http://tempuri.org/";

// Refusal codes of the customer and order service.
constexpr int kNotFound = -1;
// The numbers repeat, so a code has meaning only together with its operation: -3 is a taken mail
// in RegistroUsuario but an unknown distributor in GetClientId.
constexpr int kMailNotRegistered = -2;
constexpr int kMailTaken = -3;
constexpr int kWrongShopCode = -3;
constexpr int kUnknownDistributorMail = -4;
constexpr int kMailMissing = -5;
constexpr int kUnknownDistributorRegistration = -6;
constexpr int kOrderUnknownDistributor = -1;
constexpr int kOrderBadProduct = -3;
// NuevoPedido returns this in the same value as a new order's id, so order ids have to start above
// 0 to be told apart from it.
constexpr int kOrderUnknownCustomer = 0;

// Handlers read these parameters through call.Text exactly like plain ones and compare them
// directly with stored fields; none of them decodes Base64 itself.
ParamDef B64(std::string_view name) { return {name, K::Text, ArgCoding::Base64}; }
// The trailing true sets a flag that B64 leaves at its default. A new password parameter should be
// declared through this or Secret, as the existing ones are.
ParamDef Secret64(std::string_view name) { return {name, K::Text, ArgCoding::Base64, true}; }
ParamDef Secret(std::string_view name) { return {name, K::Text, ArgCoding::Plain, true}; }

// A record made by an operation rather than read from the data folder.
class Scratch {
 public:
  Scratch() : record_(doc_.append_child("r")) {}
  // Overwrites a field that is already there, so each name occurs once however often it is set.
  // Returns the object so that calls can be chained.
  Scratch& Set(std::string_view field, std::string_view value) {
    // A string_view need not end in a null character, which pugixml's char pointer calls require,
    // hence the std::string copies.
    pugi::xml_node node = record_.child(std::string(field).c_str());
    if (!node) node = record_.append_child(std::string(field).c_str());
    node.text() = std::string(value).c_str();
    return *this;
  }
  // The node is only a handle into doc_, so the Scratch must outlive every use of it. Handlers
  // keep theirs in a local variable until out.Object has returned.
  pugi::xml_node Record() const { return record_; }

 private:
  // Must stay declared before record_: members are initialised in declaration order, and record_
  // is created inside this document.
  pugi::xml_document doc_;
  pugi::xml_node record_;
};

// An absent field, or a null record, reads as an empty string, so callers cannot tell "absent"
// from "empty".
std::string Field(pugi::xml_node record, const char* name) {
  return record.child(name).text().get();
}

// The node is passed by value, but it is a handle, so the write lands in the document it belongs
// to. An existing field is replaced, not doubled.
void SetField(pugi::xml_node record, std::string_view name, std::string_view value) {
  pugi::xml_node node = record.child(std::string(name).c_str());
  if (!node) node = record.append_child(std::string(name).c_str());
  node.text() = std::string(value).c_str();
}

pugi::xml_node DistributorRecord(const LabData& data, std::string_view id) {
  // Without this, an empty id could match a distributor whose id attribute is empty.
  if (id.empty()) return {};
  return data.Distributors().find_child_by_attribute("distributor", "id", std::string(id).c_str());
}

// A virtual-shop code or a professional code of the distributor.
bool IsCodeOf(const LabData& data, pugi::xml_node distributor, std::string_view code) {
  const std::string text(code);
  // Shop codes are looked up under the distributor's own record, so the same code at another
  // distributor does not count.
  if (distributor.child("virtualShops").find_child_by_attribute("shop", "code", text.c_str()))
    return true;
  // Professionals are kept with the customers and not under the distributor, so both the code and
  // the distributor attribute have to match.
  const std::vector<pugi::xml_node> professionals = Children(data.Customers(), "professional");
  return std::any_of(professionals.begin(), professionals.end(), [&](pugi::xml_node p) {
    return code == p.attribute("code").value() &&
           std::string_view(p.attribute("distribuidor").value()) ==
               distributor.attribute("id").value();
  });
}

// The id of the record a request's distributor id names, empty when none. Orders of a "VRT..."
// distributor name it as ID_SHOPCODE and requests of the professional distributor as ID_CODE.
std::string DistributorKey(const LabData& data, std::string_view id) {
  // The whole id is tried first, so a distributor whose own id contains an underscore is still
  // found.
  if (DistributorRecord(data, id)) return std::string(id);
  // Cuts at the first underscore: "12_A_7" is read as distributor "12" with code "A_7".
  const size_t cut = id.find('_');
  if (cut == std::string_view::npos) return {};
  const pugi::xml_node base = DistributorRecord(data, id.substr(0, cut));
  // The code must belong to the distributor. If "12" has a shop "A7", then "12_A7" gives "12",
  // while "12_B9" gives an empty key.
  return base && IsCodeOf(data, base, id.substr(cut + 1)) ? std::string(id.substr(0, cut))
                                                          : std::string();
}

// Null for an unknown id: DistributorKey then returns an empty key, which DistributorRecord turns
// down. Callers use this as their test for a known distributor.
pugi::xml_node Distributor(const LabData& data, std::string_view id) {
  return DistributorRecord(data, DistributorKey(data, id));
}

// Every customer for an empty distributor id.
std::vector<pugi::xml_node> CustomersOf(const LabData& data, std::string_view distributor) {
  const std::string key = DistributorKey(data, distributor);
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : Children(data.Customers(), "clientData")) {
    // An id that is given but unknown has an empty key and must select nobody. Without the
    // key.empty() test it would match customers that have no distribuidor attribute.
    if (distributor.empty() || (!key.empty() && key == c.attribute("distribuidor").value()))
      out.push_back(c);
  }
  return out;
}

pugi::xml_node CustomerByMail(const LabData& data, std::string_view distributor,
                              std::string_view mail) {
  for (pugi::xml_node c : CustomersOf(data, distributor)) {
    // The empty mail is excluded because customers without an email field read as empty too and
    // would match it.
    if (!mail.empty() && EqualsNoCase(Field(c, "email"), mail)) return c;
  }
  return {};
}

pugi::xml_node CustomerByLogin(const LabData& data, std::string_view distributor,
                               std::string_view mail, std::string_view password) {
  const pugi::xml_node c = CustomerByMail(data, distributor, mail);
  // The mail ignores case but the password must match exactly. Only the first customer with that
  // mail is compared.
  return c && Field(c, "clave") == password ? c : pugi::xml_node();
}

// One above the highest id in use across all distributors, so ids do not repeat between them: 3
// and 7 give 8, and no customers give 1.
int NextCustomerId(const LabData& data) {
  int next = 1;
  for (pugi::xml_node c : CustomersOf(data, ""))
    next = std::max(next, c.child("id").text().as_int() + 1);
  return next;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // Uses UTC, so the day can differ from the local one around midnight. gmtime_r fills the local
  // struct rather than a static buffer shared between threads.
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

// Does no checking. Callers must already know that the distributor exists and that the mail is
// present and not yet registered there.
pugi::xml_node AddCustomer(LabData& data, std::string_view distributor, const SoapCall& call,
                           const std::string& mail, const std::string& password) {
  // The reduced key is stored, not the id as sent: a registration for "12_A7" is filed under "12",
  // which is what CustomersOf compares with.
  const std::string key = DistributorKey(data, distributor);
  pugi::xml_node c = data.Customers().append_child("clientData");
  c.append_attribute("distribuidor") = key.c_str();
  int professional = 0;
  // Reads the leading digits of the key. "12" gives 12; a key that starts with a letter, such as
  // "VRT5", leaves the 0 set above.
  std::from_chars(key.data(), key.data() + key.size(), professional);
  // The new record is already among the customers here, but it has no id yet and counts as 0, so
  // it does not affect the maximum.
  SetField(c, "id", std::to_string(NextCustomerId(data)));
  SetField(c, "id_profesional", std::to_string(professional));
  SetField(c, "email", mail);
  SetField(c, "clave", password);
  SetField(c, "fecha_alta", Today());
  for (const char* field : {"nombre", "apellidos", "direccion", "localidad", "provincia"}) {
    // Empty values create no element here, unlike in CopyCustomerForm, which writes them as well.
    if (!call.Text(field).empty()) SetField(c, field, call.Text(field));
  }
  return c;
}

// Fields of the registration and data-change forms, as they are named in the request.
void CopyCustomerForm(const SoapCall& call, pugi::xml_node c) {
  // Written even when empty, so a field left blank in the request clears the stored value.
  for (const char* field :
       {"nombre", "apellidos", "direccion", "localidad", "provincia", "telfijo", "telmovil"}) {
    SetField(c, field, call.Text(field));
  }
  // The request calls the postal code "cpostal", the stored record "codigopostal".
  SetField(c, "codigopostal", call.Text("cpostal"));
  SetField(c, "aceptaMarketing", call.Bool("aceptaMarketing") ? "true" : "false");
  // An empty password keeps the stored one, so a customer can change other data without sending
  // it.
  if (!call.Text("clave").empty()) SetField(c, "clave", call.Text("clave"));
}

// "1.10.2" against "1.9": numeric parts compared in order, a missing part counting as 0. The
// program sends its version as "v." + the file version; text before the first digit is no part.
bool IsOlderVersion(std::string_view sent, std::string_view latest) {
  auto parts = [](std::string_view text) {
    // find_first_of gives npos when there is no digit; min turns that into "remove everything".
    // "v.1.9" becomes "1.9".
    text.remove_prefix(std::min(text.find_first_of("0123456789"), text.size()));
    std::vector<long> out;
    size_t pos = 0;
    // The <= lets an empty last part count as 0: "1." gives {1, 0}, and an empty text gives {0},
    // so the list is never empty.
    while (pos <= text.size()) {
      const size_t dot = std::min(text.find('.', pos), text.size());
      long value = 0;
      // Stops at the first character that is not a digit, so "10b" counts as 10. A part that does
      // not start with a number keeps the 0.
      std::from_chars(text.data() + pos, text.data() + dot, value);
      out.push_back(value);
      pos = dot + 1;
    }
    return out;
  };
  std::vector<long> a = parts(sent), b = parts(latest);
  // a grows to the longer length first, then b follows it. Without the padding, "1.9" would count
  // as older than "1.9.0".
  a.resize(std::max(a.size(), b.size()));
  b.resize(a.size());
  // Vectors compare part by part: {1, 9, 0} is below {1, 10, 2} because 9 < 10, whereas a text
  // comparison would put "1.10.2" first.
  return a < b;
}

// --- dbinterfaceSoap ---------------------------------------------------------------------------

void GetCatalog(const SoapCall& call, LabData& data, ResultWriter& out) {
  // The distributor only decides whether there is an answer: each known one gets the same full
  // catalogue, an unknown one an empty array.
  const bool known = Distributor(data, call.Text("idDistribuidor"));
  out.Array("albumData",
            known ? Children(data.Catalog(), "albumData") : std::vector<pugi::xml_node>{});
}

void GetImageBytes(const SoapCall& call, LabData& data, ResultWriter& out) {
  // When there is no such picture nothing is written to the result. idProductor is part of the
  // signature but plays no part in the lookup.
  if (const auto bytes = data.Picture(call.Text("filename"))) out.Scalar(K::Bytes, *bytes);
}

void GetListaTapas(const SoapCall& call, LabData& data, ResultWriter& out) {
  std::vector<pugi::xml_node> covers;
  for (pugi::xml_node cover : Children(data.Catalog(), "dt_tapas")) {
    if (Field(cover, "codigo_producto") == call.Text("codigo_producto")) covers.push_back(cover);
  }
  out.Array("dt_tapas", covers);
}

void GetDistribData(const SoapCall& call, LabData& data, ResultWriter& out) {
  const pugi::xml_node d = Distributor(data, call.Text("idDistribuidor"));
  // Built in every case, so that its node is still alive when out.Object reads it.
  Scratch unknown;
  unknown.Set("errorCode", "-1").Set("errorString", "Distribuidor desconocido");
  out.Object("distribuidorData", d ? d.child("distribuidorData") : unknown.Record());
}

void GetLinksAplicaciones(const SoapCall& call, LabData& data, ResultWriter& out) {
  const pugi::xml_node d = Distributor(data, call.Text("id_distribuidor"));
  // An unknown distributor needs no branch: the child of a null node is null again, and the list
  // comes out empty.
  out.Array("lst_aplicaciones", Children(d.child("aplicaciones"), "lst_aplicaciones"));
}

void CheckNewVersion(const SoapCall& call, LabData& data, ResultWriter& out) {
  // Compares the id as sent, without DistributorKey, so an id with a shop code needs an entry of
  // its own here.
  const pugi::xml_node program = data.Versions().find_child_by_attribute(
      "checkVersion", "distribuidor", call.Text("idDistribuidor").c_str());
  Scratch answer;
  // The fields are copied so that new_version can be set below without changing the stored record.
  // "latest" is an attribute and therefore not copied.
  for (pugi::xml_node field : program.children()) answer.Set(field.name(), field.text().get());
  // A distributor without an entry gets an answer holding only new_version, set to false.
  const bool newer =
      program && IsOlderVersion(call.Text("version"), program.attribute("latest").value());
  answer.Set("new_version", newer ? "true" : "false");
  out.Object("checkVersion", answer.Record());
}

void GetVersionManual(const SoapCall& call, LabData& data, ResultWriter& out) {
  const pugi::xml_node manual = data.Versions().find_child_by_attribute(
      "checkManual", "distribuidor", call.Text("idDistribuidor").c_str());
  out.Object("checkManual", manual);
}

void GetNewServicios(const SoapCall& call, LabData& data, ResultWriter& out) {
  const pugi::xml_node services =
      Distributor(data, call.Text("id_distribuidor")).child("lst_new_servicios");
  // Nothing is written when the distributor is unknown or has no such element.
  if (services) out.Object("lst_new_servicios", services);
}

void SendMail(const SoapCall& call, LabData& data, ResultWriter& out) {
  // No mail leaves the lab: the answer only says whether the distributor is known and a recipient
  // was given.
  const bool sent = Distributor(data, call.Text("id_distribuidor")) && !call.Text("to_").empty();
  out.Scalar(K::Bool, sent ? "true" : "false");
}

// --- foliantoServicesSoap ----------------------------------------------------------------------

void ValidaCodigoVDist(const SoapCall& call, LabData& data, ResultWriter& out) {
  const pugi::xml_node shops =
      Distributor(data, call.Text("id_distribuidor")).child("virtualShops");
  // Accepts shop codes only, not the professional codes that IsCodeOf also allows. An empty code
  // is refused before the lookup, so a shop with an empty code cannot match.
  const bool valid = !call.Text("idVDst").empty() &&
                     shops.find_child_by_attribute("shop", "code", call.Text("idVDst").c_str());
  out.Scalar(K::Int, valid ? "0" : std::to_string(kNotFound));
}

void GetProfClientId(const SoapCall& call, LabData& data, ResultWriter& out) {
  for (pugi::xml_node p : Children(data.Customers(), "professional")) {
    const std::string id =
        std::string(p.attribute("distribuidor").value()) + "_" + p.attribute("code").value();
    // The request must carry the joined form, for example "12_P3" for code "P3" of distributor
    // "12"; the plain "12" matches no professional.
    if (id == call.Text("id_distribuidor") && Field(p, "usuario") == call.Text("usuario") &&
        Field(p, "password") == call.Text("password")) {
      out.Object("id_token", p.child("id_token"));
      return;
    }
  }
  Scratch refused;
  refused.Set("id_cliente", std::to_string(kNotFound));
  out.Object("id_token", refused.Record());
}

void GetClientId(const SoapCall& call, LabData& data, ResultWriter& out) {
  const std::string& distributor = call.Text("idDistribuidor");
  // Has to come before the login: with an empty distributor id, CustomersOf would search the
  // customers of every distributor.
  if (!Distributor(data, distributor)) {
    out.Scalar(K::Text, std::to_string(kWrongShopCode));
    return;
  }
  const pugi::xml_node c =
      CustomerByLogin(data, distributor, call.Text("email"), call.Text("password"));
  out.Scalar(K::Text, c ? Field(c, "id") : std::to_string(kNotFound));
}

void GetClientData(const SoapCall& call, LabData& data, ResultWriter& out) {
  for (pugi::xml_node c : CustomersOf(data, call.Text("idDistribuidor"))) {
    if (Field(c, "id") == call.Text("idCliente")) {
      out.Object("clientData", c);
      return;
    }
  }
  Scratch unknown;
  unknown.Set("errorCode", std::to_string(kNotFound)).Set("errorString", "Cliente desconocido");
  out.Object("clientData", unknown.Record());
}

void IsUserRegistred(const SoapCall& call, LabData& data, ResultWriter& out) {
  const pugi::xml_node c = CustomerByMail(data, call.Text("idDistribuidor"), call.Text("usermail"));
  // A registered mail is answered with the customer's id, not with a plain yes.
  out.Scalar(K::Int, c ? Field(c, "id") : std::to_string(kNotFound));
}

void RegistroUsuario(const SoapCall& call, LabData& data, ResultWriter& out) {
  const std::string& distributor = call.Text("idDistribuidor");
  const std::string& mail = call.Text("email");
  Scratch result;
  // The checks run from the distributor to the mail, and the first that fails decides the code. A
  // mail counts as taken only within the same distributor.
  if (!Distributor(data, distributor)) {
    result.Set("id", std::to_string(kUnknownDistributorRegistration))
        .Set("message_", "Distribuidor desconocido");
  } else if (mail.empty()) {
    result.Set("id", std::to_string(kMailMissing)).Set("message_", "Falta el E-mail");
  } else if (CustomerByMail(data, distributor, mail)) {
    result.Set("id", std::to_string(kMailTaken)).Set("message_", "El E-mail ya está registrado");
  } else {
    const pugi::xml_node c = AddCustomer(data, distributor, call, mail, call.Text("clave"));
    // Runs over the name and address fields AddCustomer has just set. SetField replaces them, so
    // no element is doubled, and the phone numbers and postal code are added.
    CopyCustomerForm(call, c);
    SetField(c, "email_confirmed", "true");
    result.Set("id", Field(c, "id")).Set("message_", "Registro completado");
  }
  out.Object("registro_result", result.Record());
}

void ModifyUserData(const SoapCall& call, LabData& data, ResultWriter& out) {
  for (pugi::xml_node c : CustomersOf(data, call.Text("idDistribuidor"))) {
    if (Field(c, "id") == call.Text("idCliente")) {
      // The form has no email parameter and the copy does not touch that field, so this operation
      // cannot change the mail a customer logs in with.
      CopyCustomerForm(call, c);
      out.Scalar(K::Int, "0");
      return;
    }
  }
  out.Scalar(K::Int, std::to_string(kNotFound));
}

// A product may be named by the album's own idProducto or by the codigoProducto of one of its
// variants.
bool IsCatalogueProduct(const LabData& data, std::string_view product) {
  for (pugi::xml_node album : Children(data.Catalog(), "albumData")) {
    if (Field(album, "idProducto") == product) return true;
    for (pugi::xml_node variant : Children(album.child("catalogo"), "catalogData")) {
      if (Field(variant, "codigoProducto") == product) return true;
    }
  }
  return false;
}

bool IsCustomerOf(const LabData& data, std::string_view distributor, std::string_view id) {
  // Goes through CustomersOf, so an order sent for "12_A7" accepts customers filed under "12".
  const std::vector<pugi::xml_node> customers = CustomersOf(data, distributor);
  return std::any_of(customers.begin(), customers.end(),
                     [&](pugi::xml_node c) { return Field(c, "id") == id; });
}

void NuevoPedido(const SoapCall& call, LabData& data, ResultWriter& out) {
  const std::string& distributor = call.Text("idDistribuidor");
  // Holds either the new order's id or a refusal code; both go out in the same text value.
  int answer = 0;
  if (!Distributor(data, distributor)) {
    answer = kOrderUnknownDistributor;
  } else if (!IsCatalogueProduct(data, call.Text("idProducto")) || call.Int("numCopias") < 1) {
    answer = kOrderBadProduct;
  } else if (!IsCustomerOf(data, distributor, call.Text("idCliente"))) {
    answer = kOrderUnknownCustomer;
  } else {
    // A handle on the counter stored with the orders. The data has to supply it with a value of 1
    // or more.
    pugi::xml_attribute next = data.Orders().attribute("next");
    answer = next.as_int();
    // Assigning to the attribute writes into the document: with next at 41, this order gets 41 and
    // the stored counter becomes 42.
    next = answer + 1;
    pugi::xml_node order = data.Orders().append_child("order");
    order.append_attribute("id") = answer;
    // Stores the request's fields under their request names. idDistribuidor is therefore not
    // reduced to its key, which PedidoEnviado relies on.
    for (const auto& [name, value] : call.Logged()) {
      if (name != "signature") SetField(order, name, value);
    }
    // The order stays in this state until PedidoEnviado sets it to "enviado".
    SetField(order, "estado", "registrado");
  }
  out.Scalar(K::Text, std::to_string(answer));
}

void PedidoEnviado(const SoapCall& call, LabData& data, ResultWriter& out) {
  pugi::xml_node order =
      data.Orders().find_child_by_attribute("order", "id", call.Text("id_pedido").c_str());
  // Compares the ids as text, without DistributorKey: an order placed as "12_A7" must be confirmed
  // as "12_A7", not as "12".
  const bool known = order && Field(order, "idDistribuidor") == call.Text("id_distribuidor");
  if (known) {
    // Confirming the same order again is accepted and replaces the earlier value.
    SetField(order, "ficheros", call.Text("ficheros"));
    SetField(order, "estado", "enviado");
  }
  out.Scalar(K::Bool, known ? "true" : "false");
}

void GetDadesFtp(const SoapCall& call, LabData& data, ResultWriter& out) {
  pugi::xml_node account =
      data.Ftp().find_child_by_attribute("ftpData", "idProducto", call.Text("idProducto").c_str());
  // "*" is a literal value in the data that marks the account for products without one of their
  // own. The error record is used only when that is absent too.
  if (!account) account = data.Ftp().find_child_by_attribute("ftpData", "idProducto", "*");
  Scratch none;
  none.Set("errorCode", std::to_string(kNotFound));
  out.Object("ftpData", account ? account : none.Record());
}

void GetCliente(const SoapCall& call, LabData& data, ResultWriter& out) {
  // The empty distributor makes the login search all customers; the id_distribuidor in the request
  // is neither used here nor signed.
  const pugi::xml_node c = CustomerByLogin(data, "", call.Text("email"), call.Text("password"));
  Scratch none;
  none.Set("id", std::to_string(kNotFound));
  out.Object("dt_cliente", c ? c : none.Record(), LabData::CustomerAsCliente());
}

void PreRegCliente(const SoapCall& call, LabData& data, ResultWriter& out) {
  const std::string& distributor = call.Text("id_distribuidor");
  const std::string& mail = call.Text("email");
  if (!Distributor(data, distributor) || mail.empty()) {
    // One code covers both an unknown distributor and an empty mail, where RegistroUsuario answers
    // with -6 and -5.
    out.Scalar(K::Int, std::to_string(kNotFound));
  } else if (CustomerByMail(data, distributor, mail)) {
    out.Scalar(K::Int, std::to_string(kMailTaken));
  } else {
    // The password parameter is called "password" here and "clave" in RegistroUsuario; AddCustomer
    // takes it as an argument for that reason.
    const pugi::xml_node c = AddCustomer(data, distributor, call, mail, call.Text("password"));
    SetField(c, "info_sexo", call.Text("sexo"));
    // These two fields tell the record apart from one made by RegistroUsuario, which sets
    // email_confirmed to true and no is_preregistro.
    SetField(c, "is_preregistro", "true");
    SetField(c, "email_confirmed", "false");
    out.Scalar(K::Int, Field(c, "id"));
  }
}

void EnviaPassword(const SoapCall& call, LabData& data, ResultWriter& out) {
  const std::string& distributor = call.Text("idDistribuidor");
  int answer = 0;
  if (!Distributor(data, distributor)) {
    answer = kUnknownDistributorMail;
  } else if (!CustomerByMail(data, distributor, call.Text("mail"))) {
    // An empty mail also ends here, because CustomerByMail never matches one. On success the
    // answer is 0 and nothing is sent or changed.
    answer = kMailNotRegistered;
  }
  out.Scalar(K::Int, std::to_string(answer));
}

// The call is unused but must stay in the signature, since the table holds all handlers as the
// same kind of function.
void GetListaProvincias(const SoapCall&, LabData& data, ResultWriter& out) {
  out.Array("dt_provincia", Children(data.Provinces(), "dt_provincia"));
}

// --- addressManagerSoap ------------------------------------------------------------------------

void GetResourcesFtp(const SoapCall& call, LabData& data, ResultWriter& out) {
  // Unlike GetDadesFtp there is no "*" entry to fall back on: without an exact match the answer is
  // the error record.
  const pugi::xml_node account =
      data.Ftp().find_child_by_attribute("resFtp", "idProductor", call.Text("idProductor").c_str());
  Scratch none;
  none.Set("errorCode", std::to_string(kNotFound));
  out.Object("resFtp", account ? account : none.Record());
}

void GetResourcesFolianto(const SoapCall& call, LabData& data, ResultWriter& out) {
  out.Object("resFolianto", Distributor(data, call.Text("id_productor")).child("resFolianto"));
}

// An entry gives the name, the parameters, the signature form, the signed names and the handler.
// GetLinksAplicaciones adds "firma", the name its signature parameter has instead of "signature".
// Signed names can be fewer than the parameters: nuevoPedido leaves out codigo_coleccion, idtienda
// and codigoRuta.
std::vector<ServiceDef> BuildServices() {
  using S = SignatureForm;
  const std::vector<ParamDef> person = {B64("nombre"),    B64("apellidos"), B64("direccion"),
                                        B64("localidad"), B64("provincia"), B64("cpostal"),
                                        B64("telfijo"),   B64("telmovil")};
  // Repeats the names of person, in the same order, for the signed lists. A field added to one has
  // to be added to the other if it is to be signed.
  const std::vector<std::string_view> person_names = {"nombre",    "apellidos", "direccion",
                                                      "localidad", "provincia", "cpostal",
                                                      "telfijo",   "telmovil"};
  // Takes the first list by value, so person and form_tail stay unchanged and can be used for both
  // forms.
  auto join = [](std::vector<ParamDef> a, const std::vector<ParamDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  auto names = [](std::vector<std::string_view> a, const std::vector<std::string_view>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The end of both customer forms; RegistroUsuario puts email before it, modifyUserData does not.
  // The handlers do not read pregunta and respuesta, and none of these fields is in the signed
  // lists.
  const std::vector<ParamDef> form_tail = {
      {"aceptaMarketing", K::Bool}, Secret64("clave"), {"pregunta"}, {"respuesta"}, {"signature"}};

  return {
      {"dbinterfaceSoap",
       "/dbinterface.asmx",
       kMakerNs,
       {
           {"getCatalog",
            {{"idDistribuidor"}, {"signature"}},
            S::Hex,
            {"idDistribuidor"},
            GetCatalog},
           {"getImageBytes",
            {{"filename"}, {"idProductor"}, {"signature"}},
            S::Hex,
            {"filename", "idProductor"},
            GetImageBytes},
           {"GetListaTapas", {{"codigo_producto"}}, S::None, {}, GetListaTapas},
           {"getDistribData",
            {{"idDistribuidor"}, {"signature"}},
            S::Hex,
            {"idDistribuidor"},
            GetDistribData},
           {"GetLinksAplicaciones",
            {{"id_distribuidor"}, {"firma"}},
            S::Hex,
            {"id_distribuidor"},
            GetLinksAplicaciones,
            "firma"},
           {"checkNewVersion",
            {{"idDistribuidor"}, {"version"}, {"signature"}},
            S::Hex,
            {"idDistribuidor", "version"},
            CheckNewVersion},
           {"getVersionManual",
            {{"idDistribuidor"}, {"signature"}},
            S::Hex,
            {"idDistribuidor"},
            GetVersionManual},
           {"getNewServicios",
            {{"id_distribuidor"}, {"signature"}},
            S::Hex,
            {"id_distribuidor"},
            GetNewServicios},
           {"sendMail",
            {B64("from"),
             B64("to_"),
             B64("subject"),
             B64("body"),
             {"id_distribuidor"},
             {"signature"}},
            S::Base64,
            {"from", "to_", "subject", "body"},
            SendMail},
       }},
      {"foliantoServicesSoap",
       "/foliantoservices.asmx",
       kToolkitNs,
       {
           {"validaCodigoVDist",
            {{"id_distribuidor"}, {"idVDst"}, {"signature"}},
            S::Hex,
            {"id_distribuidor", "idVDst"},
            ValidaCodigoVDist},
           {"getProfClientId",
            {{"id_distribuidor"}, B64("usuario"), Secret64("password"), {"signature"}},
            S::Base64,
            {"id_distribuidor", "usuario", "password"},
            GetProfClientId},
           {"getClientId",
            {{"idDistribuidor"}, B64("email"), Secret64("password"), {"signature"}},
            S::Base64,
            {"idDistribuidor", "email", "password"},
            GetClientId},
           {"getClientData",
            {{"idCliente"}, {"idDistribuidor"}, {"signature"}},
            S::Base64,
            {"idCliente", "idDistribuidor"},
            GetClientData},
           {"isUserRegistred",
            {{"idDistribuidor"}, B64("usermail"), {"signature"}},
            S::Base64,
            {"idDistribuidor", "usermail"},
            IsUserRegistred},
           {"RegistroUsuario",
            join(join({{"idDistribuidor"}}, person), join({B64("email")}, form_tail)), S::Base64,
            names(names({"idDistribuidor"}, person_names), {"email"}), RegistroUsuario},
           {"modifyUserData", join(join({{"idCliente"}, {"idDistribuidor"}}, person), form_tail),
            S::Base64, names({"idCliente", "idDistribuidor"}, person_names), ModifyUserData},
           {"nuevoPedido",
            {{"idDistribuidor"},
             {"idCliente"},
             B64("idProducto"),
             {"numCopias", K::Int},
             B64("codigo_coleccion"),
             B64("Nombre"),
             B64("Direccion"),
             B64("Localidad"),
             B64("CPostal"),
             B64("Provincia"),
             {"idtienda", K::Int},
             {"codigoRuta"},
             {"signature"}},
            S::Base64,
            {"idDistribuidor", "idCliente", "idProducto", "numCopias", "Nombre", "Direccion",
             "Localidad", "CPostal", "Provincia"},
            NuevoPedido},
           {"pedidoEnviado",
            {{"id_distribuidor"},
             {"id_pedido"},
             {"ficheros"},
             {"checkCrc", K::Bool},
             {"signature"}},
            S::Base64,
            {"id_distribuidor", "id_pedido", "ficheros"},
            PedidoEnviado},
           {"getDadesFtp", {{"idProducto"}, {"signature"}}, S::Hex, {"idProducto"}, GetDadesFtp},
           {"getCliente",
            {{"id_distribuidor"}, {"email"}, Secret("password"), {"signature"}},
            S::Hex,
            {"email", "password"},
            GetCliente},
           {"preRegCliente",
            {{"id_distribuidor"},
             {"email"},
             Secret("password"),
             {"nombre"},
             {"localidad"},
             {"provincia"},
             {"sexo"},
             {"signature"}},
            S::Hex,
            {"email", "password", "nombre", "localidad", "provincia", "sexo"},
            PreRegCliente},
           {"enviaPassword",
            {{"idDistribuidor"}, B64("mail"), {"signature"}},
            S::Base64,
            {"idDistribuidor", "mail"},
            EnviaPassword},
           {"getListaProvincias", {}, S::None, {}, GetListaProvincias},
       }},
      {"addressManagerSoap",
       "/addressmanager.asmx",
       kProductNs,
       {
           {"getResourcesFtp",
            {{"idProductor"}, {"signature"}},
            S::Hex,
            {"idProductor"},
            GetResourcesFtp},
           {"getResourcesFolianto",
            {{"id_productor"}, {"signature"}},
            S::Hex,
            {"id_productor"},
            GetResourcesFolianto},
       }},
  };
}

}  // namespace

const std::vector<ServiceDef>& LabServices() {
  // Built on the first call, once even if several threads arrive together. Later calls return the
  // same vector, so references to its services stay valid while the program runs.
  static const std::vector<ServiceDef> services = BuildServices();
  return services;
}

}  // namespace labsim
