/*
 * Keeps named streams in one archive whose index lists each stream's name, offset and size. Open
 * only reads its file: the entries are marked InSource, while new data goes to a working stream,
 * in memory first and in a temporary file once it outgrows the cache limit. OpenDirect makes the
 * file itself the working stream. Changes place blocks in free space and then rewrite the working
 * index, at once or, inside a TUpdate, when it ends. WriteArchive joins both sides into a compact
 * archive. An operation holding the lock must not call another that takes it.
 */
#include "engine/storage/zs_storage.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include "engine/storage/stream_integers.h"
#include "platform/cp1252.h"
#include "platform/name_case.h"
#include "platform/safe_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using platform::TStream;

constexpr char kMagic[4] = {'S', 'T', 'O', 'R'};
constexpr uint8_t kVersion = 1;
// "STOR", two version bytes and the 64-bit index offset.
constexpr int64_t kHeaderSize = 14;
// Offset (8), size (8) and name length (4); the bytes of the name follow.
constexpr int64_t kEntryFixedSize = 20;
// Room left for the index to grow before the first block of a new archive.
constexpr int64_t kIndexReserve = 512;
const char kBanner[] = "\r\nCreated with Layara - Info: https://www.layara.example/\r\n";

[[noreturn]] void Damaged() { throw EzsStorageError("Storage file is damaged"); }

// Two blocks sharing a byte would be rewritten in place over each other.
void RefuseOverlaps(const std::vector<TzsStreamEntry>& index) {
  std::vector<const TzsStreamEntry*> blocks;
  for (const TzsStreamEntry& entry : index)
    if (entry.Size > 0) blocks.push_back(&entry);
  std::sort(blocks.begin(), blocks.end(),
            [](const TzsStreamEntry* a, const TzsStreamEntry* b) { return a->Offset < b->Offset; });
  // In offset order only neighbours need comparing; 50 bytes at 100 and a block at 150 just touch
  // and pass. ReadIndex has bounded each end by the file size, so the sum cannot overflow.
  for (size_t k = 0; k + 1 < blocks.size(); ++k)
    if (blocks[k]->Offset + blocks[k]->Size > blocks[k + 1]->Offset) Damaged();
}

std::string FullPath(const fs::path& name) {
  return fs::absolute(name).lexically_normal().string();
}

// The same file on disk (a name of another case is another file here).
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  return a == b || fs::equivalent(a, b, error);
}

}  // namespace

// Holds the storage's lock for one public operation.
class TzsStorage::TLockGuard {
 public:
  // If Lock throws, the destructor does not run, so the outer operation keeps its lock and its
  // busy mark.
  explicit TLockGuard(TzsStorage& storage) : FStorage(storage) { FStorage.Lock(); }
  ~TLockGuard() { FStorage.Unlock(); }
  TLockGuard(const TLockGuard&) = delete;
  TLockGuard& operator=(const TLockGuard&) = delete;

 private:
  TzsStorage& FStorage;
};

TzsStorage::TzsStorage() : FBuffer(kCopyBufferSize) { Reset(); }

TzsStorage::~TzsStorage() {
  FWork.reset();
  DeleteTempFile();
}

// --- locking ---

void TzsStorage::Lock() {
  FMutex.lock();
  // FBusy is set and cleared under the mutex, so finding it set here means that the same thread
  // has come back while its own operation is still running.
  if (FBusy) {
    // Leave the section before raising: the next thread would wait for it forever.
    FMutex.unlock();
    throw EzsStorageError("Warning: recursive call to zsStorage from event");
  }
  FBusy = true;
}

void TzsStorage::Unlock() {
  FBusy = false;
  FMutex.unlock();
}

// --- properties ---

void TzsStorage::SetAutoSave(bool value) {
  if (value == FAutoSave) return;
  FAutoSave = value;
  // No lock is held here, because FileName and the open calls take it themselves. With a name, the
  // file is opened afresh from disk in the other mode; without one, only the flag changes and the
  // contents stay.
  const std::string name = FileName();
  if (name.empty()) return;
  if (FAutoSave)
    OpenDirect(name);
  else
    Open(name);
}

std::string TzsStorage::FileName() {
  TLockGuard guard(*this);
  return FOwnsTemp ? FSourceFileName : FWorkFileName;
}

