#pragma once

namespace packages {

// Result codes of the container's page, directory and file operations (LastError).
enum TSFSCode : int {
  sfsOk = 0,
  sfsCannotOpen = -1,
  sfsInvalidPath = -2,
  sfsNotFound = -3,
  sfsNoSearch = -4,
  sfsNoMoreFiles = -5,
  sfsUnknownHandle = -6,
  sfsPageHeaderRead = -7,
  sfsPageHeaderWrite = -8,
  sfsPageDataRead = -9,
  sfsPageDataWrite = -10,
  sfsPageCheck = -11,
  sfsPageDecode = -12,
  sfsPageEncode = -13,
  sfsNoPageBuffer = -14,
  sfsRenameFailed = -15,
  sfsCannotDelete = -16,
  sfsDiskFull = -17,
  sfsRepairMapRead = -18,
  sfsRepairPageRead = -19,
};

}  // namespace packages
