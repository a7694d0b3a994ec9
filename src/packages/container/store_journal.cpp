#include "packages/container/store_journal.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "packages/container/le_bytes.h"
#include "packages/container/sfs_error.h"
#include "platform/file_ops.h"

namespace packages {
namespace {

constexpr char kMagic[8] = {'P', 'B', 'S', 'F', 'S', 'J', 'N', 'L'};
constexpr size_t kHeaderSize = 24;        // magic, the container's size, check value, padding
constexpr size_t kRecordHeaderSize = 16;  // position, length, check value of the three
// Held blocks past this are written out early, after one sync of the journal.
constexpr size_t kMaxHeldBlocks = 8192;  // 32 MiB

uint32_t Crc(const uint8_t* data, size_t length, uLong value = crc32(0, nullptr, 0)) {
  return static_cast<uint32_t>(crc32(value, data, static_cast<uInt>(length)));
}

uint32_t RecordCheck(const uint8_t* header, const uint8_t* data, size_t length) {
  return Crc(data, length, Crc(header, 12));
}

bool ReadExactly(int fd, void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncFolderOf(const std::filesystem::path& file) {
  platform::SyncPath(platform::FolderOf(file));
}

// After the journal is removed: when the folder cannot be synced, the journal's name may come
// back after a power cut, and then puts back the old container, which is whole too.
void SyncFolderAfterRemoving(const std::filesystem::path& journal) {
  try {
    SyncFolderOf(journal);
  } catch (const platform::EFileWriteError&) {
  }
}

// The container's size before the save, or -1 when the header is torn (it is synced before the
// container is touched, so the container is then still as it was).
int64_t ReadJournalHeader(int fd) {
  std::array<uint8_t, kHeaderSize> header{};
  if (!ReadExactly(fd, header.data(), header.size())) return -1;
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0 ||
      GetLE<uint32_t>(header.data() + 16) != Crc(header.data(), 16))
    return -1;
  return GetLE<int64_t>(header.data() + 8);
}

// Writes back every whole record; a torn last record was never followed by its block's change.
void PutBackRecords(int fd, const std::filesystem::path& store, TJournalTarget& target) {
  std::array<uint8_t, kRecordHeaderSize> header{};
  std::vector<uint8_t> data;
  while (ReadExactly(fd, header.data(), header.size())) {
    const int64_t position = GetLE<int64_t>(header.data());
    const int32_t length = GetLE<int32_t>(header.data() + 8);
    if (position < 0 || length <= 0 || length > TStoreJournal::kBlockSize) return;
    data.resize(static_cast<size_t>(length));
    if (!ReadExactly(fd, data.data(), data.size())) return;
    if (RecordCheck(header.data(), data.data(), data.size()) != GetLE<uint32_t>(header.data() + 12))
      return;
    if (target.WriteStored(position, data.data(), length) != length)
      throw ESFSError("TStoreJournal.Recover - file \"" + store.string() +
                      "\" could not get its old bytes back.");
  }
}

}  // namespace

std::filesystem::path TStoreJournal::JournalPath(const std::filesystem::path& store) {
  std::filesystem::path path = store;
  path += "-journal";
  return path;
}

TStoreJournal::TStoreJournal(const std::filesystem::path& store, int64_t storedSize,
                             TJournalTarget& target)
    : FStore(store), FPath(JournalPath(store)), FStoredSize(storedSize), FTarget(target) {
  platform::TFileOps& ops = platform::FileOps();
  FFd = ops.Open(FPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Synced with its name only before the first old byte of the container is overwritten
  // (SyncJournal): until then the container on disk has old bytes only, and bytes past its end
  // that putting back or a torn journal leave unreferenced.
  try {
    std::array<uint8_t, kHeaderSize> header{};
    std::memcpy(header.data(), kMagic, sizeof kMagic);
    PutLE<int64_t>(header.data() + 8, storedSize);
    PutLE<uint32_t>(header.data() + 16, Crc(header.data(), 16));
    ops.Write(FFd, header.data(), header.size(), FPath);
  } catch (...) {
    Discard();
    throw;
  }
}

TStoreJournal::~TStoreJournal() {
  if (FPath.empty()) return;
  try {
    RollBack();
  } catch (const std::exception&) {
    // The journal stays: the next opening puts the container back.
  }
}

bool TStoreJournal::Recover(const std::filesystem::path& store, TJournalTarget& target) {
  const std::filesystem::path path = JournalPath(store);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  try {
    const int64_t size = ReadJournalHeader(fd);
    if (size >= 0) {
      PutBackRecords(fd, store, target);
      target.SetStoredSize(size);
      target.SyncStored();
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (::unlink(path.c_str()) != 0)
    throw platform::EFileWriteError("Cannot remove \"" + path.string() + "\"", errno);
  SyncFolderAfterRemoving(path);
  return true;
}

TStoreJournal::TBlock& TStoreJournal::Held(int64_t index) {
  auto found = FHeld.find(index);
  if (found != FHeld.end()) return found->second;
  const int64_t start = index * kBlockSize;
  const int64_t length = std::min(kBlockSize, FStoredSize - start);
  TBlock block(static_cast<size_t>(length));
  if (FTarget.ReadStored(start, block.data(), length) != length)
    throw ESFSError("TStoreJournal - file \"" + FStore.string() + "\" could not be read.");
  Append(start, block.data(), length);
  return FHeld.emplace(index, std::move(block)).first->second;
}

void TStoreJournal::Append(int64_t position, const uint8_t* data, int64_t count) {
  FRecord.resize(kRecordHeaderSize + static_cast<size_t>(count));
  PutLE<int64_t>(FRecord.data(), position);
  PutLE<int32_t>(FRecord.data() + 8, static_cast<int32_t>(count));
  std::memcpy(FRecord.data() + kRecordHeaderSize, data, static_cast<size_t>(count));
  PutLE<uint32_t>(FRecord.data() + 12,
                  RecordCheck(FRecord.data(), data, static_cast<size_t>(count)));
  platform::FileOps().Write(FFd, FRecord.data(), FRecord.size(), FPath);
}

void TStoreJournal::SyncJournal() {
  platform::FileOps().Sync(FFd, FPath);
  if (FNameSynced) return;
  SyncFolderOf(FPath);
  FNameSynced = true;
}

bool TStoreJournal::Write(int64_t position, const void* buffer, int64_t count) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  try {
    for (int64_t done = 0; done < count;) {
      const int64_t at = position + done;
      if (at >= FStoredSize) {
        if (FTarget.WriteStored(at, in + done, count - done) != count - done) FFailed = true;
        break;
      }
      const int64_t index = at / kBlockSize;
      const int64_t start = index * kBlockSize;
      const int64_t n = std::min(count - done, std::min(start + kBlockSize, FStoredSize) - at);
      if (FJournaled.count(index) != 0) {
        if (FTarget.WriteStored(at, in + done, n) != n) FFailed = true;
      } else {
        TBlock& block = Held(index);
        // A block cut short by a shrink grows again with the container.
        const auto end = static_cast<size_t>(at - start + n);
        if (block.size() < end) block.resize(end);
        std::memcpy(block.data() + (at - start), in + done, static_cast<size_t>(n));
      }
      done += n;
    }
    if (FHeld.size() > kMaxHeldBlocks) Spill();
  } catch (const std::exception&) {
    FFailed = true;
  }
  return !FFailed;
}

void TStoreJournal::Unused(int64_t position, int64_t count) {
  const int64_t end = std::min(position + count, FStoredSize);
  for (int64_t index = (position + kBlockSize - 1) / kBlockSize; (index + 1) * kBlockSize <= end;
       ++index)
    if (FHeld.count(index) == 0) FJournaled.insert(index);
}

void TStoreJournal::Patch(int64_t position, void* buffer, int64_t count) const {
  if (count <= 0 || FHeld.empty()) return;
  auto* out = static_cast<uint8_t*>(buffer);
  const int64_t end = position + count;
  for (auto it = FHeld.lower_bound(position / kBlockSize);
       it != FHeld.end() && it->first * kBlockSize < end; ++it) {
    const int64_t start = it->first * kBlockSize;
    const int64_t from = std::max(start, position);
    const int64_t to = std::min(start + static_cast<int64_t>(it->second.size()), end);
    if (from < to)
      std::memcpy(out + (from - position), it->second.data() + (from - start),
                  static_cast<size_t>(to - from));
  }
}

bool TStoreJournal::Shrink(int64_t size) {
  try {
    for (int64_t index = size / kBlockSize; index * kBlockSize < FStoredSize; ++index) {
      const int64_t start = index * kBlockSize;
      const auto held = FHeld.find(index);
      if (held != FHeld.end() && start < size) {
        held->second.resize(static_cast<size_t>(size - start));  // what stays of it stays held
      } else if (held != FHeld.end()) {
        FHeld.erase(held);  // cut off; its old bytes are journaled already
        FJournaled.insert(index);
      } else if (FJournaled.count(index) == 0) {
        const int64_t length = std::min(kBlockSize, FStoredSize - start);
        TBlock block(static_cast<size_t>(length));
        if (FTarget.ReadStored(start, block.data(), length) != length)
          throw ESFSError("TStoreJournal - file \"" + FStore.string() + "\" could not be read.");
        Append(start, block.data(), length);
        FJournaled.insert(index);
      }
    }
    SyncJournal();
  } catch (const std::exception&) {
    FFailed = true;
  }
  return !FFailed;
}

void TStoreJournal::Spill() {
  if (FHeld.empty()) return;
  SyncJournal();
  for (auto& [index, block] : FHeld) {
    const auto length = static_cast<int64_t>(block.size());
    if (FTarget.WriteStored(index * kBlockSize, block.data(), length) != length)
      throw ESFSError("TStoreJournal - file \"" + FStore.string() + "\" could not be written.");
    FJournaled.insert(index);
  }
  FHeld.clear();
}

void TStoreJournal::Commit() {
  if (FFailed)
    throw ESFSError("TStoreJournal.Commit - file \"" + FStore.string() +
                    "\" missed a write; its changes are undone.");
  // The new bytes, which lie where the old state has none, go to the device while the journal
  // is synced: the container's sync then mostly waits for the old blocks changed.
  FTarget.StartWritingStored();
  Spill();
  FTarget.SyncStored();
  CloseJournal();
  // Removing the journal is what makes the container the new one.
  if (::unlink(FPath.c_str()) != 0)
    throw platform::EFileWriteError("Cannot remove \"" + FPath.string() + "\"", errno);
  SyncFolderAfterRemoving(FPath);
  FPath.clear();
}

void TStoreJournal::RollBack() {
  FHeld.clear();
  CloseJournal();
  Recover(FStore, FTarget);
  FPath.clear();
}

void TStoreJournal::CloseJournal() {
  if (FFd < 0) return;
  const int fd = FFd;
  FFd = -1;
  ::close(fd);
}

void TStoreJournal::Discard() {
  CloseJournal();
  platform::FileOps().Remove(FPath);
  FPath.clear();
}

}  // namespace packages