void TzsStorage::SetFileName(const std::string& name) {
  if (name == FileName()) return;
  if (FAutoSave)
    OpenDirect(name);
  else
    Open(name);
}

void TzsStorage::SetMemoryCache(int32_t value) {
  TLockGuard guard(*this);
  FMemoryCache = value;
  if (FWorkMemory && FWork->Size() > FMemoryCache) MoveToTempFile();
}

std::string TzsStorage::WorkingFileName() {
  TLockGuard guard(*this);
  return FWorkFileName;
}

// --- opening and saving ---

void TzsStorage::Reset() {
  // Closed first, since the file may have to be deleted below; FWorkMemory points to this stream
  // and goes with it.
  FWork.reset();
  FWorkMemory = nullptr;
  DeleteTempFile();
  FWorkFileName.clear();
  FOwnsTemp = true;
  FSource.reset();
  FSourceFileName.clear();
  FIndex.clear();
  FLookup.clear();
  FHeld.clear();
  ForgetUpdateBlocks();
  FIndexPending = false;
  FShrinkPending = false;
  auto memory = std::make_unique<platform::TMemoryStream>();
  FWorkMemory = memory.get();
  FWork = std::move(memory);
}

void TzsStorage::DeleteTempFile() {
  if (!FOwnsTemp || FWorkFileName.empty()) return;
  if (platform::FoldNameCase(FWorkFileName).find(".tmp") == std::string::npos) return;
  std::error_code error;
  fs::remove(FWorkFileName, error);
}

void TzsStorage::Clear() {
  TLockGuard guard(*this);
  CheckNoUpdate();
  Reset();
}

void TzsStorage::Open(const fs::path& fileName) {
  TLockGuard guard(*this);
  CheckNoUpdate();
  try {
    Reset();
    // A missing file is no error: the storage stays empty and has no name.
    if (!fs::exists(fileName)) return;
    FSource = std::make_unique<platform::TFileStream>(fileName, platform::TFileMode::fmOpenRead);
    FSourceFileName = FullPath(fileName);
    ReadIndex(*FSource, true);
    // All entries are still InSource here, so the working index starts with a count of 0.
    WriteWorkingIndex();
  } catch (...) {
    Reset();
    throw;
  }
}

void TzsStorage::OpenDirect(const fs::path& fileName) {
  TLockGuard guard(*this);
  CheckNoUpdate();
  try {
    Reset();
    const bool exists = fs::exists(fileName);
    // Cleared before the name is set, so that neither a failed open nor a later Reset deletes the
    // user's file as a temporary one.
    FOwnsTemp = false;
    FWork = std::make_unique<platform::TFileStream>(
        fileName, exists ? platform::TFileMode::fmOpenReadWrite : platform::TFileMode::fmCreate);
    FWorkMemory = nullptr;
    FWorkFileName = FullPath(fileName);
    if (exists)
      ReadIndex(*FWork, false);
    else
      WriteWorkingIndex();
  } catch (...) {
    Reset();
    throw;
  }
}

void TzsStorage::LoadFromStream(TStream& stream) {
  TLockGuard guard(*this);
  CheckNoUpdate();
  try {
    Reset();
    const int64_t size = stream.Size();
    SetWorkingSize(size);
    CopyBytes(stream, 0, *FWork, 0, size);
    ReadIndex(*FWork, false);
  } catch (...) {
    Reset();
    throw;
  }
}

void TzsStorage::SaveToFile(const fs::path& fileName) {
  TLockGuard guard(*this);
  const std::string full = FullPath(fileName);
  // A directly opened file is always current.
  if (SameFile(full, FWorkFileName)) return;
  // The source cannot be read while it is being replaced.
  if (SameFile(full, FSourceFileName)) ReleaseSource();
  platform::TSafeFile file(full);
  {
    platform::TFileStream out(file.TempPath(), platform::TFileMode::fmOpenReadWrite);
    WriteArchive(out);
  }
  file.Commit();
}

void TzsStorage::SaveToStream(TStream& stream) {
  TLockGuard guard(*this);
  WriteArchive(stream);
}

// --- streams ---

