/*
 * Presents a chain of part files as one continuous range of bytes. Each part begins with a header
 * that holds the part size and the name of the next part; part 0 may have other bytes before its
 * header. Locate turns a logical position into a part and a place in it, and ReadStored,
 * WriteStored and SetStoredSize use the parts directly. Read, Write and SetSize also take the
 * journal into account while one is active. The file has to be opened before its contents can be
 * used.
 */
#include "packages/container/sfs_huge_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>

#include "packages/container/le_bytes.h"
#include "packages/container/sfs_disk_file.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_memory_file.h"
#include "packages/container/sfs_text.h"
#include "packages/container/volume_part_size.h"
#include "platform/name_case.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

constexpr char kPartSignature[8] = {'A', 'A', 'M', 'V', 'H', 'F', 'S', 'S'};
constexpr char kContainerSignature[8] = {'A', 'A', 'S', 'F', 'S', 'S', 'G', 'N'};
constexpr size_t kPartSizeOffset = 8;
constexpr size_t kNextNameOffset = 16;
constexpr size_t kNextNameLength = 261;
constexpr int64_t kScanStep = 65535;
// A part header followed directly by the container signature marks the start of a container;
// FindStartOffset asks for both, so a stray part signature in the bytes before it is not enough.
constexpr int64_t kCandidateLength = TSFSHugeFile::kPartHeaderSize + sizeof kContainerSignature;

using TPartHeader = std::array<uint8_t, TSFSHugeFile::kPartHeaderSize>;

bool OpenElsewhere(const fs::path& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // An exclusive lock is refused while any other opener holds a lock, shared or exclusive, so this
  // also notices readers. Closing the descriptor drops the trial lock again. A file that cannot be
  // opened counts as not busy.
  const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return busy;
}

TPartHeader EncodePartHeader(int64_t partSize, const std::string& nextName) {
  const std::string ansi = ToAnsiOrThrow(nextName, "Part file name");
  // The name field holds 261 bytes and the header starts zeroed, so a name of up to 260 bytes
  // always keeps a terminating zero.
  if (ansi.size() >= kNextNameLength)
    throw ESFSError("Part file name \"" + nextName + "\" is too long.");
  TPartHeader header{};
  std::memcpy(header.data(), kPartSignature, sizeof kPartSignature);
  PutLE<int64_t>(header.data() + kPartSizeOffset, partSize);
  std::memcpy(header.data() + kNextNameOffset, ansi.data(), ansi.size());
  return header;
}

bool ReadPartHeader(TSFSAbstractFile& part, int64_t offset, TPartHeader& header) {
  // A part too short for a header at this offset is reported as having none, since ReadBuffer
  // could not fill the header from it. On success the position is left just after the header.
  if (part.GetSize() < offset + TSFSHugeFile::kPartHeaderSize) return false;
  part.SetPosition(offset);
  part.ReadBuffer(header.data(), header.size());
  return std::memcmp(header.data(), kPartSignature, sizeof kPartSignature) == 0;
}

std::string NextNameOf(const TPartHeader& header) {
  const auto* name = reinterpret_cast<const char*>(header.data() + kNextNameOffset);
  // strnlen stops at the end of the field, so a name without a terminating zero cannot run on past
  // the header.
  return FromAnsi(std::string_view(name, strnlen(name, kNextNameLength)));
}

// A next-part name read from a file names a file beside part 0 and nothing else.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

// Every occurrence of `from`, in any letter case, replaced by `to`.
std::string ReplaceNoCase(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string result;
  size_t pos = 0;
  while (pos < text.size()) {
    // Replacing "box.sfs" by "new.sfs" in "BOX.SFS2" matches at 0, adds "new.sfs", moves on by 7
    // and copies the "2": "new.sfs2".
    if (pos + from.size() <= text.size() &&
        platform::SameNameNoCase(std::string_view(text).substr(pos, from.size()), from)) {
      result += to;
      pos += from.size();
    } else {
      result += text[pos++];
    }
  }
  return result;
}

