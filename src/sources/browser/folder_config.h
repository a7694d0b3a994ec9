#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sources {

// One entry of an image folder's item list "config.txt" (XML despite its name).
struct TBGDataItem {
  std::string Name;
  std::string SourceName;  // "original_name"
  std::string OutputName;  // "output_name"
  int Index = 0;
};

// The "name" of every child of the root, in file order, as a bare file name (the part after the
// last "\" or "/"), so that a listed name never leads out of the image folder; names that name
// no file are left out. Empty when the file does not exist.
std::vector<std::string> ReadFolderConfigNames(const std::filesystem::path& fileName);
// One item per child of the root, in file order, Index its position.
std::vector<TBGDataItem> ReadFolderConfigItems(const std::string& xml);
std::vector<TBGDataItem> ReadFolderConfigFile(const std::filesystem::path& fileName);
// The first item of exactly that name (case-sensitive); nullptr when none.
const TBGDataItem* FindFolderConfigItem(const std::vector<TBGDataItem>& items,
                                        const std::string& name);

}  // namespace sources