void TzsStorage::ReadStream(const std::string& name, TStream& target) {
  TLockGuard guard(*this);
  const int i = Find(name);
  if (i < 0) throw EzsStorageError("Stream \"" + name + "\" not found in the storage");
  const TzsStreamEntry& entry = FIndex[i];
  target.SetSize(entry.Size);
  CopyBytes(DataStreamOf(entry), entry.Offset, target, 0, entry.Size);
  target.SetPosition(0);
}

void TzsStorage::WriteStream(const std::string& name, TStream& source) {
  TLockGuard guard(*this);
  const std::string raw = platform::Utf8ToCp1252(name);
  const int64_t size = source.Size();
  int i = Find(name);
  int64_t offset = 0;
  // In an update the old block stays as it is until the new index is written.
  if (i < 0 || FIndex[i].InSource || size > FIndex[i].Size || FUpdating) {
    // The old block is still listed while the new one is placed, so the two cannot overlap and a
    // failed store leaves the old data readable.
    offset = PlaceNew(source, size);
    if (i >= 0) ReleaseBlock(FIndex[i]);
  } else if (size > 0) {
    // No larger than before: rewritten in place, the rest of the old block becomes free.
    offset = FIndex[i].Offset;
    // 100 bytes at 1000 replaced by 60 stay at 1000, and 1060 to 1099 become free.
    StoreAt(offset, source, size);
  }
  if (i < 0) {
    FIndex.push_back({name, raw, platform::FoldNameCase(name), false, 0, 0});
    i = static_cast<int>(FIndex.size()) - 1;
    FLookup.emplace(FIndex[i].Folded, i);
  }
  FIndex[i].InSource = false;
  FIndex[i].Offset = offset;
  FIndex[i].Size = size;
  IndexChanged();
}

void TzsStorage::DeleteStream(const std::string& name) {
  TLockGuard guard(*this);
  const int i = Find(name);
  if (i < 0) return;
  ReleaseBlock(FIndex[i]);
  FIndex.erase(FIndex.begin() + i);
  // Entries after the erased one moved down by one, so their numbers in FLookup are out of date.
  RebuildLookup();
  // Outside an update the free tail is cut off now. With no block left DataEnd is 6, which cuts
  // off the index as well, so IndexChanged has to follow and write it again.
  if (FUpdating)
    FShrinkPending = true;
  else
    SetWorkingSize(DataEnd());
  IndexChanged();
}

void TzsStorage::RenameStream(const std::string& oldName, const std::string& newName) {
  TLockGuard guard(*this);
  const int i = Find(oldName);
  if (i < 0) return;
  const int other = Find(newName);
  // Two entries of one name would hide one of them.
  if (other >= 0 && other != i)
    throw EzsStorageError("Stream \"" + newName + "\" already exists in the storage");
  FIndex[i].RawName = platform::Utf8ToCp1252(newName);
  FIndex[i].Name = newName;
  // Needs the old folded name, so it comes before Folded is replaced.
  FLookup.erase(FIndex[i].Folded);
  FIndex[i].Folded = platform::FoldNameCase(newName);
  FLookup.emplace(FIndex[i].Folded, i);
  IndexChanged();
}

bool TzsStorage::StreamExists(const std::string& name) {
  TLockGuard guard(*this);
  return Find(name) >= 0;
}

int TzsStorage::IndexOfStream(const std::string& name) {
  TLockGuard guard(*this);
  return Find(name);
}

int TzsStorage::GetStreamCount() {
  TLockGuard guard(*this);
  return static_cast<int>(FIndex.size());
}

std::string TzsStorage::GetStreamName(int index) {
  TLockGuard guard(*this);
  return index >= 0 && index < static_cast<int>(FIndex.size()) ? FIndex[index].Name : "";
}

bool TzsStorage::GetStreamEntry(int index, TzsStreamEntry& entry) {
  TLockGuard guard(*this);
  if (index < 0 || index >= static_cast<int>(FIndex.size())) return false;
  entry = FIndex[index];
  return true;
}

std::string TzsStorage::GetUniqueStreamName(const std::string& suffix) {
  TLockGuard guard(*this);
  static thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> digit(0, 9);
  for (;;) {
    std::string name = "TMP";
    for (int k = 0; k < 7; ++k) name += static_cast<char>('0' + digit(random));
    name += suffix;
    if (Find(name) < 0) return name;
  }
}

