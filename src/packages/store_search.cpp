/*
 * Turns the store's FindFirst/FindNext search into a vector and derives the plain file names from
 * that same list. A search runs until the store answers something other than 0, and FindClose then
 * gets the rec it used.
 */
#include "packages/store_search.h"

#include "packages/container/single_file_system.h"

namespace packages {

std::vector<TStoreEntry> FindStoreEntries(TSingleFileSystem& store, const std::string& mask) {
  std::vector<TStoreEntry> entries;
  TSFSSearchRec rec;
  for (int found = store.FindFirst(mask, faAnyFile, rec); found == 0; found = store.FindNext(rec))
    if (rec.Name != "." && rec.Name != "..")
      entries.push_back({rec.Name, (rec.Attr & faDirectory) != 0, rec.Time, rec.Size});
  store.FindClose(rec);
  return entries;
}

std::vector<std::string> StoreFileNames(TSingleFileSystem& store, const std::string& mask) {
  std::vector<std::string> names;
  for (const TStoreEntry& entry : FindStoreEntries(store, mask))
    if (!entry.IsFolder) names.push_back(entry.Name);
  return names;
}

}  // namespace packages
