#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packages {

class TSingleFileSystem;

// One entry of a project store's folder, as a search finds it.
struct TStoreEntry {
  std::string Name;
  bool IsFolder = false;
  int32_t Time = 0;  // last write as a local DOS date-time
  int64_t Size = 0;
};

// The entries matching the mask (which may name a folder, "\IMA\*.*"), in the store's search
// order; "." and ".." are left out.
std::vector<TStoreEntry> FindStoreEntries(TSingleFileSystem& store, const std::string& mask);

// The names of the plain files among them.
std::vector<std::string> StoreFileNames(TSingleFileSystem& store, const std::string& mask);

}  // namespace packages