bool TzsStorage::IsTempStreamName(const std::string& name) { return name.starts_with("TMP"); }

// --- the index ---

int TzsStorage::Find(const std::string& name) const {
  const auto found = FLookup.find(platform::FoldNameCase(name));
  return found == FLookup.end() ? -1 : found->second;
}

void TzsStorage::RebuildLookup() {
  FLookup.clear();
  FLookup.reserve(FIndex.size());
  // emplace keeps the first entry when two names fold alike, so a later namesake cannot be found
  // by name.
  for (size_t i = 0; i < FIndex.size(); ++i) FLookup.emplace(FIndex[i].Folded, static_cast<int>(i));
}

// --- updates ---

TzsStorage::TUpdate::TUpdate(TzsStorage& storage) : FStorage(&storage) {
  TLockGuard guard(storage);
  storage.CheckNoUpdate();
  storage.ForgetUpdateBlocks();
  storage.FUpdating = true;
}

// Leaving the scope without Commit undoes nothing: the update is finished just the same, but an
// error is swallowed, as a destructor must not throw.
TzsStorage::TUpdate::~TUpdate() {
  if (!FStorage) return;
  try {
    FStorage->EndUpdate();
  } catch (...) {
    // The index on disk stays the one before the update; the next write brings it up to date.
  }
}

void TzsStorage::TUpdate::Commit() {
  // Taken away first, so the destructor does not end the update again, even when EndUpdate throws.
  TzsStorage* storage = std::exchange(FStorage, nullptr);
  storage->EndUpdate();
}

void TzsStorage::EndUpdate() {
  TLockGuard guard(*this);
  // Cleared first, so that the update is over even if writing the index fails; FIndexPending then
  // stays set.
  FUpdating = false;
  ForgetUpdateBlocks();
  if (!FIndexPending) return;
  WriteWorkingIndex();
  // Deleted blocks at the end are no longer referred to now.
  if (std::exchange(FShrinkPending, false)) SetWorkingSize(std::max(DataEnd(), IndexSize() + 6));
}

void TzsStorage::CheckNoUpdate() const {
  if (FUpdating) throw EzsStorageError("Storage is being updated");
}

void TzsStorage::IndexChanged() {
  if (FUpdating)
    FIndexPending = true;
  else
    WriteWorkingIndex();
}

void TzsStorage::ReleaseBlock(const TzsStreamEntry& entry) {
  // Held blocks still count as taken, so the data that the last written index refers to is not
  // overwritten during the update. InSource offsets belong to the other file and take no room
  // here.
  if (FUpdating && !entry.InSource && entry.Size > 0) FHeld.emplace_back(entry.Offset, entry.Size);
}

void TzsStorage::ReadIndex(TStream& stream, bool inSource) {
  const int64_t fileSize = stream.Size();
  stream.SetPosition(0);
  char magic[4] = {};
  if (fileSize < 6 || stream.Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0)
    throw EzsStorageError("File is not a storage file");
  if (ReadLE<uint8_t>(stream) > kVersion) throw EzsStorageError("File is wrong (future) version");
  if (fileSize < kHeaderSize) Damaged();
  ReadLE<uint8_t>(stream);
  const int64_t indexOffset = ReadLE<int64_t>(stream);
  if (indexOffset < kHeaderSize || indexOffset > fileSize - 4) Damaged();
  stream.SetPosition(indexOffset);
  const int32_t count = ReadLE<int32_t>(stream);
  // Dividing keeps the test free of overflow and bounds the reserve below: 100 bytes left allow 5
  // entries at most.
  if (count < 0 || count > (fileSize - stream.Position()) / kEntryFixedSize) Damaged();
  std::vector<TzsStreamEntry> index;
  index.reserve(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    if (fileSize - stream.Position() < kEntryFixedSize) Damaged();
    TzsStreamEntry entry;
    entry.InSource = inSource;
    entry.Offset = ReadLE<int64_t>(stream);
    entry.Size = ReadLE<int64_t>(stream);
    const int32_t nameLength = ReadLE<int32_t>(stream);
    // Compared by subtraction, because Offset + Size could overflow with values read from the
    // file.
    if (entry.Offset < 0 || entry.Size < 0 || entry.Size > fileSize ||
        entry.Offset > fileSize - entry.Size)
      Damaged();
    if (nameLength < 0 || nameLength > fileSize - stream.Position()) Damaged();
    entry.RawName.resize(static_cast<size_t>(nameLength));
    stream.ReadBuffer(entry.RawName.data(), entry.RawName.size());
    entry.Name = platform::DecodeStoredText(entry.RawName);
    entry.Folded = platform::FoldNameCase(entry.Name);
    // An empty stream occupies no block; offset 0 keeps it out of the free-space search.
    if (entry.Size == 0 && !inSource) entry.Offset = 0;
    index.push_back(std::move(entry));
  }
  RefuseOverlaps(index);
  // Replaced only after every check has passed; until then a throw leaves FIndex as it was.
  FIndex = std::move(index);
  RebuildLookup();
}

