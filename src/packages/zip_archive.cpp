/*
 * Reads and changes zip archives through libzip, with a second reader for some encrypted entries.
 * For changes the constructor opens the archive through a symbolic link beside it; the edit
 * methods only queue their work in FArchive, Close has libzip write it, and PutWorkInPlace then
 * moves the result over the archive. Without a Close the destructor discards the changes.
 * ExtractTo and ReadBytes share ReadChunks, which picks the reader for the entry. The password
 * must be set before entries are read or added under it.
 */
#include "packages/zip_archive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <memory>

#include "packages/stored_entry_reader.h"
#include "packages/zip_library.h"
#include "platform/cp1252.h"
#include "platform/file_ops.h"

namespace packages {

namespace {

namespace fs = std::filesystem;

constexpr size_t kChunkSize = 1 << 20;

// libzip, loaded with the first archive; one that cannot be loaded fails as that archive does.
const TZipLibrary& Zip() {
  try {
    return TZipLibrary::Shared();
  } catch (const platform::ELibraryUnavailable& unavailable) {
    throw EZipError(unavailable.what(), ZIP_ER_INTERNAL);
  }
}

int OpenFlags(TZipArchive::TOpenMode mode) {
  switch (mode) {
    case TZipArchive::omRead:
      return ZIP_RDONLY;
    case TZipArchive::omModify:
      return 0;
    case TZipArchive::omCreateOrModify:
      return ZIP_CREATE;
  }
  return ZIP_RDONLY;
}

bool IsSpecialEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (Zip().FileGetExternalAttributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  if (opsys != ZIP_OPSYS_UNIX) return false;
  // Unix writers put st_mode in the upper 16 bits: mode 0120777 there gives S_IFLNK, a special
  // entry. Type 0 means that no type was recorded, and the entry counts as ordinary.
  const mode_t type = (attributes >> 16) & S_IFMT;
  return type != 0 && type != S_IFREG && type != S_IFDIR;
}

struct TZipFileCloser {
  void operator()(zip_file_t* file) const { Zip().Fclose(file); }
};

constexpr size_t kWorkSuffixLength = 8;
constexpr char kWorkExtension[] = ".zipwork";
constexpr size_t kLibzipSuffixLength = 7;  // "." and six characters of mkstemp

// A changed archive is written by libzip through a link to it, hidden beside it:
// "." + name + "." + eight characters + ".zipwork". libzip's own temporary is the link's name and
// a mkstemp suffix, so what a killed writer leaves carries our pattern.
fs::path WorkLinkName(const fs::path& archive) {
  return archive.parent_path() / ("." + archive.filename().string() + "." +
                                  platform::RandomNameSuffix(kWorkSuffixLength) + kWorkExtension);
}

bool IsWorkOf(const std::string& name, const std::string& archiveName) {
  const std::string stem = "." + archiveName + ".";
  // sizeof counts the closing NUL, hence the - 1. For "a.zip" the stem has 7 characters and base
  // is 7 + 8 + 8 = 23, so matching names have 23 characters, or 30 when libzip's suffix follows.
  const size_t base = stem.size() + kWorkSuffixLength + sizeof kWorkExtension - 1;
  if (name.rfind(stem, 0) != 0 || name.size() < base ||
      name.compare(base - (sizeof kWorkExtension - 1), sizeof kWorkExtension - 1, kWorkExtension) !=
          0)
    return false;
  return name.size() == base || (name.size() == base + kLibzipSuffixLength && name[base] == '.');
}

void RemoveStaleWork(const fs::path& archive) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(platform::FolderOf(archive), error))
    if (IsWorkOf(entry.path().filename().string(), archive.filename().string()))
      platform::FileOps().Remove(entry.path());
}

}  // namespace

std::string ZipErrorText(int errorCode) {
  const TZipLibrary* zip = nullptr;
  try {
    zip = &TZipLibrary::Shared();
  } catch (const platform::ELibraryUnavailable&) {
    // Our own readers and writers fail without libzip; they still name the failure.
    return "zip error " + std::to_string(errorCode);
  }
  zip_error_t details;
  zip->ErrorInitWithCode(&details, errorCode);
  // Copied before ErrorFini, which frees the text that ErrorStrerror returned.
  std::string text = zip->ErrorStrerror(&details);
  zip->ErrorFini(&details);
  return text;
}

