#pragma once

#include <cstdint>
#include <string>

namespace packages {

// The find data of one match, in the shape of the platform's file-search record.
struct TSFSFindData {
  int32_t dwFileAttributes = 0;
  uint64_t ftCreationTime = 0;
  uint64_t ftLastAccessTime = 0;
  uint64_t ftLastWriteTime = 0;
  uint32_t nFileSizeHigh = 0;
  uint32_t nFileSizeLow = 0;
  std::string cFileName;  // Windows-1252, as stored
};

// One match of a directory search, and the search slot it belongs to.
struct TSFSSearchRec {
  int32_t Time = 0;  // last write as a local DOS date-time
  int64_t Size = 0;
  int32_t Attr = 0;
  std::string Name;  // UTF-8
  int32_t ExcludeAttr = 0;
  int32_t FindHandle = -1;
  TSFSFindData FindData;
};

}  // namespace packages