// The part file a next-part name stands for, found without regard to case as Windows did.
fs::path PartPath(const fs::path& folder, const std::string& name) {
  return platform::FindFileNoCase(folder, name).value_or(folder / name);
}

// The files of the chain that starts at `part0` on disk, part 0 first; empty when there is none.
std::vector<fs::path> ExistingChain(const fs::path& part0) {
  std::error_code error;
  if (!fs::exists(part0, error)) return {};
  std::vector<fs::path> chain{part0};
  TSFSDiskFile first(part0, false, true);
  first.Open(false);
  TPartHeader header;
  if (!ReadPartHeader(first, TSFSHugeFile::FindStartOffset(first), header)) return chain;
  std::set<std::string> seen{platform::FoldNameCase(part0.filename().string())};
  for (std::string next = NextNameOf(header); IsPlainFileName(next); next = NextNameOf(header)) {
    const fs::path name = PartPath(part0.parent_path(), next);
    // The names seen so far end the walk when a header points back to an earlier part, which would
    // otherwise loop forever.
    if (!seen.insert(platform::FoldNameCase(next)).second || !fs::exists(name, error)) break;
    chain.push_back(name);
    TSFSDiskFile part(name, false, true);
    part.Open(false);
    // The part is already in the chain at this point, so a file that a header names is listed even
    // when its own header cannot be read.
    if (!ReadPartHeader(part, 0, header)) break;
  }
  return chain;
}

}  // namespace

TSFSHugeFile::TSFSHugeFile(fs::path fileName, int64_t partSize, bool inMemory, bool exclusive,
                           bool readOnly)
    : FFileName(std::move(fileName)),
      FExclusive(exclusive),
      FReadOnly(readOnly),
      FInMemory(inMemory),
      FPartSize(partSize == -1 ? DefaultPartSize(FFileName) : partSize) {
  if (FPartSize < kMinPartSize)
    throw ESFSError("File part size is too small. Minimal part size is " +
                    std::to_string(kMinPartSize));
  // The bytes a part can hold besides its header. Locate divides by this, so it must change
  // together with FPartSize.
  FPartCapacity = FPartSize - kPartHeaderSize;
}

TSFSHugeFile::~TSFSHugeFile() { Close(); }

void TSFSHugeFile::BeginJournal() {
  RequireOpen();
  // A second call while a journal is active keeps the first one, with the file size it started
  // from. In-memory containers get no journal.
  if (FInMemory || FJournal) return;
  TJournalTarget& target = *this;
  FJournal = std::make_unique<TStoreJournal>(FFileName, FSize, target);
}

void TSFSHugeFile::CommitJournal() {
  if (!FJournal) return;
  FJournal->Commit();
  FJournal.reset();
}

void TSFSHugeFile::RecoverJournal(const fs::path& fileName) {
  std::error_code error;
  if (!fs::exists(TStoreJournal::JournalPath(fileName), error)) return;
  // The journal of a container open elsewhere belongs to a change under way, which holds its
  // changes to old bytes (up to 32 MiB of them) until it commits: a reader meanwhile sees the
  // old container.
  if (OpenElsewhere(fileName)) return;
  // Opened exclusively and for writing, so nobody else can use the container while it is restored.
  // The tolerant open accepts a chain that ends early, as a change stopped midway can leave it.
  TSFSHugeFile file(fileName, -1, false, true, false);
  if (!file.Open(false, true))
    throw ESFSError("File " + fileName.filename().string() + " has corrupted header.");
  TJournalTarget& target = file;
  TStoreJournal::Recover(fileName, target);
}

const fs::path& TSFSHugeFile::PartFileName(size_t index) const {
  return FParts.at(index)->FileName();
}

