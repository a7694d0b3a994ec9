/*
 * Describes the lab's data types in a table and uses it to turn stored XML records into answer
 * elements. WriteObject goes through a type's fields and sends each value through ScalarText,
 * which checks and normalises it. Array fields go through WriteItem, which calls WriteObject again
 * for structured items, so nesting follows the table. ScalarText also serves to validate request
 * arguments. Bad data surfaces as a runtime_error.
 */
#include "soap_schema.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "text_codec.h"

namespace labsim {
namespace {

using K = ValueKind;

// The order of the fields is the order of the elements in the answer, and their names are the
// element names, so both are part of the wire format. An Array field names its item type as a
// third entry; unless that is "string" or "int", it must be a type in this table, or writing an
// item throws.
const std::vector<TypeDef>& Types() {
  // Built once at the first call and never changed, so the pointers and references that LookupType
  // and FindType hand out stay valid until the program ends.
  static const std::vector<TypeDef> types = {
      // Catalogue and distributor service.
      {"albumData",
       {{"errorCode", K::Int},
        {"errorString", K::Text},
        {"idProducto", K::Text},
        {"idProductor", K::Text},
        {"nombre", K::Text},
        {"ancho", K::Decimal},
        {"alto", K::Decimal},
        {"descripcion", K::Text},
        {"maximofotos", K::Int},
        {"categoria", K::Text},
        {"ficheroPlantilla", K::Text},
        {"ficheroImagen", K::Text},
        {"descatalogado", K::Bool},
        {"imagePath", K::Text},
        {"tapasSeparadas", K::Bool},
        {"categoriaImage", K::Text},
        {"tipoProducto", K::Text},
        {"fecha", K::Text},
        {"visible_paginas", K::Bool},
        {"visible_acabado", K::Bool},
        {"visible_tapas", K::Bool},
        {"visible_colores", K::Bool},
        {"visible_talla", K::Bool},
        {"visible_material", K::Bool},
        {"visible_otros", K::Bool},
        {"otros_name", K::Text},
        {"visible_dimensiones", K::Bool},
        {"catalogo", K::Array, "catalogData"}}},
      {"catalogData",
       {{"codigoProducto", K::Text},
        {"descripcion", K::Text},
        {"precio", K::Decimal},
        {"iva_aplicado", K::Int},
        {"paginas", K::Int},
        {"acabado", K::Text},
        {"tapas", K::Text},
        {"colores", K::Text},
        {"talla", K::Text},
        {"material", K::Text},
        {"otros", K::Text},
        {"peso", K::Decimal},
        {"visible", K::Bool}}},
      {"dt_tapas",
       {{"id", K::Int},
        {"modelo", K::Text},
        {"nombre", K::Text},
        {"descripcion", K::Text},
        {"precio", K::Decimal},
        {"codigo_producto", K::Text},
        {"personalizado_foto", K::Bool}}},
      {"distribuidorData",
       {{"errorCode", K::Int},
        {"errorString", K::Text},
        {"nombreComercial", K::Text},
        {"nombreLegal", K::Text},
        {"nombreContacto", K::Text},
        {"telefono", K::Text},
        {"fax", K::Text},
        {"mail", K::Text},
        {"user", K::Text},
        {"password", K::Text},
        {"envio_internet", K::Bool},
        {"envio_cd", K::Bool},
        {"codigo_facturacion", K::Text},
        {"autoregistro_clientes", K::Bool},
        {"recordar_password", K::Bool},
        {"ver_cliparts", K::Bool},
        {"ver_marcos", K::Bool},
        {"ver_mascaras", K::Bool},
        {"ver_formas", K::Bool},
        {"ver_dialog_invitar_amigo", K::Bool},
        {"access_clientarea", K::Bool}}},
      {"lst_aplicaciones", {{"name", K::Text}, {"fichero_imagen", K::Text}, {"url", K::Text}}},
      {"checkVersion",
       {{"new_version", K::Bool},
        {"critical", K::Bool},
        {"url_distribuidor", K::Text},
        {"file_size_bytes", K::Int64}}},
      {"checkManual",
       {{"url_manual", K::Text}, {"version", K::Text}, {"file_size_bytes", K::Int64}}},
      {"lst_new_servicios",
       {{"tipo", K::Array, "dt_tipo"},
        {"revelado", K::Bool},
        {"orden_alfabetico", K::Bool},
        {"url_revelado", K::Text},
        {"xml_idiomas", K::Text}}},
      {"dt_tipo", {{"id", K::Text}, {"nombre", K::Text}, {"imagen", K::Text}, {"libro", K::Bool}}},
      // Customer and order service.
      {"dt_cliente",
       {{"id", K::Int},
        {"id_profesional", K::Int},
        {"nombre", K::Text},
        {"direccion", K::Text},
        {"cpostal", K::Text},
        {"localidad", K::Text},
        {"provincia", K::Text},
        {"pais", K::Text},
        {"telfijo", K::Text},
        {"telmovil", K::Text},
        {"email", K::Text},
        {"clave", K::Text},
        {"marketing", K::Bool},
        {"credito_activo", K::Bool},
        {"credito_valor", K::Decimal},
        {"credito_ilimitado", K::Bool},
        {"login_credito", K::Text},
        {"password_credito", K::Text},
        {"aplicar_descuentos", K::Bool},
        {"percent_descuento", K::Int16},
        {"perfil_descuento", K::Int},
        {"fecha_alta", K::Text},
        {"is_exclusive", K::Bool},
        {"info_sexo", K::Text},
        {"info_nacimiento", K::Text},
        {"info_hijos", K::Int16},
        {"info_conocido", K::Text},
        {"is_preregistro", K::Bool},
        {"email_confirmed", K::Bool}}},
      {"clientData",
       {{"errorCode", K::Int},
        {"errorString", K::Text},
        {"nombre", K::Text},
        {"apellidos", K::Text},
        {"direccion", K::Text},
        {"localidad", K::Text},
        {"provincia", K::Text},
        {"codigopostal", K::Text},
        {"telfijo", K::Text},
        {"telmovil", K::Text},
        {"email", K::Text},
        {"login", K::Text},
        {"password", K::Text},
        {"aceptaMarketing", K::Bool},
        {"credito", K::Decimal},
        {"creditoActivo", K::Bool},
        {"creditoIlimitado", K::Bool},
        {"clave", K::Text},
        {"pregunta", K::Text},
        {"respuesta", K::Text},
        {"aplicarDescuentos", K::Bool},
        {"percentDescuento", K::Int},
        {"view_observaciones", K::Bool}}},
      {"registro_result", {{"id", K::Int}, {"message_", K::Text}}},
      {"id_token", {{"id_cliente", K::Text}, {"token", K::Text}, {"is_credito_activo", K::Bool}}},
      {"ftpData",
       {{"errorCode", K::Int},
        {"ftp_url", K::Text},
        {"ftp_passive", K::Bool},
        {"usr_input", K::Text},
        {"pwd_input", K::Text}}},
      {"dt_provincia",
       {{"codigo", K::Int},
        {"provincia", K::Text},
        {"pais", K::Text},
        {"precio_transporte", K::Decimal},
        {"left", K::Int},
        {"top", K::Int}}},
      // Address service.
      {"resFtp",
       {{"errorCode", K::Int},
        {"ftp_url", K::Text},
        {"ftp_passive", K::Bool},
        {"usr_thumbs", K::Text},
        {"pwd_thumbs", K::Text},
        {"usr_albums", K::Text},
        {"pwd_albums", K::Text},
        {"usr_input", K::Text},
        {"pwd_input", K::Text},
        {"usr_high", K::Text},
        {"pwd_high", K::Text}}},
      {"resFolianto",
       {{"url_frames", K::Text},
        {"url_cliparts", K::Text},
        {"url_masks", K::Text},
        {"url_formas", K::Text}}},
  };
  return types;
}

// Parses with the range of T and prints the number again, which normalises it: "007" becomes "7".
// For int16_t, "32767" passes and "32768" throws.
template <typename T>
std::string CheckedInteger(std::string_view data) {
  T value{};
  const auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), value);
  // from_chars stops at the first character that does not fit, so "12x" parses as 12 with end
  // before the x. Comparing end with the end of the data refuses such leftovers. A leading space
  // or plus sign fails as well.
  if (ec != std::errc() || end != data.data() + data.size()) {
    throw std::runtime_error("Not an integer of the field's range: \"" + std::string(data) + "\"");
  }
  return std::to_string(value);
}