TZipArchive::TZipArchive(const std::filesystem::path& fileName, TOpenMode mode)
    : FFileName(fileName), FMode(mode) {
  const TZipLibrary& zip = Zip();  // before anything is left beside the archive
  fs::path opened = fileName;
  if (mode != omRead) {
    // Our writers hold the archive locked; without one, what a writer left is stale.
    FLockFd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file gives no descriptor and has no lock to ask for. LOCK_NB returns at once when
    // another writer holds the lock, and its work files then stay.
    if (FLockFd < 0 || ::flock(FLockFd, LOCK_EX | LOCK_NB) == 0) RemoveStaleWork(fileName);
    // In a folder that takes no link nothing can be written either; reading works as before.
    std::error_code linkError;
    const fs::path link = WorkLinkName(fileName);
    // The target must be absolute: a relative "sub/a.zip" would be looked up from the link's own
    // folder, as "sub/sub/a.zip".
    fs::create_symlink(fs::absolute(fileName), link, linkError);
    if (!linkError) opened = FWorkLink = link;
  }
  int error = 0;
  FArchive = zip.Open(opened.c_str(), OpenFlags(mode), &error);
  if (FArchive == nullptr) {
    // The destructor does not run for a constructor that throws, so the link and the lock are
    // dropped here.
    DropWork();
    throw EZipError(ZipErrorText(error), error);
  }
}

TZipArchive::~TZipArchive() {
  if (FArchive != nullptr) Zip().Discard(FArchive);
  DropWork();
}

// Can run twice, as after Close and again in the destructor, because both members are reset.
void TZipArchive::DropWork() {
  if (!FWorkLink.empty()) platform::FileOps().Remove(FWorkLink);
  FWorkLink.clear();
  if (FLockFd >= 0) ::close(FLockFd);
  FLockFd = -1;
}

// libzip replaced the link by the new archive, left it when nothing changed, or removed it when
// no entry is left (an empty archive is no file).
void TZipArchive::PutWorkInPlace() {
  if (FWorkLink.empty()) return;
  std::error_code error;
  // symlink_status looks at the link itself. Following it would report an unchanged archive as a
  // regular file, and the rename below would then put the link over the archive it points to.
  const fs::file_type type = fs::symlink_status(FWorkLink, error).type();
  if (type == fs::file_type::not_found) platform::FileOps().Remove(FFileName);
  if (type == fs::file_type::regular) {
    // The content is synced before the rename, so that after a crash the archive's name does not
    // stand for data that never reached the disk; syncing the folder makes the rename last.
    platform::SyncPath(FWorkLink);
    platform::FileOps().Rename(FWorkLink, FFileName);
    FWorkLink.clear();
    platform::SyncPath(platform::FolderOf(FFileName));
  }
  DropWork();
}

void TZipArchive::Fail(const std::string& what) const {
  zip_error_t* error = Zip().GetError(FArchive);
  throw EZipError(what + Zip().ErrorStrerror(error), Zip().ErrorCodeZip(error));
}

void TZipArchive::SetPassword(const std::string& password) {
  FPassword = password;
  if (Zip().SetDefaultPassword(FArchive, FPassword.empty() ? nullptr : FPassword.c_str()) != 0)
    Fail("");
}

