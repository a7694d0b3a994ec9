#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// What a folder entry is, as lstat tells it: a link is a link, not what it points to.
enum class TEntryKind { ekFile, ekFolder, ekLink, ekOther };

struct TFolderEntry {
  std::string Name;
  TEntryKind Kind;
};

// The entries of the folder but "." and "..", in the byte order of their names; none when the
// folder cannot be read. The kind comes with the listing itself, so that listing a folder of
// thousands of photos costs no call per file (lstat only where the file system does not say).
std::vector<TFolderEntry> ListFolder(const std::filesystem::path& folder);

// Whether the entry listed in folder is a file, or a link to one.
bool IsFileOrLinkToFile(const std::filesystem::path& folder, const TFolderEntry& entry);

}  // namespace platform