// XML Schema decimal as the lab writes it: optional minus, digits, optional fraction.
bool IsDecimal(std::string_view text) {
  // Removes one minus only; in "--5" the second one remains and fails the digit test.
  if (text.starts_with('-')) text.remove_prefix(1);
  const auto digits = [](std::string_view part) {
    // The test for empty parts refuses "5." and ".5", which have no digits on one side of the
    // point.
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return digits(text);
  // Splits at the first point, so "-12.50" is checked as "12" and "50", while "1.2.3" leaves "2.3"
  // as the fraction and fails.
  return digits(text.substr(0, dot)) && digits(text.substr(dot + 1));
}

// Adds one array item, named after its type. The names "string" and "int" are handled here because
// they are not in the table; other names must be there, or FindType throws.
void WriteItem(pugi::xml_node out, std::string_view item_type, pugi::xml_node record) {
  pugi::xml_node item = out.append_child(std::string(item_type).c_str());
  if (item_type == "string") {
    item.text() = record.text().get();
  } else if (item_type == "int") {
    item.text() = ScalarText(ValueKind::Int, record.text().get()).c_str();
  } else {
    // The aliases of the outer object are not handed on, so they rename only its own fields.
    WriteObject(item, FindType(item_type), record);
  }
}

}  // namespace

