/*
 * Keeps the list of page templates of a folder as an XML document in memory. FindSection and
 * AddSection load it on first use, so the other methods need no load before them. Listing turns
 * item elements into TTemplateInfo records; adding and removing change the document alone, and the
 * changes reach the file only with Save. A Reset before Save therefore loses them, and it also
 * lets LoadAll fill a list again.
 */
#include "packages/template_index.h"

#include <array>

#include "engine/storage/xml_values.h"
#include "packages/logic_page.h"
#include "packages/package.h"
#include "packages/small_file.h"
#include "platform/name_case.h"
#include "platform/number_text.h"
#include "platform/safe_file.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSimples = "Simples";
// The position is the kind number that SectionOfKind takes, and DoubleSectionFor and RemoveItem
// pick by position too, so the order must stay.
constexpr std::array<const char*, 4> kDoubleSections = {"Dobles", "Ultima_pagina", "Primera_pagina",
                                                        "Dobles_no_editable"};
constexpr int64_t kMaxIndexBytes = 64 << 20;

// All five sections are there but empty, so in a new folder ListSection and ListSimples do not
// report a missing section.
constexpr const char* kEmptyIndex =
    "<?xml version = \"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<index>\r\n"
    "<Simples>\r\n</Simples>\r\n"
    "<Dobles>\r\n</Dobles>\r\n"
    "<Ultima_pagina>\r\n</Ultima_pagina>\r\n"
    "<Primera_pagina>\r\n</Primera_pagina>\r\n"
    "<Dobles_no_editable>\r\n</Dobles_no_editable>\r\n"
    "</index>\r\n";

// Boolean text as the class library reads it: "True"/"False" in any case, or an integer
// (non-zero is true).
bool ParseBoolText(std::string_view text) {
  if (platform::SameNameNoCase(text, "true")) return true;
  if (platform::SameNameNoCase(text, "false")) return false;
  int32_t value = 0;
  if (!platform::TryParseInt(text, value))
    throw platform::EConvertError("'" + std::string(text) + "' is not a valid boolean value");
  return value != 0;
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t separator = name.find_last_of("\\/:");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return name;
  return name.substr(0, dot);
}

// An item of the current form, or of the older one with a single "BShapeCounter" (H = that
// count, V = 0, Auto true).
TTemplateInfo ReadItem(pugi::xml_node item, bool useAuto) {
  TTemplateInfo info;
  if (pugi::xml_attribute h = item.attribute("BShapeCounterH")) {
    info.BShapeCounterH = platform::ParseInt(h.value());
    info.BShapeCounterV = platform::ParseInt(item.attribute("BShapeCounterV").value());
    // With useAuto false the Auto text is not even parsed, so a bad value in it cannot raise.
    info.Auto = useAuto ? ParseBoolText(item.attribute("Auto").value()) : true;
  } else {
    info.BShapeCounterH = platform::ParseInt(item.attribute("BShapeCounter").value());
  }
  info.FileName = WithoutExtension(item.attribute("Filename").value());
  return info;
}

// Only the left page editable gives "Ultima_pagina", only the right one "Primera_pagina"; both
// give "Dobles" and neither "Dobles_no_editable".
const char* DoubleSectionFor(bool leftEditable, bool rightEditable) {
  if (leftEditable) return rightEditable ? kDoubleSections[0] : kDoubleSections[1];
  return rightEditable ? kDoubleSections[2] : kDoubleSections[3];
}

}  // namespace

TIndex::TIndex(fs::path indexFile) : FIndexFile(std::move(indexFile)) {}

const char* TIndex::SectionOfKind(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kDoubleSections.size()))
    throw EPackageError("Unknown template kind " + std::to_string(kind));
  return kDoubleSections[static_cast<size_t>(kind)];
}

void TIndex::Save() {
  EnsureLoaded();
  platform::SafeSaveFile(FIndexFile, engine::SaveXmlToString(*FDocument));
}

void TIndex::Reset() {
  FLoaded = false;
  FListed = false;
}

void TIndex::EnsureLoaded() {
  if (FLoaded) return;
  if (!fs::exists(FIndexFile)) WriteEmpty();
  // Parsed into a local document first: if reading or parsing raises, FDocument and FLoaded stay
  // as they were and the next call tries again. Replacing FDocument ends the life of nodes taken
  // from the old one.
  auto document = std::make_unique<pugi::xml_document>();
  engine::LoadXmlFromString(*document, ReadSmallFile(FIndexFile, kMaxIndexBytes));
  FDocument = std::move(document);
  FLoaded = true;
}

void TIndex::WriteEmpty() { platform::SafeSaveFile(FIndexFile, kEmptyIndex); }

// The first element of that name, in any case, or a null node when there is none. Callers may loop
// over the null node, which pugixml treats as having no children.
pugi::xml_node TIndex::FindSection(std::string_view name) {
  EnsureLoaded();
  for (pugi::xml_node child : FDocument->document_element().children()) {
    if (child.type() == pugi::node_element && platform::SameNameNoCase(child.name(), name))
      return child;
  }
  return {};
}

