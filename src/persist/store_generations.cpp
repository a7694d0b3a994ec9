/*
 * Decides whether a save would write only what the store already holds. The input is condensed
 * into one SHA-256 digest, the digests of the last two saves are remembered, and a stamp from stat
 * shows whether the store file has changed since. Untouched has to be asked before the save, and
 * its answer handed to Saved afterwards, since the save itself changes the stamp.
 */
#include "persist/store_generations.h"

#include <cryptopp/sha.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/folder_listing.h"
#include "platform/name_case.h"
#include "platform/stream.h"

namespace persist {
namespace {

namespace fs = std::filesystem;

// Each part goes in with its length, so that no two inputs make the same sequence of bytes.
class TDigest {
 public:
  void Add(const std::string& part) {
    // "ab" then "c" goes in with lengths 2 and 1, "a" then "bc" with 1 and 2, so the digests
    // differ.
    const uint64_t size = part.size();
    FHash.Update(reinterpret_cast<const CryptoPP::byte*>(&size), sizeof size);
    FHash.Update(reinterpret_cast<const CryptoPP::byte*>(part.data()), part.size());
  }
  // The file's bytes; none when it cannot be read (the save then fails on it or stores none).
  void AddFile(const fs::path& file) {
    FBytes.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      char chunk[65536];
      for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal has not failed and is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        FBytes.append(chunk, static_cast<size_t>(n));
      }
      ::close(fd);
    }
    Add(FBytes);
  }
  std::string Final() {
    std::string digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    FHash.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    return digest;
  }

 private:
  CryptoPP::SHA256 FHash;
  std::string FBytes;  // the file being added, its storage kept for the next
};

// The names of the folder's files in name order (a link counts as what it points to); none when
// there is no such folder.
std::vector<std::string> FilesOf(const fs::path& folder) {
  std::vector<std::string> files;
  for (platform::TFolderEntry& entry : platform::ListFolder(folder)) {
    if (platform::IsFileOrLinkToFile(folder, entry)) files.push_back(std::move(entry.Name));
  }
  return files;
}

fs::path InWorkFolder(const fs::path& workFolder, const std::string& name) {
  return platform::FindFileNoCase(workFolder, name).value_or(workFolder / name);
}

void AddStream(TDigest& digest, platform::TStream& stream) {
  const int64_t position = stream.Position();
  stream.SetPosition(0);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  // Cuts the buffer to what was really read, so that padding zeros do not enter the digest.
  bytes.resize(stream.Read(bytes.data(), bytes.size()));
  stream.SetPosition(position);
  digest.Add(bytes);
}

}  // namespace

std::string TStoreGenerations::InputDigest(const fs::path& workFolder,
                                           const packages::TProjectStoreValues& values,
                                           platform::TStream* mainThumb) {
  TDigest digest;
  for (const std::string& value :
       {values.ProductId, values.Collection, std::to_string(values.ExtendedCover),
        values.TemplatePackage.string(), values.Dir, values.Version,
        std::to_string(values.TemplateVersion)})
    digest.Add(value);
  // Only the names count here, with their case folded; the files below go in with exact names and
  // with their bytes.
  for (const std::string& picture : FilesOf(InWorkFolder(workFolder, "IMA_SRC")))
    digest.Add(platform::FoldNameCase(picture));
  for (const fs::path& folder : {InWorkFolder(workFolder, "THUMBS"), workFolder}) {
    // The folder's name marks where its list begins, so a file moved from one folder to the other
    // changes the digest.
    digest.Add(folder.filename().string());
    for (const std::string& file : FilesOf(folder)) {
      digest.Add(file);
      digest.AddFile(folder / file);
    }
  }
  // A missing thumbnail goes in as an empty part; a stream without bytes still adds "main" before
  // its empty content.
  digest.Add(mainThumb ? "main" : "");
  if (mainThumb) AddStream(digest, *mainThumb);
  return digest.Final();
}

bool TStoreGenerations::WouldChangeNothing(const std::string& input) const {
  // Both must match, because a save also moves the current generation into the older place. After
  // inputs A and B, saving B again still replaces the older A by B; only the B after that changes
  // nothing.
  return input == FLast && input == FBeforeLast;
}

void TStoreGenerations::Saved(const fs::path& store, const std::string& input, bool wasUntouched) {
  // Taken before FLast is overwritten. If the store was touched in between, its previous
  // generation is unknown, and the empty string matches no digest, which is 32 bytes long.
  FBeforeLast = wasUntouched ? FLast : std::string();
  FLast = input;
  FStore = store;
  // The stamp must be that of the store after the save, or the next Untouched would compare with
  // the file as it was before.
  FStamp = StampOf(store);
}

bool TStoreGenerations::Untouched(const fs::path& store) const {
  // Without the first test, a store that cannot be stat'ed would equal a stamp never taken, as two
  // empty optionals compare equal.
  return FStamp && store == FStore && StampOf(store) == FStamp;
}

bool TStoreGenerations::TStamp::operator==(const TStamp& other) const {
  // The time is compared by its parts because timespec has no equality operator.
  return Device == other.Device && Inode == other.Inode && Size == other.Size &&
         Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
}

std::optional<TStoreGenerations::TStamp> TStoreGenerations::StampOf(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  // The status change time is used, as programs can set the modification time back but not this
  // one.
  return TStamp{status.st_dev, status.st_ino, status.st_size, status.st_ctim};
}

}  // namespace persist
