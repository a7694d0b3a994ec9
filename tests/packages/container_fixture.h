/*
 * Gives container tests an open store in a temporary folder, plus helpers that read and patch its
 * raw bytes. A typical test works through the managers, calls Close, edits the file as a string,
 * reseals the header and calls Reopen.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "packages/container/dir_manager.h"
#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {

// A container in a fresh folder with its three managers, reopened on demand.
class ContainerFixture {
 public:
  explicit ContainerFixture(int32_t pageSize = 4096, int32_t extentSize = 8, int64_t partSize = -1,
                            const std::string& password = "")
      : path_(dir_ / "store.nvc2"), password_(password) {
    Open(kModeCreate, pageSize, extentSize, partSize);
  }

  void Open(uint32_t mode, int32_t pageSize = 4096, int32_t extentSize = 8, int64_t partSize = -1) {
    // The managers go in reverse order of creation, because the later ones are built on the
    // earlier. The old page manager must be gone before the new one is made, or its hold on the
    // file could block the opening.
    dirs.reset();
    space.reset();
    pages.reset();
    pages = std::make_unique<TPageFileManager>(path_, mode, password_, "", "", false, pageSize,
                                               extentSize, partSize);
    space = std::make_unique<TFreeSpaceManager>(*pages);
    dirs = std::make_unique<TDIRManager>(*pages, *space);
  }
  void Reopen(uint32_t mode = 2) { Open(mode); }
  // Leaves the three pointers null, so they must not be used until Open or Reopen has run.
  void Close() {
    dirs.reset();
    space.reset();
    pages.reset();
  }

  const std::filesystem::path& path() const { return path_; }
  const testsupport::TempDir& dir() const { return dir_; }

  std::unique_ptr<TPageFileManager> pages;
  std::unique_ptr<TFreeSpaceManager> space;
  std::unique_ptr<TDIRManager> dirs;

 private:
  // Must stay above path_, which is built from it in the constructor.
  testsupport::TempDir dir_;
  std::filesystem::path path_;
  std::string password_;
};

// Copies in the machine's own byte order and checks no bounds: offset + 4 must not exceed the
// size.
inline uint32_t U32At(const std::string& bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

inline int64_t I64At(const std::string& bytes, size_t offset) {
  int64_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

inline void PutU32At(std::string& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The XOR of the 61 words of a container header at `at`, computed here on its own.
inline uint32_t HeaderXor(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // Starts at 12 to skip the 8-byte signature and the check value itself.
  for (size_t i = 12; i < 256; i += 4) value ^= U32At(bytes, at + i);
  return value;
}

// Call this after the last change to the header, since a later edit makes the check value stale
// again.
inline void ResealHeader(std::string& bytes, size_t at) {
  PutU32At(bytes, at + 8, HeaderXor(bytes, at));
}

}  // namespace packages