int64_t TzsStorage::IndexSize() const {
  // 12 is the 8-byte index offset plus the 4-byte count. With the 6 bytes before them, IndexSize()
  // + 6 is where an index at offset 14 ends: one entry with a 5-byte name makes 12 + 25 = 37, so
  // the index ends at 43.
  int64_t size = 12;
  for (const TzsStreamEntry& entry : FIndex)
    size += kEntryFixedSize + static_cast<int64_t>(entry.RawName.size());
  return size;
}

int64_t TzsStorage::DataEnd() const {
  int64_t end = 6;
  for (const TzsStreamEntry& entry : FIndex)
    if (!entry.InSource && entry.Size > 0) end = std::max(end, entry.Offset + entry.Size);
  for (const auto& [offset, size] : FHeld) end = std::max(end, offset + size);
  return end;
}

TzsStorage::TBlocks TzsStorage::SortedBlocks() const {
  TBlocks blocks;
  blocks.reserve(FHeld.size() + FIndex.size() + 1);
  blocks.assign(FHeld.begin(), FHeld.end());
  for (const TzsStreamEntry& entry : FIndex)
    if (!entry.InSource && entry.Size > 0) blocks.emplace_back(entry.Offset, entry.Size);
  std::sort(blocks.begin(), blocks.end());
  return blocks;
}

int64_t TzsStorage::FirstFit(const TBlocks& sorted, int64_t size) const {
  // An empty archive gives 12 + 512 = 524; its bare index ends at 18, which leaves 506 bytes for
  // entries before a block must move.
  if (sorted.empty()) return IndexSize() + kIndexReserve;
  // An update never rewrites in place: it takes the space below the lowest block too (past the
  // room left for the index), or its blocks would move further up with every update.
  size_t k = FUpdating ? 0 : 1;
  int64_t end = FUpdating ? IndexSize() + kIndexReserve : sorted[0].first + sorted[0].second;
  for (; k < sorted.size(); ++k) {
    // With blocks at 1000 (100 bytes) and 1200 (50 bytes), outside an update 80 bytes fit at 1100,
    // while 150 bytes go to the end at 1250.
    if (sorted[k].first - end >= size) return end;
    end = std::max(end, sorted[k].first + sorted[k].second);
  }
  return DataEnd();
}

int64_t TzsStorage::FindFreeSpace(int64_t size) const { return FirstFit(SortedBlocks(), size); }

int64_t TzsStorage::FindFreeSpaceInUpdate(int64_t size) {
  if (!FUpdateBlocksKnown) {
    // Built once per update and then kept current by PlaceNew; nothing leaves it, since released
    // blocks are held until the index is written.
    FUpdateBlocks = SortedBlocks();
    FUpdateBlocksKnown = true;
  }
  return FirstFit(FUpdateBlocks, size);
}

void TzsStorage::ForgetUpdateBlocks() {
  FUpdateBlocks.clear();
  FUpdateBlocksKnown = false;
}

void TzsStorage::WriteHeader() {
  FWork->SetPosition(0);
  FWork->WriteBuffer(kMagic, 4);
  WriteLE<uint8_t>(*FWork, kVersion);
  WriteLE<uint8_t>(*FWork, 1);
}

