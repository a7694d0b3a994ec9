/*
 * Finds elements in a pugixml tree by name, whatever the case, and reads and writes their text and
 * attributes. A lookup that matches nothing returns a null node, which the caller can test; the
 * Required forms throw EPersistError instead. Nothing is kept between calls: all state is in the
 * tree passed in.
 */
#include "persist/xml_nodes.h"

#include <strings.h>

#include "persist/persist_error.h"

namespace persist::xml_nodes {
namespace {

// The length test comes first because strncasecmp compares only name.size() characters: without it
// an element "lines" would match "line".
bool Named(pugi::xml_node node, std::string_view name) {
  const char* own = node.name();
  return node.type() == pugi::node_element && std::char_traits<char>::length(own) == name.size() &&
         strncasecmp(own, name.data(), name.size()) == 0;
}

bool IsText(pugi::xml_node node) {
  return node.type() == pugi::node_cdata || node.type() == pugi::node_pcdata;
}

std::string Missing(std::string_view what) {
  return "Documento XML mal formado (falta el tag \"" + std::string(what) + "\")";
}

}  // namespace

pugi::xml_node FindChild(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (Named(child, name)) return child;
  return {};
}

pugi::xml_node FindDescendant(pugi::xml_node parent, std::string_view name) {
  return parent.find_node([name](pugi::xml_node node) { return Named(node, name); });
}

pugi::xml_node NextElement(pugi::xml_node node) {
  for (node = node.next_sibling(); node; node = node.next_sibling())
    if (node.type() == pugi::node_element) return node;
  return {};
}

pugi::xml_node FirstElement(pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) return child;
  return {};
}

// Counts each child element and then its own subtree, so matches nested in matches count too;
// parent itself does not.
int CountDescendants(pugi::xml_node parent, std::string_view name) {
  int count = 0;
  for (pugi::xml_node child = FirstElement(parent); child; child = NextElement(child))
    count += (Named(child, name) ? 1 : 0) + CountDescendants(child, name);
  return count;
}

pugi::xml_node RequiredChild(pugi::xml_node parent, std::string_view name) {
  const pugi::xml_node child = FindChild(parent, name);
  if (!child) throw EPersistError(Missing(name));
  return child;
}

// An attribute that is present but empty gives "", not the fallback.
std::string Attribute(pugi::xml_node node, const char* name, const char* fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? attribute.value() : fallback;
}

// Attribute names are matched with their case, unlike element names.
void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value.c_str());
}

// Stops at the first child that is not text: "x<b/>y" gives "x".
std::string ChildText(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node child = node.first_child(); child && IsText(child);
       child = child.next_sibling())
    text += child.value();
  return text;
}

// Only the first child is tested, so an empty CDATA section passes and gives an empty string.
std::string RequiredText(pugi::xml_node node) {
  if (!IsText(node.first_child()))
    throw EPersistError("Documento XML mal formado (falta el texto de \"" +
                        std::string(node.name()) + "\")");
  return ChildText(node);
}

// Adds after any existing children, so a second call lengthens what ChildText returns.
void AppendCdata(pugi::xml_node node, const std::string& text) {
  node.append_child(pugi::node_cdata).set_value(text.c_str());
}

}  // namespace persist::xml_nodes
