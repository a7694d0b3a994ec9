/*
 * Reads and writes the fields of a directory item in place, at fixed offsets in its 512-byte
 * buffer. The buffer is itself the stored form, so no separate encoding step exists, and moving an
 * offset would make existing files unreadable.
 */
#include "packages/container/dir_item.h"

#include <algorithm>
#include <cstring>

#include "packages/container/le_bytes.h"

namespace packages {
namespace {

constexpr size_t kFirstMapPage = 0;
constexpr size_t kSizeField = 4;
constexpr size_t kCreation = 12;
constexpr size_t kLastWrite = 20;
constexpr size_t kLastAccess = 28;
constexpr size_t kAttributes = 36;
constexpr size_t kParent = 40;
// The password header has the 172 bytes from here up to the flags, which the class keeps at
// offsets 220 to 222.
constexpr size_t kPasswordHeader = 48;
constexpr size_t kName = 224;
// Room for 259 name bytes and a terminating zero; the field ends at 224 + 260 = 484.
constexpr size_t kNameField = 260;

}  // namespace

int32_t TDirItem::FirstMapPageNo() const { return GetLE<int32_t>(&FBytes[kFirstMapPage]); }
void TDirItem::SetFirstMapPageNo(int32_t page) { PutLE(&FBytes[kFirstMapPage], page); }
int64_t TDirItem::Size() const { return GetLE<int64_t>(&FBytes[kSizeField]); }
void TDirItem::SetSize(int64_t size) { PutLE(&FBytes[kSizeField], size); }
uint64_t TDirItem::CreationTime() const { return GetLE<uint64_t>(&FBytes[kCreation]); }
void TDirItem::SetCreationTime(uint64_t fileTime) { PutLE(&FBytes[kCreation], fileTime); }
uint64_t TDirItem::LastWriteTime() const { return GetLE<uint64_t>(&FBytes[kLastWrite]); }
void TDirItem::SetLastWriteTime(uint64_t fileTime) { PutLE(&FBytes[kLastWrite], fileTime); }
uint64_t TDirItem::LastAccessTime() const { return GetLE<uint64_t>(&FBytes[kLastAccess]); }
void TDirItem::SetLastAccessTime(uint64_t fileTime) { PutLE(&FBytes[kLastAccess], fileTime); }
int32_t TDirItem::Attributes() const { return GetLE<int32_t>(&FBytes[kAttributes]); }
void TDirItem::SetAttributes(int32_t attributes) { PutLE(&FBytes[kAttributes], attributes); }
int32_t TDirItem::ParentID() const { return GetLE<int32_t>(&FBytes[kParent]); }
void TDirItem::SetParentID(int32_t parent) { PutLE(&FBytes[kParent], parent); }

TPasswordHeader TDirItem::PasswordHeader() const {
  TPasswordHeader header;
  std::copy_n(FBytes.begin() + kPasswordHeader, header.size(), header.begin());
  return header;
}

void TDirItem::SetPasswordHeader(const TPasswordHeader& header) {
  std::copy(header.begin(), header.end(), FBytes.begin() + kPasswordHeader);
}

// The length limit stops the scan inside the field even if no zero was stored. The view points
// into this item, so it must not outlive it or a later SetName.
std::string_view TDirItem::Name() const {
  const auto* name = reinterpret_cast<const char*>(&FBytes[kName]);
  return std::string_view(name, strnlen(name, kMaxNameLength));
}

void TDirItem::SetName(std::string_view ansiName) {
  // Clearing the whole field removes the tail of a longer old name and supplies the terminator.
  // The new name must not be a view into this same item, because it would be wiped before the
  // copy.
  std::fill_n(FBytes.begin() + kName, kNameField, 0);
  const size_t n = std::min(ansiName.size(), kMaxNameLength);
  std::memcpy(&FBytes[kName], ansiName.data(), n);
}

}  // namespace packages
