#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packages/template_info.h"

namespace packages {

class TLogicPage;

// The "index.xml" of a templates folder: page templates listed by section ("Simples", then the
// double-page kinds 0 "Dobles", 1 "Ultima_pagina", 2 "Primera_pagina", 3 "Dobles_no_editable").
// The file is read on first use (a missing one is created empty) and written by Save.
class TIndex {
 public:
  explicit TIndex(std::filesystem::path indexFile);

  // Writes the document over the index file (all or nothing).
  void Save();
  // Forgets the loaded document and the listed state; the next use reads the file again.
  void Reset();
  void EnsureLoaded();
  void WriteEmpty();
  pugi::xml_node FindSection(std::string_view name);
  pugi::xml_node AddSection(std::string_view name);

  // Items whose frame count (H + V) equals count (-1: any) and whose Auto is true; with useAuto
  // false every item counts as Auto. Kinds outside 0 to 3 raise EPackageError.
  void ListTemplates(std::vector<TTemplateInfo>& list, int kind, bool useAuto, int32_t count);
  // True when the section is missing.
  bool ListSection(std::vector<TTemplateInfo>& list, int kind, bool useAuto, int32_t count);
  bool ListSimples(std::vector<TTemplateInfo>& list, bool useAuto, int32_t count);
  void ListSectionItems(pugi::xml_node section, std::vector<TTemplateInfo>& list, bool useAuto,
                        int32_t count);
  void AddAllItems(pugi::xml_node section, std::vector<TTemplateInfo>& list);
  // Every item of every section, once until Reset.
  void LoadAll(std::vector<TTemplateInfo>& list);
  void GetSectionNames(std::vector<std::string>& names);

  // The first item of "Simples", then of "Dobles", then of the other double-page sections, with
  // that file name (any case).
  bool RemoveItem(std::string_view fileName);
  bool AddSimple(const std::string& fileName, int32_t h, int32_t v, bool isAuto);
  // The section follows the pages' editable flags; a missing one is added.
  bool AddDouble(const std::string& fileName, int32_t h, int32_t v, bool isAuto,
                 const TLogicPage& left, const TLogicPage& right);

  static const char* SectionOfKind(int kind);

 private:
  pugi::xml_node FindOrAddSection(std::string_view name);
  static void AppendItem(pugi::xml_node section, const std::string& fileName, int32_t h, int32_t v,
                         bool isAuto);

  std::filesystem::path FIndexFile;
  std::unique_ptr<pugi::xml_document> FDocument;
  bool FLoaded = false;
  bool FListed = false;
};

}  // namespace packages
