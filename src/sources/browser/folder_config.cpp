/*
 * Reads the XML item list of an image folder into plain records. The file's text goes through
 * FileText to ReadFolderConfigItems, which does the parsing, and ReadFolderConfigNames reduces the
 * resulting names to bare file names. No state is kept, so each call reads the file again.
 */
#include "sources/browser/folder_config.h"

#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "album/document/album_error.h"
#include "album/document/file_name_part.h"

namespace sources {

namespace {

// The returned node is only a handle into document, so the caller must keep the document alive
// while using it. Without a root element the handle is null and has no children, which yields an
// empty item list.
pugi::xml_node Root(pugi::xml_document& document, const std::string& xml) {
  document.load_buffer(xml.data(), xml.size());
  return document.document_element();
}

// A file that cannot be opened gives an empty text rather than an exception.
std::string FileText(const std::filesystem::path& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<std::string> ReadFolderConfigNames(const std::filesystem::path& fileName) {
  std::vector<std::string> names;
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return names;
  for (const TBGDataItem& item : ReadFolderConfigFile(fileName)) {
    try {
      names.push_back(album::FileNamePart(item.Name));
    } catch (const album::EAlbumError&) {
      // A name that names no file is not listed.
    }
  }
  return names;
}

std::vector<TBGDataItem> ReadFolderConfigItems(const std::string& xml) {
  pugi::xml_document document;
  std::vector<TBGDataItem> items;
  for (pugi::xml_node node : Root(document, xml).children()) {
    if (node.type() != pugi::node_element) continue;
    // The size before the insertion is the new item's position, so the first element gets 0 and
    // skipped comments or text nodes leave no gap.
    items.push_back({node.attribute("name").as_string(),
                     node.attribute("original_name").as_string(),
                     node.attribute("output_name").as_string(), static_cast<int>(items.size())});
  }
  return items;
}

// The result points into the caller's vector and is valid only until that vector changes or goes
// away.
const TBGDataItem* FindFolderConfigItem(const std::vector<TBGDataItem>& items,
                                        const std::string& name) {
  for (const TBGDataItem& item : items)
    if (item.Name == name) return &item;
  return nullptr;
}

}  // namespace sources

namespace sources {

std::vector<TBGDataItem> ReadFolderConfigFile(const std::filesystem::path& fileName) {
  return ReadFolderConfigItems(FileText(fileName));
}

}  // namespace sources