// Returns 0 both for a container that starts at the beginning and when nothing is found, so
// callers have to check the header at the returned offset themselves.
int64_t TSFSHugeFile::FindStartOffset(TSFSAbstractFile& part0) {
  const int64_t size = part0.GetSize();
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min(size, kScanStep)));
  std::array<uint8_t, kCandidateLength> candidate;
  // Steps overlap by three bytes, so a signature that straddles two reads is still seen.
  for (int64_t pos = 0; pos < size;) {
    const int64_t n = std::min(kScanStep, size - pos);
    part0.SetPosition(pos);
    part0.ReadBuffer(chunk.data(), n);
    for (int64_t k = 0; k + 4 <= n; ++k) {
      const int64_t at = pos + k;
      // The four-byte comparison is a quick filter on the bytes in memory; only a hit costs
      // another read. Hits too close to the end to hold a header and a container signature are
      // skipped.
      if (std::memcmp(chunk.data() + k, kPartSignature, 4) != 0 || size - at < kCandidateLength)
        continue;
      part0.SetPosition(at);
      part0.ReadBuffer(candidate.data(), candidate.size());
      if (std::memcmp(candidate.data(), kPartSignature, sizeof kPartSignature) == 0 &&
          std::memcmp(candidate.data() + kPartHeaderSize, kContainerSignature,
                      sizeof kContainerSignature) == 0)
        return at;
    }
    // The last chunk must end the loop here. Stepping on by n - 3 would lead to size - 3, where
    // the next chunk has 3 bytes and the position advances by 0 forever.
    if (pos + n >= size) break;
    pos += n - 3;
  }
  return 0;
}

std::string TSFSHugeFile::ReadNextPartName(TSFSAbstractFile& part, int64_t offset) {
  TPartHeader header;
  return ReadPartHeader(part, offset, header) ? NextNameOf(header) : std::string();
}

std::unique_ptr<TSFSAbstractFile> TSFSHugeFile::OpenPart(const fs::path& name, bool create) const {
  auto disk = std::make_unique<TSFSDiskFile>(name, FExclusive, FReadOnly);
  if (!FInMemory) {
    disk->Open(create);
    return disk;
  }
  // In memory mode the disk file is only the source: its contents are copied, and its lock goes
  // when disk is destroyed on return. A newly created part does not touch the disk at all.
  auto memory = std::make_unique<TSFSMemoryFile>(name, FExclusive, FReadOnly);
  memory->Open(true);
  if (!create) {
    disk->Open(false);
    memory->CopyFrom(*disk, 0);
  }
  return memory;
}

bool TSFSHugeFile::Open(bool create, bool tolerant) { return InternalOpen(create, tolerant); }

bool TSFSHugeFile::InternalOpen(bool create, bool tolerant) {
  if (FOpen) throw ESFSError("TSFSHugeFile.InternalOpen - File is already open.");
  if (!FParts.empty()) throw ESFSError("TSFSHugeFile.InternalOpen - File was not closed.");
  FPosition = 0;
  FSize = 0;
  FStartOffset = 0;
  if (!create) return FOpen = OpenChain(tolerant);
  // The later parts of an old container go first, since the new part 0 will no longer name them.
  if (!FInMemory) DeleteExistingChain();
  FParts.push_back(OpenPart(FFileName, true));
  WritePartHeader(0, "");
  return FOpen = true;
}

void TSFSHugeFile::DeleteExistingChain() const {
  const auto chain = ExistingChain(FFileName);
  // Part 0 is emptied by creating it anew, once its lock is held.
  for (size_t i = 1; i < chain.size(); ++i) fs::remove(chain[i]);
}

bool TSFSHugeFile::AcceptPart(TSFSAbstractFile& part, size_t index, std::string& nextName) const {
  TPartHeader header;
  const int64_t length = part.GetSize();
  // Locate assumes that each part but the last is full, so a shorter part is accepted only when it
  // names no successor. A part longer than FPartSize is refused in any case. The index matters
  // because the header of part 0 can lie behind other bytes.
  if (!ReadPartHeader(part, HeaderOffset(index), header) || length > FPartSize) return false;
  nextName = NextNameOf(header);
  return length == FPartSize || nextName.empty();
}