std::vector<TZipEntry> TZipArchive::Entries() const {
  const zip_int64_t count = Zip().GetNumEntries(FArchive, 0);
  std::vector<TZipEntry> entries;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (Zip().StatIndex(FArchive, i, ZIP_FL_ENC_RAW, &stat) != 0) Fail("");
    TZipEntry entry;
    entry.Index = i;
    entry.Name = platform::DecodeStoredText(stat.name != nullptr ? stat.name : "");
    entry.Size = stat.size;
    entry.IsFolder = !entry.Name.empty() && entry.Name.back() == '/';
    entry.IsSpecial = IsSpecialEntry(FArchive, i);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Null means that libzip reads the entry. The reader is made on first need; a refusal is
// remembered, so the directory is not parsed again for each entry.
TStoredEntryReader* TZipArchive::OwnReaderOf(const TZipEntry& entry) {
  if (FMode != omRead || FPassword.empty() || FOwnReaderRefused) return nullptr;
  if (!FStoredReader) {
    try {
      FStoredReader = std::make_unique<TStoredEntryReader>(FFileName);
    } catch (const EZipError&) {
      // A layout only libzip follows: it reads the archive, and reports what is wrong with it.
      FOwnReaderRefused = true;
      return nullptr;
    }
  }
  // Only an entry both readers see alike: the same index, CRC and size.
  zip_stat_t stat;
  const bool known =
      Zip().StatIndex(FArchive, static_cast<zip_uint64_t>(entry.Index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_CRC) && (stat.valid & ZIP_STAT_SIZE);
  return known && FStoredReader->ReadsAs(entry.Index, stat.crc, stat.size) ? FStoredReader.get()
                                                                           : nullptr;
}

void TZipArchive::ReadChunks(const TZipEntry& entry, const std::function<void()>& opened,
                             const std::function<void(const char*, size_t)>& sink) {
  if (TStoredEntryReader* reader = OwnReaderOf(entry))
    return reader->Read(entry.Index, entry.Name, FPassword, opened, sink);
  std::unique_ptr<zip_file_t, TZipFileCloser> file(Zip().FopenIndex(FArchive, entry.Index, 0));
  if (!file) Fail(entry.Name + ": ");
  // Called only once the entry is open, so ExtractTo does not truncate the target for an entry
  // that libzip cannot open.
  opened();
  std::vector<char> buffer(kChunkSize);
  uint64_t total = 0;
  // Reads on to 0 rather than stopping at Size, because libzip checks the CRC at the end of the
  // data. The size test comes before sink: an entry that declares 10 bytes and yields 12 fails
  // before the surplus is handed on.
  for (;;) {
    const zip_int64_t got = Zip().Fread(file.get(), buffer.data(), buffer.size());
    if (got < 0) {
      zip_error_t* error = Zip().FileGetError(file.get());
      throw EZipError(entry.Name + ": " + Zip().ErrorStrerror(error), Zip().ErrorCodeZip(error));
    }
    if (got == 0) break;
    total += static_cast<uint64_t>(got);
    if (total > entry.Size)
      throw EZipError(entry.Name + ": more data than the entry declares", ZIP_ER_INCONS);
    sink(buffer.data(), static_cast<size_t>(got));
  }
}

void TZipArchive::ExtractTo(const TZipEntry& entry, const std::filesystem::path& target,
                            const std::function<void(int64_t bytes)>& onBytes) {
  std::ofstream out;
  const auto open = [&] {
    out.open(target, std::ios::binary | std::ios::trunc);
    if (!out) throw EZipError("cannot write " + target.string(), ZIP_ER_WRITE);
  };
  ReadChunks(entry, open, [&](const char* data, size_t size) {
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) throw EZipError("cannot write " + target.string(), ZIP_ER_WRITE);
    if (onBytes) onBytes(static_cast<int64_t>(size));
  });
  // Buffered bytes may be written only here, so a full disk can show up as late as this.
  out.close();
  if (!out) throw EZipError("cannot write " + target.string(), ZIP_ER_WRITE);
}

std::string TZipArchive::ReadBytes(const TZipEntry& entry, uint64_t maxBytes) {
  if (entry.Size > maxBytes)
    throw EZipError(entry.Name + ": entry too large (" + std::to_string(entry.Size) + " bytes)",
                    ZIP_ER_INCONS);
  std::string bytes;
  ReadChunks(
      entry, [] {}, [&](const char* data, size_t size) { bytes.append(data, size); });
  return bytes;
}

void TZipArchive::AddFile(const std::string& name, const std::filesystem::path& source,
                          bool encrypt) {
  // libzip reads the source only during Close, so the file must stay in place until then.
  zip_source_t* data = Zip().SourceFile(FArchive, source.c_str(), 0, -1);
  if (data == nullptr) Fail(source.string() + ": ");
  const zip_int64_t index =
      Zip().FileAdd(FArchive, name.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // FileAdd takes ownership of the source only on success.
    Zip().SourceFree(data);
    Fail(name + ": ");
  }
  if (Zip().SetFileCompression(FArchive, index, ZIP_CM_STORE, 0) != 0) Fail(name + ": ");
  if (encrypt &&
      Zip().FileSetEncryption(FArchive, index, ZIP_EM_TRAD_PKWARE, FPassword.c_str()) != 0)
    Fail(name + ": ");
}

void TZipArchive::AddFolder(const std::string& name) {
  // The lookup takes the name as given, while DirAdd appends a missing "/"; pass "a/" so that a
  // second call finds the folder.
  if (Zip().NameLocate(FArchive, name.c_str(), ZIP_FL_ENC_UTF_8) >= 0) return;
  if (Zip().DirAdd(FArchive, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) Fail(name + ": ");
}

void TZipArchive::Delete(int64_t index) {
  // The entry is only marked; the indexes of the others stay valid until Close.
  if (Zip().Delete(FArchive, index) != 0) Fail("");
}

void TZipArchive::Rename(int64_t index, const std::string& newName) {
  if (Zip().FileRename(FArchive, static_cast<zip_uint64_t>(index), newName.c_str(),
                       ZIP_FL_ENC_UTF_8) != 0)
    Fail(newName + ": ");
}

void TZipArchive::ProgressRelay(zip_t*, double percent, void* self) {
  auto* archive = static_cast<TZipArchive*>(self);
  // libzip counts from 0 to 1, so 0.5 becomes 50. What the handler sets in FCancel reaches libzip
  // through CancelRelay.
  if (archive->OnProgress) archive->OnProgress(archive->FCancel, percent * 100.0);
}

int TZipArchive::CancelRelay(zip_t*, void* self) {
  return static_cast<TZipArchive*>(self)->FCancel ? 1 : 0;
}

void TZipArchive::Close() {
  FCancel = false;
  Zip().RegisterProgressCallbackWithState(FArchive, 0.01, &ProgressRelay, nullptr, this);
  Zip().RegisterCancelCallbackWithState(FArchive, &CancelRelay, nullptr, this);
  if (Zip().Close(FArchive) != 0) Fail("");  // the destructor discards it
  // A successful libzip close has freed the archive, so the pointer is cleared to keep the
  // destructor from discarding it again; nothing but destruction may follow.
  FArchive = nullptr;
  PutWorkInPlace();
}

}  // namespace packages
