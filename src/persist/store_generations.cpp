#include "persist/store_generations.h"

#include <cryptopp/sha.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/name_case.h"
#include "platform/stream.h"

namespace persist {
namespace {

namespace fs = std::filesystem;

// Each part goes in with its length, so that no two inputs make the same sequence of bytes.
class TDigest {
 public:
  void Add(const std::string& part) {
    const uint64_t size = part.size();
    FHash.Update(reinterpret_cast<const CryptoPP::byte*>(&size), sizeof size);
    FHash.Update(reinterpret_cast<const CryptoPP::byte*>(part.data()), part.size());
  }
  void AddFile(const fs::path& file) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    std::string bytes(error ? 0 : static_cast<size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    Add(bytes);
  }
  std::string Final() {
    std::string digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    FHash.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    return digest;
  }

 private:
  CryptoPP::SHA256 FHash;
};

// The folder's files in name order; none when there is no such folder.
std::vector<fs::path> FilesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  // Names of one folder: their whole strings sort as the names do, and far faster than paths.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
  return files;
}

fs::path InWorkFolder(const fs::path& workFolder, const std::string& name) {
  return platform::FindFileNoCase(workFolder, name).value_or(workFolder / name);
}

void AddStream(TDigest& digest, platform::TStream& stream) {
  const int64_t position = stream.Position();
  stream.SetPosition(0);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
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
  for (const fs::path& picture : FilesOf(InWorkFolder(workFolder, "IMA_SRC")))
    digest.Add(platform::FoldNameCase(picture.filename().string()));
  for (const fs::path& folder : {InWorkFolder(workFolder, "THUMBS"), workFolder}) {
    digest.Add(folder.filename().string());
    for (const fs::path& file : FilesOf(folder)) {
      digest.Add(file.filename().string());
      digest.AddFile(file);
    }
  }
  digest.Add(mainThumb ? "main" : "");
  if (mainThumb) AddStream(digest, *mainThumb);
  return digest.Final();
}

bool TStoreGenerations::WouldChangeNothing(const std::string& input) const {
  return input == FLast && input == FBeforeLast;
}

void TStoreGenerations::Saved(const fs::path& store, const std::string& input, bool wasUntouched) {
  FBeforeLast = wasUntouched ? FLast : std::string();
  FLast = input;
  FStore = store;
  FStamp = StampOf(store);
}

bool TStoreGenerations::Untouched(const fs::path& store) const {
  return FStamp && store == FStore && StampOf(store) == FStamp;
}

bool TStoreGenerations::TStamp::operator==(const TStamp& other) const {
  return Device == other.Device && Inode == other.Inode && Size == other.Size &&
         Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
}

std::optional<TStoreGenerations::TStamp> TStoreGenerations::StampOf(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return TStamp{status.st_dev, status.st_ino, status.st_size, status.st_ctim};
}

}  // namespace persist
