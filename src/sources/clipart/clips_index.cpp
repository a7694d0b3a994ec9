/*
 * Keeps the collection index as an XML tree in memory and as a file, and changes both together.
 * Opening creates the file when it is missing, then parses it. Each edit runs inside Change, which
 * saves afterwards and brings back the earlier tree and file bytes when the edit or the save
 * throws. The saved text is the second shared state: it follows the file, not the tree, and is
 * what a failed save or a failed install goes back to. Lookups find the section first, then the
 * collection in it.
 */
#include "sources/clipart/clips_index.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/safe_file.h"
#include "sources/loading/file_signature.h"
#include "sources/loading/load_folder.h"
#include "sources/thumbs/caption_text.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLineEnd = "\r\n";

bool SameNameIgnoringCase(const char* a, const char* b) { return UpperAscii(a) == UpperAscii(b); }

// The folder's pictures of one extension that carry the item signature, in enumeration order.
std::vector<std::string> SignedPictures(const fs::path& folder, const std::string& extension) {
  std::vector<std::string> files;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    if (TLoadFolder::PassesExtensionTest(name, {extension}) &&
        FileCarriesItemSignature(entry.path()))
      files.push_back(name);
  }
  return files;
}

// Escapes what would break a double-quoted attribute. Each source character is looked at once, so
// the "&" of an added entity is not escaped again: a&b becomes a&amp;b.
std::string XmlAttributeText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

TClipsIndex::TClipsIndex(const fs::path& indexFile, const std::vector<std::string>& extensions)
    : FIndexFile(indexFile), FExtensions(extensions) {
  Open();
}

std::string TClipsIndex::BaseText(const fs::path& folder,
                                  const std::vector<std::string>& extensions) {
  std::string text;
  for (const char* line : {"<?xml version = \"1.0\"?>", "<index>", "<predef>", "<predefinidos>"})
    text += std::string(line) + kLineEnd;
  // Items are grouped by extension: all pictures of the first extension come before those of the
  // second, whatever their names.
  for (const std::string& extension : extensions)
    for (const std::string& file : SignedPictures(folder, extension))
      text += "<item file=\"" + XmlAttributeText(file) + "\"/>" + kLineEnd;
  for (const char* line :
       {"</predefinidos>", "</predef>", "<downloaded>", "</downloaded>", "</index>"})
    text += std::string(line) + kLineEnd;
  return text;
}

void TClipsIndex::Open() {
  std::error_code error;
  if (!fs::exists(FIndexFile, error)) {
    try {
      platform::SafeCreateFile(FIndexFile, BaseText(FIndexFile.parent_path(), FExtensions));
    } catch (const std::exception& e) {
      throw EClipsIndexError("_CreaBaseXml()/assignfile:" + FIndexFile.string() + ":" + e.what());
    }
  }
  // A new index is read back like an old one, so the tree and the saved text come from the file's
  // bytes in both cases. Binary mode keeps the line ends as they are. A file that cannot be read
  // gives empty text, which the parser reports as an error.
  std::ifstream in(FIndexFile, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  FSavedText = bytes.str();
  const pugi::xml_parse_result result = FDocument.load_string(FSavedText.c_str());
  if (!result) throw EClipsIndexError(FIndexFile.string() + ": " + result.description());
}

std::string TClipsIndex::Text() const {
  std::ostringstream text;
  FDocument.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

void TClipsIndex::Save() {
  std::string text = Text();
  // The saved text changes only once the file is written; after a failed save it still holds the
  // earlier bytes for PutBackSavedText.
  platform::SafeSaveFile(FIndexFile, text);
  FSavedText = std::move(text);
}

// A save may fail after its rename (syncing the folder): the old bytes go back, where they can.
void TClipsIndex::PutBackSavedText() noexcept {
  // Runs while Change handles another exception, so a second failure is swallowed here and the
  // first one reaches the caller.
  try {
    platform::SafeSaveFile(FIndexFile, FSavedText);
  } catch (const std::exception&) {
    // the next save writes the whole index again
  }
}

void TClipsIndex::Restore(const std::string& savedText) {
  // The file goes first: if this save throws, the tree and the saved text have not been touched.
  platform::SafeSaveFile(FIndexFile, savedText);
  FDocument.load_string(savedText.c_str());
  FSavedText = savedText;
}

// Section names match in any case. Without a match the result is a null node, on which pugixml's
// lookups and loops find nothing, so the readers need no check of their own.
pugi::xml_node TClipsIndex::Section(bool predefined) const {
  const char* wanted = predefined ? "predef" : "downloaded";
  for (pugi::xml_node node : FDocument.document_element().children())
    if (node.type() == pugi::node_element && SameNameIgnoringCase(node.name(), wanted)) return node;
  return {};
}

pugi::xml_node TClipsIndex::Collection(const std::string& name) const {
  // Unlike the section, the collection's name must match in case. When both sections hold the
  // name, the predefined one wins.
  pugi::xml_node collection = Section(true).child(name.c_str());
  return collection ? collection : Section(false).child(name.c_str());
}

void TClipsIndex::Change(const std::function<void()>& change) {
  // Taken from the tree, because an edit may throw halfway through. Loading it again replaces the
  // whole tree, so node handles obtained before a failed change must not be used after it.
  const std::string before = Text();
  try {
    change();
    Save();
  } catch (...) {
    FDocument.load_string(before.c_str());
    PutBackSavedText();
    throw;
  }
}

bool TClipsIndex::RemoveCollection(const std::string& name) {
  Change([&] {
    pugi::xml_node collection = Collection(name);
    // An unknown name is no error: the index is saved as it stands and the result is still true.
    if (collection) collection.parent().remove_child(collection);
  });
  return true;
}

void TClipsIndex::AddCollectionItems(const std::string& name, bool predefined,
                                     std::vector<std::string>& files) {
  pugi::xml_node section = Section(predefined);
  // Appending to a null node would silently add nothing, so a missing section is reported before
  // the change starts.
  if (!section) throw EClipsIndexError(FIndexFile.string() + ": no section");
  std::vector<std::string> added;
  Change([&] {
    pugi::xml_node collection = section.child(name.c_str());
    if (!collection) collection = section.append_child(name.c_str());
    // Runs backwards, while inserting at the front keeps the caller's order in added. With a, b, c
    // and b already listed, c and then a are appended, and files returns as a, c. A name given
    // twice is found the second time and skipped.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
      if (collection.find_child_by_attribute("item", "file", it->c_str())) continue;
      collection.append_child("item").append_attribute("file") = it->c_str();
      added.insert(added.begin(), *it);
    }
  });
  // Reached only after a successful save; on a failure the caller's list stays as it was.
  files = std::move(added);
}

bool TClipsIndex::HasCollection(bool predefined, const std::string& name) const {
  return static_cast<bool>(Section(predefined).child(name.c_str()));
}

std::vector<std::string> TClipsIndex::ListCollections(bool predefined) const {
  std::vector<std::string> names;
  for (pugi::xml_node node : Section(predefined).children())
    if (node.type() == pugi::node_element) names.push_back(node.name());
  return names;
}

std::vector<std::string> TClipsIndex::ListCollectionFiles(const std::string& name) const {
  std::vector<std::string> files;
  for (pugi::xml_node item : Collection(name).children())
    if (item.type() == pugi::node_element) files.push_back(item.attribute("file").as_string());
  return files;
}

}  // namespace sources