bool TSFSHugeFile::OpenChain(bool tolerant) {
  std::unique_ptr<TSFSAbstractFile> part = OpenPart(FFileName, false);
  FStartOffset = FindStartOffset(*part);
  TPartHeader header;
  if (!ReadPartHeader(*part, FStartOffset, header)) return false;
  // The size stored in the file replaces the one given to the constructor, because the chain was
  // laid out with it.
  FPartSize = GetLE<int64_t>(header.data() + kPartSizeOffset);
  FPartCapacity = FPartSize - kPartHeaderSize;
  // Logical position 0 has to fall into part 0, so the bytes before the container must leave room
  // there. The minimum also rules out zero and negative sizes from a damaged header.
  if (FPartSize < kMinPartSize || FPartCapacity <= FStartOffset) return false;

  std::set<std::string> seen{platform::FoldNameCase(FFileName.filename().string())};
  bool complete = false;
  while (part) {
    std::string next;
    if (!AcceptPart(*part, FParts.size(), next)) break;
    FParts.push_back(std::move(part));
    if (next.empty()) {
      complete = true;
      break;
    }
    if (!IsPlainFileName(next) || !seen.insert(platform::FoldNameCase(next)).second) break;
    try {
      part = OpenPart(PartPath(FFileName.parent_path(), next), false);
    } catch (const ESFSError&) {
      break;
    }
  }
  // A chain that breaks off is refused, unless the caller is tolerant and at least part 0 was
  // accepted; then the parts up to the break stay open.
  if (FParts.empty() || (!complete && !tolerant)) {
    FParts.clear();
    return false;
  }
  // Each part adds its length without the header, and the bytes before the container are taken off
  // once. With a start offset of 100 and parts of 1000 and 300 bytes besides their headers, the
  // size is -100 + 1000 + 300 = 1200.
  FSize = -FStartOffset;
  for (const auto& p : FParts) FSize += p->GetSize() - kPartHeaderSize;
  return true;
}

void TSFSHugeFile::Close() {
  // A journal still active is dropped without Commit, and before the parts are closed and
  // released.
  FJournal.reset();
  for (auto& part : FParts) part->Close();
  FParts.clear();
  FOpen = false;
}

void TSFSHugeFile::StartWriteback() {
  for (auto& part : FParts) part->StartWriteback();
}

void TSFSHugeFile::Flush() {
  for (auto& part : FParts) part->Flush();
}

// The bytes before the container count as used space of part 0. Taking a capacity of 1000 and a
// start offset of 100 as an example, logical 950 becomes 1050: part 1, 50 bytes after its header,
// with room for 950 more.
TSFSHugeFile::TLocation TSFSHugeFile::Locate(int64_t logical) const {
  const int64_t x = logical + FStartOffset;
  const auto part = static_cast<size_t>(x / FPartCapacity);
  const int64_t inPart = x - static_cast<int64_t>(part) * FPartCapacity;
  return {part, inPart + kPartHeaderSize, FPartCapacity - inPart};
}

void TSFSHugeFile::RequireOpen() const {
  if (FParts.empty()) throw ESFSError("TSFSHugeFile - File is not open.");
}

int64_t TSFSHugeFile::Read(void* buffer, int64_t count) {
  RequireOpen();
  if (FPosition > FSize) throw ESFSError("TSFSHugeFile.Read - Stream read error.");
  const int64_t done = ReadStored(FPosition, buffer, std::min(count, FSize - FPosition));
  // The parts can still hold old bytes while the journal keeps the newer ones, so what was read is
  // passed through the journal before the caller gets it.
  if (FJournal) FJournal->Patch(FPosition, buffer, done);
  FPosition += done;
  return done;
}

int64_t TSFSHugeFile::ReadStored(int64_t position, void* buffer, int64_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const TLocation at = Locate(position + done);
    if (at.part >= FParts.size()) break;
    TSFSAbstractFile& part = *FParts[at.part];
    part.SetPosition(at.filePosition);
    // at.room ends the read at the edge of the part, and the next pass locates the following one.
    // A part that delivers nothing ends the loop with a short count.
    const int64_t got = part.Read(out + done, std::min(count - done, at.room));
    if (got <= 0) break;
    done += got;
  }
  return done;
}

