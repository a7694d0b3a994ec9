#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

// Element lookups and the text forms of the definition's nodes.
namespace persist::xml_nodes {

// The first child element of that name, compared without regard to case.
pugi::xml_node FindChild(pugi::xml_node parent, std::string_view name);
// The first descendant element of that name in document order, compared likewise.
pugi::xml_node FindDescendant(pugi::xml_node parent, std::string_view name);
// The next element under the same parent, whatever its name.
pugi::xml_node NextElement(pugi::xml_node node);
// The first child element.
pugi::xml_node FirstElement(pugi::xml_node node);
// The number of descendant elements of that name.
int CountDescendants(pugi::xml_node parent, std::string_view name);

// FindChild, refused with "Documento XML mal formado" when missing.
pugi::xml_node RequiredChild(pugi::xml_node parent, std::string_view name);

// The attribute's value; fallback when the attribute is missing.
std::string Attribute(pugi::xml_node node, const char* name, const char* fallback = "");
// Writes the attribute, replacing an earlier value in place.
void SetAttribute(pugi::xml_node node, const char* name, const std::string& value);

// The text of the node's leading CDATA sections and character data, joined (a text holding "]]>"
// is stored over two sections); empty when the node has no child.
std::string ChildText(pugi::xml_node node);
// ChildText of an element that must hold a text.
std::string RequiredText(pugi::xml_node node);
void AppendCdata(pugi::xml_node node, const std::string& text);

}  // namespace persist::xml_nodes