void TzsStorage::WriteWorkingIndex() {
  // Blocks move below and held ones are let go.
  ForgetUpdateBlocks();
  const int64_t indexEnd = IndexSize() + 6;
  for (;;) {
    TzsStreamEntry* lowest = nullptr;
    for (TzsStreamEntry& entry : FIndex)
      if (!entry.InSource && entry.Size > 0 && (!lowest || entry.Offset < lowest->Offset))
        lowest = &entry;
    // Each pass takes the lowest block; one that was moved into a gap still below the index end is
    // picked up again, until all lie past it.
    if (!lowest || lowest->Offset >= indexEnd) break;
    // The block lies where the grown index goes: move it out of the way.
    const int64_t target = FindFreeSpace(lowest->Size);
    if (target + lowest->Size > FWork->Size()) SetWorkingSize(target + lowest->Size);
    MoveBlock(lowest->Size, target, lowest->Offset);
    lowest->Offset = target;
  }
  // Sized once for all entries: the writes below then only fill it.
  platform::TMemoryStream index;
  index.SetSize(IndexSize());
  WriteLE<int32_t>(index, 0);  // count, filled in below
  int32_t count = 0;
  for (const TzsStreamEntry& entry : FIndex) {
    // Entries in the source have no block here. IndexSize counts them too, so the buffer may be
    // larger than what is written.
    if (entry.InSource) continue;
    WriteLE<int64_t>(index, entry.Offset);
    WriteLE<int64_t>(index, entry.Size);
    WriteLE<int32_t>(index, static_cast<int32_t>(entry.RawName.size()));
    index.WriteBuffer(entry.RawName.data(), entry.RawName.size());
    ++count;
  }
  const auto written = static_cast<size_t>(index.Position());
  index.SetPosition(0);
  WriteLE<int32_t>(index, count);
  // Leaves the position at 6, where the 8-byte index offset goes, followed by the index at 14. An
  // opened archive may have had its index elsewhere.
  WriteHeader();
  WriteLE<int64_t>(*FWork, kHeaderSize);
  FWork->WriteBuffer(index.Memory(), written);
  // Only now may the held blocks be reused: the index that referred to them is gone.
  FHeld.clear();
  FIndexPending = false;
}

void TzsStorage::WriteArchive(TStream& target) {
  const int64_t bannerLength = sizeof(kBanner);  // with its NUL
  // Equals head.Size() once the head is complete, so the first block follows the index directly
  // and the others follow without gaps. The offsets are thus known before any data is copied.
  int64_t position = bannerLength + IndexSize() + 6;
  platform::TMemoryStream head;
  head.WriteBuffer(kMagic, 4);
  WriteLE<uint8_t>(head, kVersion);
  WriteLE<uint8_t>(head, 1);
  WriteLE<int64_t>(head, kHeaderSize + bannerLength);
  head.WriteBuffer(kBanner, sizeof(kBanner));
  WriteLE<int32_t>(head, static_cast<int32_t>(FIndex.size()));
  for (const TzsStreamEntry& entry : FIndex) {
    WriteLE<int64_t>(head, position);
    WriteLE<int64_t>(head, entry.Size);
    WriteLE<int32_t>(head, static_cast<int32_t>(entry.RawName.size()));
    head.WriteBuffer(entry.RawName.data(), entry.RawName.size());
    position += entry.Size;
  }
  target.SetPosition(0);
  target.WriteBuffer(head.Memory(), static_cast<size_t>(head.Size()));
  int64_t written = head.Size();
  for (const TzsStreamEntry& entry : FIndex) {
    CopyBytes(DataStreamOf(entry), entry.Offset, target, written, entry.Size);
    written += entry.Size;
  }
}

void TzsStorage::ReleaseSource() {
  ForgetUpdateBlocks();
  for (TzsStreamEntry& entry : FIndex) {
    if (!entry.InSource) continue;
    const int64_t target = entry.Size > 0 ? FindFreeSpace(entry.Size) : 0;
    if (target + entry.Size > FWork->Size()) SetWorkingSize(target + entry.Size);
    CopyBytes(*FSource, entry.Offset, *FWork, target, entry.Size);
    entry.Offset = target;
    // From here on FindFreeSpace sees the block as taken, and a failure later in the loop leaves
    // this entry readable from the working stream.
    entry.InSource = false;
  }
  WriteWorkingIndex();
  // Closed last: until every block is copied, the remaining entries still read from it.
  FSource.reset();
  FSourceFileName.clear();
}