int64_t TSFSHugeFile::Write(const void* buffer, int64_t count) {
  RequireOpen();
  // A position beyond the end is allowed until something is written; then the file first grows to
  // it, so that every part before the write is full.
  if (FPosition > FSize) {
    const int64_t position = FPosition;
    SetSize(position);
    FPosition = position;
  }
  int64_t done = 0;
  if (!FJournal)
    done = WriteStored(FPosition, buffer, count);
  else if (FJournal->Write(FPosition, buffer, count))
    done = count;
  FPosition += done;
  FSize = std::max(FSize, FPosition);
  return done;
}

int64_t TSFSHugeFile::WriteStored(int64_t position, const void* buffer, int64_t count) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const TLocation at = Locate(position + done);
    while (at.part >= FParts.size()) AddPartFile();
    TSFSAbstractFile& part = *FParts[at.part];
    part.SetPosition(at.filePosition);
    const int64_t put = part.Write(in + done, std::min(count - done, at.room));
    if (put <= 0) break;
    done += put;
  }
  // Also runs after a short write, so the size covers the bytes that did reach the parts.
  FSize = std::max(FSize, position + done);
  return done;
}

void TSFSHugeFile::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count)
    throw ESFSError("TSFSHugeFile.ReadBuffer - Stream read error");
}

void TSFSHugeFile::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count)
    throw ESFSError("TSFSHugeFile.WriteBuffer - Stream write error");
}

int64_t TSFSHugeFile::Seek(TSeekOrigin origin, int64_t offset) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                       : origin == TSeekOrigin::soCurrent ? FPosition
                                                          : FSize;
  SetPosition(base + offset);
  return FPosition;
}

// A position beyond the end is accepted here. Write then fills the gap by growing the file, while
// Read throws.
void TSFSHugeFile::SetPosition(int64_t position) {
  if (position < 0) throw ESFSError("TSFSHugeFile.Seek - Offset < 0 from file beginning.");
  FPosition = position;
}

void TSFSHugeFile::SetSize(int64_t size) {
  RequireOpen();
  if (size < 0) throw ESFSError("TSFSHugeFile.SetSize - Size < 0.");
  // Shrinking destroys old bytes, so the journal has to secure them first; if it cannot, the
  // exception comes before any part is cut. Growing loses nothing and needs no such step.
  if (FJournal && size < FSize && !FJournal->Shrink(size))
    throw ESFSError("TSFSHugeFile.SetSize - the old bytes could not be journaled.");
  SetStoredSize(size);
}

void TSFSHugeFile::SetStoredSize(int64_t size) {
  const int64_t end = size + FStartOffset;
  // The - 1 keeps a size that exactly fills a part from asking for an empty one after it: with a
  // capacity of 1000, an end of 2000 gives last = 1, and 2001 gives 2.
  const auto last = static_cast<size_t>(end == 0 ? 0 : (end - 1) / FPartCapacity);
  while (FParts.size() > last + 1) DeleteLastPartFile();
  for (size_t i = 0; i < last; ++i) {
    if (i + 1 >= FParts.size()) AddPartFile();
    // Every part before the last is brought to full length, which AcceptPart demands when the
    // chain is opened again.
    if (FParts[i]->GetSize() != FPartSize) FParts[i]->SetSize(FPartSize);
  }
  FParts[last]->SetSize(end - static_cast<int64_t>(last) * FPartCapacity + kPartHeaderSize);
  FSize = size;
  FPosition = size;
}

fs::path TSFSHugeFile::NewPartName() const {
  std::error_code error;
  // Counts up from the number of parts and skips names already taken, so no existing file is
  // overwritten. With one part, "box.sfs" gets "box.sfs1", or "box.sfs2" if the former exists.
  for (size_t k = FParts.size();; ++k) {
    fs::path name = FFileName;
    name += std::to_string(k);
    if (!fs::exists(name, error)) return name;
  }
}

void TSFSHugeFile::WritePartHeader(size_t index, const std::string& nextName) {
  const TPartHeader header = EncodePartHeader(FPartSize, nextName);
  TSFSAbstractFile& part = *FParts[index];
  // The header is written without disturbing the position the part had before.
  const int64_t position = part.GetPosition();
  part.SetPosition(HeaderOffset(index));
  part.WriteBuffer(header.data(), header.size());
  part.SetPosition(position);
}

