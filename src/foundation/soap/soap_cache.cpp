/*
 * Stores and finds web-service answers in files named by a key of the request text. A read hook
 * computes the key, tries the candidate files in order, then loads and deciphers the first that
 * exists; the write hook enciphers the answer under the same key and saves it in the user's
 * folder. Folders and protection are process-wide settings behind one lock, while a second lock
 * lets one write run at a time.
 */
#include "foundation/soap/soap_cache.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "foundation/settings/app_folders.h"
#include "foundation/settings/secrets.h"
#include "foundation/settings/user_protection.h"
#include "foundation/soap/soap_cache_codec.h"
#include "foundation/soap/soap_errors.h"
#include "platform/file_stream.h"
#include "platform/safe_file.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "XMLSOAP";
constexpr mode_t kFileMode = 0600;

struct TCacheState {
  std::mutex Lock;  // guards the settings below
  fs::path CacheFolder;
  std::optional<fs::path> UserCacheFolder;
  std::shared_ptr<const TUserProtection> Protection;
};

// Built on first use, which the language makes thread-safe, so callers need no start-up order.
TCacheState& State() {
  static TCacheState state;
  return state;
}

// Serialises cache writes.
std::mutex& CacheLock() {
  // Kept apart from the settings lock because WriteCache holds it while calling functions that
  // take that one, and a std::mutex must not be locked twice by one thread. The order is this lock
  // first, then the settings lock.
  static std::mutex lock;
  return lock;
}

// Creates the default on first use, or again after SetProtection was given null. The returned
// pointer shares ownership, so a caller can finish with its object after another thread has
// replaced the setting.
std::shared_ptr<const TUserProtection> Protection() {
  TCacheState& state = State();
  const std::lock_guard guard(state.Lock);
  if (!state.Protection)
    state.Protection = std::make_shared<TUserProtection>(TUserProtection::ForCurrentUser());
  return state.Protection;
}

std::string PassString() { return TSecrets::Read("SOAP", "CachePass"); }

// The error_code form turns a missing or unreachable path into false instead of an exception, so
// the lookup moves on to the next candidate.
bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A folder or a device opens as a stream too, with a size that means nothing.
void CheckIsPlainFile(const fs::path& fileName) {
  // A missing file passes both tests; its failure is left to the opening of the stream.
  std::error_code error;
  const fs::file_status status = fs::status(fileName, error);
  if (fs::is_directory(status))
    throw ESoapError("The cache file " + fileName.string() + " is a folder, not a file.");
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw ESoapError("The cache file " + fileName.string() + " is not a plain file.");
}

}  // namespace

void TSoapC::SetCacheFolder(const fs::path& folder) {
  const std::lock_guard guard(State().Lock);
  State().CacheFolder = folder;
}

fs::path TSoapC::CacheFolder() {
  const std::lock_guard guard(State().Lock);
  return State().CacheFolder;
}

fs::path TSoapC::DefaultUserCacheFolder() {
  return TAppFolders::GetSharedCacheDir() / std::string(kSection);
}

void TSoapC::SetUserCacheFolder(const fs::path& folder) {
  const std::lock_guard guard(State().Lock);
  State().UserCacheFolder = folder;
}

// The default is worked out once and then kept. DefaultUserCacheFolder does not take the settings
// lock, so it can be called while that lock is held.
fs::path TSoapC::UserCacheFolder() {
  const std::lock_guard guard(State().Lock);
  if (!State().UserCacheFolder) State().UserCacheFolder = DefaultUserCacheFolder();
  return *State().UserCacheFolder;
}

void TSoapC::SetProtection(std::shared_ptr<const TUserProtection> protection) {
  const std::lock_guard guard(State().Lock);
  State().Protection = std::move(protection);
}

// Reading and writing both go through here, so a changed salt gives new names and the files stored
// before are no longer found.
std::string TSoapC::CacheKey(std::string_view requestText) {
  return TSoapCacheCodec::Key(requestText, TSecrets::Read("SOAP", "CacheSalt"));
}