// --- the working stream ---

void TzsStorage::SetWorkingSize(int64_t size) {
  // Goes one way: the working stream returns to memory only through Reset.
  if (FWorkMemory && size > FMemoryCache) MoveToTempFile();
  if (FWork->Size() != size) FWork->SetSize(size);
}

void TzsStorage::MoveToTempFile() {
  try {
    // Unnamed: a killed process leaves no working copy behind.
    auto file = std::make_unique<platform::TFileStream>(fs::temp_directory_path(),
                                                        platform::TFileMode::fmAnonymous);
    file->WriteBuffer(FWorkMemory->Memory(), static_cast<size_t>(FWorkMemory->Size()));
    // The file is complete before it replaces the memory, so a failed write leaves the old stream
    // in use. The assignment destroys the memory stream, hence FWorkMemory is cleared.
    FWork = std::move(file);
    FWorkMemory = nullptr;
  } catch (...) {
    throw EzsStorageError("Unable to create temporary file");
  }
}

void TzsStorage::MoveBlock(int64_t size, int64_t target, int64_t source) {
  // CopyBytes goes forward in pieces, so a target starting inside the source could overwrite bytes
  // not yet read. Moving down is allowed, as each piece is read before it is overwritten.
  if (source < target && target < source + size)
    throw EzsStorageError("Blocks overlap in copying action");
  CopyBytes(*FWork, source, *FWork, target, size);
}

void TzsStorage::CopyBytes(TStream& from, int64_t fromPos, TStream& to, int64_t toPos,
                           int64_t size) {
  // Memory on either side moves in one call, without the copy buffer.
  auto* fromMemory = dynamic_cast<platform::TMemoryStream*>(&from);
  auto* toMemory = dynamic_cast<platform::TMemoryStream*>(&to);
  // A copy within one stream goes through FBuffer below, and so does one from a file into memory
  // that is not yet large enough.
  if (&from != &to && size > 0) {
    if (fromMemory) {
      if (fromPos < 0 || fromPos > fromMemory->Size() - size)
        throw platform::EStreamError("Stream read error");
      to.SetPosition(toPos);
      to.WriteBuffer(fromMemory->Memory() + fromPos, static_cast<size_t>(size));
      return;
    }
    if (toMemory && toPos >= 0 && toPos <= toMemory->Size() - size) {
      from.SetPosition(fromPos);
      from.ReadBuffer(toMemory->Memory() + toPos, static_cast<size_t>(size));
      return;
    }
  }
  for (int64_t done = 0; done < size;) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(size - done, kCopyBufferSize));
    // Both ends are positioned anew for each piece, since from and to may be the same stream with
    // a single position.
    from.SetPosition(fromPos + done);
    from.ReadBuffer(FBuffer.data(), n);
    to.SetPosition(toPos + done);
    to.WriteBuffer(FBuffer.data(), n);
    done += static_cast<int64_t>(n);
  }
}

void TzsStorage::StoreAt(int64_t position, TStream& source, int64_t size) {
  CopyBytes(source, 0, *FWork, position, size);
}

int64_t TzsStorage::PlaceNew(TStream& source, int64_t size) {
  if (size == 0) return 0;
  const int64_t position = FUpdating ? FindFreeSpaceInUpdate(size) : FindFreeSpace(size);
  if (position + size > FWork->Size()) SetWorkingSize(position + size);
  StoreAt(position, source, size);
  // Stored whole: the block is taken (a store broken off leaves its space free).
  if (FUpdateBlocksKnown) {
    const std::pair<int64_t, int64_t> block{position, size};
    FUpdateBlocks.insert(std::lower_bound(FUpdateBlocks.begin(), FUpdateBlocks.end(), block),
                         block);
  }
  return position;
}

TStream& TzsStorage::DataStreamOf(const TzsStreamEntry& entry) {
  return entry.InSource ? static_cast<TStream&>(*FSource) : *FWork;
}

}  // namespace engine
