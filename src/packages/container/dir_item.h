#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "packages/container/password_header.h"

namespace packages {

// File attribute bits as Windows keeps them.
enum TFileAttribute : int32_t {
  faReadOnly = 1,
  faHidden = 2,
  faSysFile = 4,
  faVolumeID = 8,
  faDirectory = 16,
  faArchive = 32,
  faAnyFile = 511,
};

// One 512-byte directory item as stored: page map start, size, three FILETIMEs, attributes,
// parent, password header, flags and a Windows-1252 name of at most 259 bytes.
class TDirItem {
 public:
  static constexpr size_t kSize = 512;
  static constexpr size_t kMaxNameLength = 259;

  TDirItem() { FBytes.fill(0); }

  int32_t FirstMapPageNo() const;
  void SetFirstMapPageNo(int32_t page);
  int64_t Size() const;
  void SetSize(int64_t size);
  uint64_t CreationTime() const;
  void SetCreationTime(uint64_t fileTime);
  uint64_t LastWriteTime() const;
  void SetLastWriteTime(uint64_t fileTime);
  uint64_t LastAccessTime() const;
  void SetLastAccessTime(uint64_t fileTime);
  int32_t Attributes() const;
  void SetAttributes(int32_t attributes);
  int32_t ParentID() const;
  void SetParentID(int32_t parent);
  TPasswordHeader PasswordHeader() const;
  void SetPasswordHeader(const TPasswordHeader& header);
  bool IsFolder() const { return FBytes[220] == 1; }
  void SetFolder(bool on) { FBytes[220] = on ? 1 : 0; }
  bool IsDeleted() const { return FBytes[221] == 1; }
  void SetDeleted(bool on) { FBytes[221] = on ? 1 : 0; }
  bool HasOwnPassword() const { return FBytes[222] == 1; }
  void SetOwnPassword(bool on) { FBytes[222] = on ? 1 : 0; }
  // The stored Windows-1252 name.
  std::string_view Name() const;
  // Cuts the name to 259 bytes.
  void SetName(std::string_view ansiName);

  const uint8_t* Bytes() const { return FBytes.data(); }
  uint8_t* Bytes() { return FBytes.data(); }

 private:
  std::array<uint8_t, kSize> FBytes;
};

}  // namespace packages