void TSFSHugeFile::AddPartFile() {
  const fs::path name = NewPartName();
  FParts.push_back(OpenPart(name, true));
  // The new part gets its own header, with no successor, before the previous part names it, so the
  // link never leads to a part without a header.
  WritePartHeader(FParts.size() - 1, "");
  if (FParts.size() > 1) WritePartHeader(FParts.size() - 2, name.filename().string());
}

void TSFSHugeFile::DeleteLastPartFile() {
  if (FParts.size() <= 1) throw ESFSError("TSFSHugeFile.DeleteLastPartFile - No parts to delete.");
  const fs::path name = FParts.back()->FileName();
  FParts.back()->Close();
  FParts.pop_back();
  if (!FInMemory) fs::remove(name);
  // An empty next name makes the previous part the last one; with the old name left in place,
  // OpenChain would look for the removed file.
  WritePartHeader(FParts.size() - 1, "");
}

void TSFSHugeFile::DeleteFiles() {
  std::vector<fs::path> names;
  // The names are collected before Close, which empties FParts. For a container on disk that is
  // not open, they come from walking the chain.
  for (const auto& part : FParts) names.push_back(part->FileName());
  if (FParts.empty() && !FInMemory) names = ExistingChain(FFileName);
  Close();
  if (FInMemory) return;
  for (const auto& name : names) fs::remove(name);
}

bool TSFSHugeFile::RenameFile(const fs::path& newName) {
  if (FInMemory) {
    if (FParts.empty()) throw ESFSError("TSFSHugeFile.RenameFile - No memory files exist.");
    FFileName = FFileName.parent_path() / newName.filename();
    return true;
  }
  const bool open = !FParts.empty();
  std::vector<fs::path> names;
  if (open)
    for (const auto& part : FParts) names.push_back(part->FileName());
  else
    names = ExistingChain(FFileName);
  if (names.empty()) return false;

  // Only the file name of newName is used; the container stays in its folder.
  const fs::path folder = FFileName.parent_path();
  const std::string oldBase = FFileName.filename().string();
  const std::string newBase = newName.filename().string();
  std::error_code error;
  fs::path current = folder / newBase;
  fs::rename(names[0], current, error);
  if (error) return false;
  if (open) FParts[0]->SetFileName(current);
  // Set as soon as part 0 has its new name, so a later failure returns false with the object
  // already pointing to the renamed part 0.
  FFileName = current;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string nextBase = ReplaceNoCase(names[i + 1].filename().string(), oldBase, newBase);
    const fs::path next = folder / nextBase;
    // Each part is renamed first and its predecessor's header updated afterwards. If this rename
    // fails, the predecessor still names the file as it is on disk, and the parts handled before
    // stay linked under their new names.
    fs::rename(names[i + 1], next, error);
    if (error) return false;
    try {
      if (open) {
        FParts[i + 1]->SetFileName(next);
        WritePartHeader(i, nextBase);
      } else {
        TSFSDiskFile part(current, true, false);
        part.Open(false);
        // Only part 0 can have bytes before its header; in later parts it is at the beginning.
        const int64_t offset = i == 0 ? FindStartOffset(part) : 0;
        TPartHeader header;
        if (!ReadPartHeader(part, offset, header)) throw ESFSError("bad part header");
        // The part size is carried over from the header on disk, because FPartSize of a container
        // that is not open may still be the constructor's value.
        const TPartHeader renamed =
            EncodePartHeader(GetLE<int64_t>(header.data() + kPartSizeOffset), nextBase);
        part.SetPosition(offset);
        part.WriteBuffer(renamed.data(), renamed.size());
      }
    } catch (const std::exception&) {
      // The predecessor could not be made to name the new file, so the part gets its old name back
      // to match the link that is still stored.
      fs::rename(next, names[i + 1], error);
      if (open) FParts[i + 1]->SetFileName(names[i + 1]);
      return false;
    }
    // The part just renamed is the predecessor in the next pass, whose header will take the next
    // new name.
    current = next;
  }
  return true;
}

}  // namespace packages
