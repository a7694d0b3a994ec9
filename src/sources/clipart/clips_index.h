#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace sources {

// Raised when "index.rec" cannot be created, read or saved.
class EClipsIndexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A resource folder's "index.rec": the predefined ("predef") and downloaded ("downloaded")
// collections, each an element named after the collection holding "item" elements with the
// "file" of a picture. A missing index is created listing every signed picture of the folder in
// the collection "predefinidos". Saves go through the safe-file seam.
class TClipsIndex {
 public:
  static constexpr const char* kFileName = "index.rec";

  TClipsIndex(const std::filesystem::path& indexFile, const std::vector<std::string>& extensions);

  bool RemoveCollection(const std::string& name);
  // Adds the files (from the last to the first) to the collection of the section, made when
  // missing; on return files holds only those that were new.
  void AddCollectionItems(const std::string& name, bool predefined,
                          std::vector<std::string>& files);
  bool HasCollection(bool predefined, const std::string& name) const;
  std::vector<std::string> ListCollections(bool predefined) const;
  // Looked up in "predef", then "downloaded"; empty for an unknown name.
  std::vector<std::string> ListCollectionFiles(const std::string& name) const;

  // The text of a new index for the folder: every picture of the extensions, in order, that
  // carries the item signature.
  static std::string BaseText(const std::filesystem::path& folder,
                              const std::vector<std::string>& extensions);
  // The bytes of the file as last read or written, and putting such bytes back (after a failed
  // install).
  const std::string& SavedText() const { return FSavedText; }
  void Restore(const std::string& savedText);

 private:
  void Open();
  std::string Text() const;
  void Save();
  // Applies the change and saves; after a failure the index is as it was.
  void Change(const std::function<void()>& change);
  void PutBackSavedText() noexcept;
  pugi::xml_node Section(bool predefined) const;
  pugi::xml_node Collection(const std::string& name) const;

  std::filesystem::path FIndexFile;
  std::vector<std::string> FExtensions;
  pugi::xml_document FDocument;
  std::string FSavedText;
};

}  // namespace sources