// For callers that can handle an unknown name; FindType is the variant that throws.
const TypeDef* LookupType(std::string_view name) {
  for (const TypeDef& type : Types()) {
    if (type.name == name) return &type;
  }
  return nullptr;
}

const TypeDef& FindType(std::string_view name) {
  if (const TypeDef* type = LookupType(name)) return *type;
  throw std::runtime_error("Unknown remotable type " + std::string(name));
}

// Gives the text to send for a value, or throws if the value does not fit its kind. Empty numbers
// become "0" and an empty Boolean "false", so a missing record field still yields a valid element.
std::string ScalarText(ValueKind kind, std::string_view data) {
  switch (kind) {
    case ValueKind::Text:
    // Arrays are written item by item in WriteObject; here their text would pass unchanged.
    case ValueKind::Array:
      return std::string(data);
    case ValueKind::Bytes:
      return Base64Encode(data);
    case ValueKind::Int:
      return data.empty() ? "0" : CheckedInteger<int32_t>(data);
    case ValueKind::Int16:
      return data.empty() ? "0" : CheckedInteger<int16_t>(data);
    case ValueKind::Int64:
      return data.empty() ? "0" : CheckedInteger<int64_t>(data);
    case ValueKind::Bool:
      // Accepts the four XML Schema spellings, case-sensitively, and sends the word form: "1"
      // becomes "true" and "True" throws. SoapCall::Bool relies on this by comparing with "true"
      // alone.
      if (data.empty() || data == "false" || data == "0") return "false";
      if (data == "true" || data == "1") return "true";
      throw std::runtime_error("Not a Boolean: \"" + std::string(data) + "\"");
    case ValueKind::Decimal: {
      if (data.empty()) return "0";
      if (!IsDecimal(data)) {
        throw std::runtime_error("Not a decimal: \"" + std::string(data) + "\"");
      }
      // Returned as written, not through a floating-point number, so "12.50" keeps its trailing
      // zero and no digit is rounded.
      return std::string(data);
    }
  }
  // Reached only by a value outside the enumerators, since each case above returns or throws.
  return std::string(data);
}

// The table drives the loop, not the record: child elements the type does not list are ignored,
// and their order in the record does not matter.
void WriteObject(pugi::xml_node out, const TypeDef& type, pugi::xml_node record,
                 const FieldAliases& aliases) {
  for (const FieldDef& field : type.fields) {
    const auto alias = aliases.find(field.name);
    // An alias changes where the value is read from, not what it is called in the answer. With
    // nombre mapped to name, the record's name child is written as nombre.
    const std::string source(alias == aliases.end() ? field.name : alias->second);
    const pugi::xml_node value = record.child(source.c_str());
    const bool optional = field.kind == ValueKind::Text || field.kind == ValueKind::Array;
    // Only Text and Array fields may be left out. For another kind the null node reads as empty
    // text, and ScalarText supplies "0" or "false". A Text child that is present but empty is
    // still written, as an empty element.
    if (optional && !value) continue;
    pugi::xml_node element = out.append_child(std::string(field.name).c_str());
    try {
      if (field.kind == ValueKind::Array) {
        for (pugi::xml_node item : value.children()) {
          // Skips comments and stray text between the items. The item's type comes from the table,
          // so the names of the record's child elements do not matter.
          if (item.type() == pugi::node_element) WriteItem(element, field.item, item);
        }
      } else {
        element.text() = ScalarText(field.kind, value.text().get()).c_str();
      }
    } catch (const std::runtime_error& e) {
      // Each level of nesting puts its own type and field in front, so a bad price reads
      // "albumData.catalogo: catalogData.precio: Not a decimal: ..." and leads to the record at
      // fault.
      throw std::runtime_error(std::string(type.name) + "." + std::string(field.name) + ": " +
                               e.what());
    }
  }
}

// Adds the items directly to out without a wrapper of its own, in the order of the vector; an
// empty vector leaves out unchanged.
void WriteArray(pugi::xml_node out, std::string_view item_type,
                const std::vector<pugi::xml_node>& records) {
  for (pugi::xml_node record : records) WriteItem(out, item_type, record);
}

}  // namespace labsim