// DecodeFile hands the same section and key to Open, so the two calls must change together.
std::string TSoapC::EncodeFile(std::string_view key, std::string_view body) {
  return Protection()->Protect(kSection, key, body) + "\r\n";
}

std::string TSoapC::DecodeFile(std::string_view key, std::string_view fileText) {
  // The older form does not use the key, which lets an installation answer have a fixed file name.
  if (!TUserProtection::IsProtected(fileText))
    return TSoapCacheCodec::DecodeLegacy(fileText, PassString());
  // Two single-character searches: find_first_of tests every character against the set, which
  // costs more than deciphering the answer.
  const auto end = std::min(fileText.find('\r'), fileText.find('\n'));
  // If the text has no line end, both searches give npos and substr takes all of it.
  return Protection()->Open(kSection, key, fileText.substr(0, end));
}

std::string TSoapC::ReadCacheFile(const fs::path& fileName) {
  CheckIsPlainFile(fileName);
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  const int64_t size = file.Size();
  // The check comes before the allocation below, so an oversized file costs no memory. A file of
  // exactly 67108864 bytes (64 << 20) is still accepted.
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes)
    throw ESoapError("The cache file " + fileName.string() + " is larger than " +
                     std::to_string(kMaxFileBytes) + " bytes.");
  std::string text(static_cast<size_t>(size), '\0');
  file.ReadBuffer(text.data(), text.size());
  return text;
}

void TSoapC::LoadCachedResponse(const fs::path& fileName, std::string& stream) {
  // The file name without ".xml" is the key that EncodeFile was given. Deciphering finishes before
  // the append, so a failure leaves the stream as it was.
  stream += DecodeFile(fileName.stem().string(), ReadCacheFile(fileName));
}

void TSoapC::ReadWithFallback(const std::string& requestText, std::string& stream,
                              std::string_view installName) {
  const fs::path folder = CacheFolder();
  // An unset cache folder turns off the user's files as well, not only the shipped ones.
  if (folder.empty()) return;
  const std::string file = CacheKey(requestText) + ".xml";
  fs::path chosen = UserCacheFolder() / file;
  if (!IsFile(chosen)) chosen = folder / file;
  // ReadCache passes an empty name and so skips this last candidate.
  if (!IsFile(chosen) && !installName.empty())
    chosen = folder / (std::string(installName) + ".xml");
  // With no file found the stream is left unchanged; if it is empty, THTTPRIO::Exchange reports
  // the original transport failure.
  if (IsFile(chosen)) LoadCachedResponse(chosen, stream);
}

void TSoapC::ReadCache(const std::string& requestText, std::string& stream) {
  ReadWithFallback(requestText, stream, {});
}

void TSoapC::ReadCacheOrInstallDistrib(const std::string& requestText, std::string& stream) {
  ReadWithFallback(requestText, stream, "install_distrib");
}

void TSoapC::ReadCacheOrInstallServDisp(const std::string& requestText, std::string& stream) {
  ReadWithFallback(requestText, stream, "install_servdisp");
}

void TSoapC::ReadCacheOrInstallCatalog(const std::string& requestText, std::string& stream) {
  ReadWithFallback(requestText, stream, "install_catalog");
}

void TSoapC::WriteCache(const std::string& requestText, std::string& stream) {
  if (CacheFolder().empty()) return;
  const std::lock_guard guard(CacheLock());
  try {
    const std::string key = CacheKey(requestText);
    const fs::path folder = UserCacheFolder();
    fs::create_directories(folder);
    // Applied on each write, so a folder that already existed with wider access is also narrowed
    // to its owner.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    // The key serves as both file name and cipher input, since LoadCachedResponse recovers it from
    // the name.
    platform::SafeSaveFile(folder / (key + ".xml"), EncodeFile(key, stream), kFileMode);
  } catch (const std::exception&) {
    // The cache is a convenience: the network answer is returned all the same.
  }
}

}  // namespace foundation
