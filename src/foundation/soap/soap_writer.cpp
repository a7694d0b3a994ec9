/*
 * Each call appends one child element to the parent node and sets its text, so the order of the
 * calls is the order of the elements. WriteArgs sends run-time argument lists through the same
 * text overload that typed objects use.
 */
#include "foundation/soap/soap_writer.h"

#include "platform/base64.h"

namespace foundation {

void TSoapWriter::operator()(const char* name, int32_t value) {
  FParent.append_child(name).text().set(value);
}

void TSoapWriter::operator()(const char* name, int64_t value) {
  // int64_t is long on some platforms and long long on others; the cast settles which overload of
  // set is taken.
  FParent.append_child(name).text().set(static_cast<long long>(value));
}

void TSoapWriter::operator()(const char* name, int16_t value) {
  FParent.append_child(name).text().set(static_cast<int>(value));
}

void TSoapWriter::operator()(const char* name, bool value) {
  FParent.append_child(name).text().set(value ? "true" : "false");
}

void TSoapWriter::operator()(const char* name, const TSoapDecimal& value) {
  // An empty text is no valid xsd:decimal, so it goes out as "0".
  FParent.append_child(name).text().set(value.Value.empty() ? "0" : value.Value.c_str());
}

void TSoapWriter::operator()(const char* name, const std::optional<std::string>& value) {
  if (value) FParent.append_child(name).text().set(value->c_str());
}

void TSoapWriter::operator()(const char* name, const std::optional<TSoapBytes>& value) {
  if (value) FParent.append_child(name).text().set(platform::Base64Encode(value->Data).c_str());
}

void TSoapWriter::WriteArgs(pugi::xml_node node, const TSoapTextArgs& args) {
  TSoapWriter writer(node);
  // The optional is always assigned here, so an empty value still gets its element.
  for (const auto& [name, value] : args) writer(name.c_str(), std::optional<std::string>(value));
}

}  // namespace foundation