// Adds without looking for an existing section. FindSection would find only the first of two, so
// AddSimple and AddDouble go through FindOrAddSection.
pugi::xml_node TIndex::AddSection(std::string_view name) {
  EnsureLoaded();
  pugi::xml_node root = FDocument->document_element();
  if (!root) throw EPackageError("Index without root element: \"" + FIndexFile.string() + "\"");
  return root.append_child(std::string(name).c_str());
}

pugi::xml_node TIndex::FindOrAddSection(std::string_view name) {
  pugi::xml_node section = FindSection(name);
  return section ? section : AddSection(name);
}

void TIndex::ListTemplates(std::vector<TTemplateInfo>& list, int kind, bool useAuto,
                           int32_t count) {
  // Looked up before any listing, so a bad kind raises with the list unchanged.
  const char* section = SectionOfKind(kind);
  ListSectionItems(FindSection(kSimples), list, useAuto, count);
  ListSectionItems(FindSection(section), list, useAuto, count);
}

bool TIndex::ListSection(std::vector<TTemplateInfo>& list, int kind, bool useAuto, int32_t count) {
  const pugi::xml_node section = FindSection(SectionOfKind(kind));
  ListSectionItems(section, list, useAuto, count);
  return !section;
}

bool TIndex::ListSimples(std::vector<TTemplateInfo>& list, bool useAuto, int32_t count) {
  const pugi::xml_node section = FindSection(kSimples);
  ListSectionItems(section, list, useAuto, count);
  return !section;
}

void TIndex::ListSectionItems(pugi::xml_node section, std::vector<TTemplateInfo>& list,
                              bool useAuto, int32_t count) {
  for (pugi::xml_node item : section.children("item")) {
    TTemplateInfo info = ReadItem(item, useAuto);
    // Summed in 64 bits, so two large counts cannot overflow. Counts of 2 and 1 match a count of
    // 3.
    const bool countMatches =
        count == -1 || int64_t{info.BShapeCounterH} + info.BShapeCounterV == count;
    if (countMatches && info.Auto) list.push_back(std::move(info));
  }
}

void TIndex::AddAllItems(pugi::xml_node section, std::vector<TTemplateInfo>& list) {
  for (pugi::xml_node item : section.children("item")) list.push_back(ReadItem(item, true));
}

void TIndex::LoadAll(std::vector<TTemplateInfo>& list) {
  EnsureLoaded();
  if (FListed) return;
  std::vector<std::string> names;
  GetSectionNames(names);
  for (const std::string& name : names) AddAllItems(FindSection(name), list);
  // Set last, so an exception while reading items lets the next call try again. Once it is set, a
  // call leaves even a different list untouched.
  FListed = true;
}

// Gives the spelling and order of the constants, not of the file; sections with other names are
// passed over.
void TIndex::GetSectionNames(std::vector<std::string>& names) {
  if (FindSection(kSimples)) names.emplace_back(kSimples);
  for (const char* name : kDoubleSections) {
    if (FindSection(name)) names.emplace_back(name);
  }
}

bool TIndex::RemoveItem(std::string_view fileName) {
  // "Simples" and "Dobles" first, then the sections of spreads with a hidden half, whose
  // templates a user saves from a cover's inner pages too.
  for (const char* name :
       {kSimples, kDoubleSections[0], kDoubleSections[1], kDoubleSections[2], kDoubleSections[3]}) {
    pugi::xml_node section = FindSection(name);
    for (pugi::xml_node item : section.children("item")) {
      // Compared with the attribute as stored, extension included, not with the shortened name
      // that ReadItem returns.
      if (platform::SameNameNoCase(item.attribute("Filename").value(), fileName)) {
        section.remove_child(item);
        // The loop must end here, as the node it stands on is gone.
        return true;
      }
    }
  }
  return true;
}

// Does not look for an item of the same name: adding twice lists the template twice.
bool TIndex::AddSimple(const std::string& fileName, int32_t h, int32_t v, bool isAuto) {
  AppendItem(FindOrAddSection(kSimples), fileName, h, v, isAuto);
  return true;
}

bool TIndex::AddDouble(const std::string& fileName, int32_t h, int32_t v, bool isAuto,
                       const TLogicPage& left, const TLogicPage& right) {
  AppendItem(FindOrAddSection(DoubleSectionFor(left.Editable(), right.Editable())), fileName, h, v,
             isAuto);
  return true;
}

void TIndex::AppendItem(pugi::xml_node section, const std::string& fileName, int32_t h, int32_t v,
                        bool isAuto) {
  pugi::xml_node item = section.append_child("item");
  item.append_attribute("Filename") = fileName.c_str();
  item.append_attribute("BShapeCounterH") = std::to_string(h).c_str();
  item.append_attribute("BShapeCounterV") = std::to_string(v).c_str();
  // Read back by ParseBoolText, where -1 is not zero and so counts as true.
  item.append_attribute("Auto") = isAuto ? "-1" : "0";
}

}  // namespace packages
