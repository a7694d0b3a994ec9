/*
 * Extracts zip archives, packs folders into them and deletes entries from them, with the folder,
 * path, log mail and progress helpers this needs. Extract hands over to RunExtraction, which
 * selects entries by mask, has CheckedTotal pass them all, and only then lets ExtractEntries
 * write. ZipFolder lists its entries with PackEntries and gives them to WriteEntries, which serves
 * a new and an existing archive alike. RunExtraction turns zip errors into a result code plus
 * FZipErrorCode, and strict callers get them as EPackageError. TotalSize and DoneSize carry the
 * progress of one extraction from call to call.
 */
#include "packages/package.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <system_error>

#include "foundation/mail/easy_mailer.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/settings.h"
#include "foundation/util/folder_helpers.h"
#include "foundation/util/util.h"
#include "packages/container/sfs_str_func.h"
#include "packages/stored_zip_writer.h"
#include "packages/zip_archive.h"
#include "platform/contained_path.h"
#include "platform/delphi_math.h"
#include "platform/name_case.h"

namespace fs = std::filesystem;

namespace packages {

namespace {

// Caps on what one extraction may write.
constexpr size_t kMaxEntries = 1000000;
// 64 times 2^30 bytes is 64 GiB. The uint64_t is needed because the shift would overflow an int.
constexpr uint64_t kMaxEntrySize = uint64_t{64} << 30;
constexpr uint64_t kMaxTotalSize = uint64_t{256} << 30;

fs::path Collapsed(fs::path path) {
  foundation::TUtil::CollapseDoubleBackslashes(path);
  return path;
}

// The stored name in the "\" form the masks and name lists use.
std::string BackslashName(std::string name) {
  // "low/a.jpg" becomes "low\a.jpg", the form that a mask such as "low\*" is written in.
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

std::string Quoted(const fs::path& path) { return "\"" + path.native() + "\""; }

std::vector<TZipEntry> Selected(const std::vector<TZipEntry>& entries, const std::string& mask) {
  std::vector<TZipEntry> selected;
  for (const TZipEntry& entry : entries)
    if (MatchesMask(BackslashName(entry.Name), mask, true)) selected.push_back(entry);
  return selected;
}

// Refuses the extraction before anything is written when one selected entry could leave the
// destination or the entries exceed the caps.
uint64_t CheckedTotal(const std::vector<TZipEntry>& entries) {
  if (entries.size() > kMaxEntries) throw EPackageError("zip: too many entries");
  uint64_t total = 0;
  for (const TZipEntry& entry : entries) {
    // A link written first could lead a later entry outside the destination.
    if (entry.IsSpecial) throw platform::EUnsafePath("zip: link or device entry " + entry.Name);
    // Called for its exception alone; the path it returns is not used.
    platform::ContainedRelativePath(entry.Name);
    if (entry.Size > kMaxEntrySize) throw EPackageError("zip: entry too large " + entry.Name);
    total += entry.Size;
    // Tested after each addition, so the sum stays at or below 320 GiB and cannot wrap around.
    if (total > kMaxTotalSize) throw EPackageError("zip: archive content too large");
  }
  return total;
}

// One entry that packing a folder adds: its name in the archive (without the trailing "/" of a
// folder) and its source.
struct TPackEntry {
  std::string Name;
  fs::path Source;
  bool IsFolder = false;
};

// What the mask ("sub\*.jpg", "*.*") matches below its folder part, recursing into subfolders;
// folders become entries of their own. Links and devices are left out.
void AddMaskEntries(const fs::path& folder, const std::string& mask,
                    std::vector<TPackEntry>& entries) {
  // The mask "sub\pics\*.jpg" splits into the start folder sub/pics and the name pattern "*.jpg".
  std::string generic = mask;
  std::replace(generic.begin(), generic.end(), '\\', '/');
  const size_t slash = generic.rfind('/');
  const std::string namePart = slash == std::string::npos ? generic : generic.substr(slash + 1);
  const fs::path start = slash == std::string::npos
                             ? folder
                             : platform::ContainedPath(folder, generic.substr(0, slash));
  // A start folder that is missing, or is itself a link, adds nothing and raises no error.
  if (fs::symlink_status(start).type() != fs::file_type::directory) return;
  std::vector<fs::path> matches;
  // Just the last part of each path is matched, so "*.jpg" also finds a/b/x.jpg when neither a nor
  // b fits the pattern. Links to folders are not entered, which is the iterator's default.
  for (auto it = fs::recursive_directory_iterator(start); it != fs::recursive_directory_iterator();
       ++it)
    if (MatchesMask(it->path().filename().string(), namePart, true)) matches.push_back(it->path());
  // Directory order is unspecified. Sorting gives the same folder the same entry order each time
  // and puts a folder before its content.
  std::sort(matches.begin(), matches.end());
  for (const fs::path& path : matches) {
    const fs::file_type type = fs::symlink_status(path).type();
    if (type == fs::file_type::directory || type == fs::file_type::regular)
      entries.push_back(
          {fs::relative(path, folder).generic_string(), path, type == fs::file_type::directory});
  }
}

// Without masks everything; a mask without "*" that names no file is a subfolder, taken with
// its content.
std::vector<TPackEntry> PackEntries(const fs::path& folder, const std::vector<std::string>* masks) {
  std::vector<TPackEntry> entries;
  if (masks == nullptr) {
    AddMaskEntries(folder, "*.*", entries);
    return entries;
  }
  for (const std::string& mask : *masks) {
    // For "low" the first call below adds what bears that name at any depth, and the second adds
    // the content of folder/low. For an existing "photo.jpg" the second call is skipped. A name
    // that matches nothing is passed over without an error.
    const bool subfolder =
        mask.find('*') == std::string::npos && !fs::is_regular_file(folder / mask);
    AddMaskEntries(folder, mask, entries);
    if (subfolder) AddMaskEntries(folder, mask + "\\*.*", entries);
  }
  return entries;
}

// A missing or empty archive is written whole by the stored writer; an existing one is extended
// through libzip, which keeps its other entries as they are.
bool IsNewArchive(const fs::path& zipFile) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(zipFile, error);
  if (status.type() == fs::file_type::not_found) return true;
  // When the size cannot be read, file_size returns the largest value, so the file does not count
  // as empty. A link is not regular and therefore goes to libzip as well.
  return status.type() == fs::file_type::regular && fs::file_size(zipFile, error) == 0 && !error;
}

// This overload and the next one give both archive classes the same call, so that WriteEntries can
// be one template. The stored writer is also handed the source of a folder, the libzip one just
// its name.
void AddEntry(TStoredZipWriter& writer, const TPackEntry& entry, bool withPassword) {
  if (entry.IsFolder)
    writer.AddFolder(entry.Name + "/", entry.Source);
  else
    writer.AddFile(entry.Name, entry.Source, withPassword);
}

void AddEntry(TZipArchive& archive, const TPackEntry& entry, bool withPassword) {
  if (entry.IsFolder)
    archive.AddFolder(entry.Name + "/");
  else
    archive.AddFile(entry.Name, entry.Source, withPassword);
}

// The archive type needs SetPassword, OnProgress, Close and an AddEntry overload. The password is
// set before the first entry that is to use it, and Close comes once all entries are added.
template <class TArchive>
void WriteEntries(TArchive& archive, const std::vector<TPackEntry>& entries, bool withPassword,
                  const std::function<void(bool& cancel, double percent)>& progress) {
  if (withPassword) archive.SetPassword(foundation::PackagePassword());
  archive.OnProgress = progress;
  for (const TPackEntry& entry : entries) AddEntry(archive, entry, withPassword);
  archive.Close();
}

}  // namespace

TPackage::TPackage() = default;
TPackage::~TPackage() = default;

// Packing has no general form: a package kind such as TNVR overrides this, and a call that reaches
// the base class fails.
void TPackage::Pack(const fs::path&, const fs::path&, bool, std::string&) {
  throw EPackageError("Abstract error");
}

void TPackage::Unpack(fs::path packageFile, fs::path folder, int32_t& resultCode) {
  packageFile = Collapsed(packageFile);
  folder = Collapsed(folder);
  if (!fs::exists(packageFile))
    throw EPackageError("tpackage.unpack:no existe el fichero " + Quoted(packageFile));
  if (!fs::is_directory(folder)) CreateDir(folder, false);
  // As the call is strict, resultCode ends up as kZipOk or, for an archive with no entries to
  // extract, kZipNothingDone; other outcomes are raised.
  resultCode = Extract(packageFile, folder, "*", true);
}

// Extraction

int32_t TPackage::Extract(fs::path zipFile, fs::path destination, const std::string& mask,
                          bool strict) {
  zipFile = Collapsed(zipFile);
  destination = Collapsed(destination);
  // Without strict a missing destination is not created and a zip error comes back as kZipFailed.
  // Exceptions of other types, such as a refusal by CheckedTotal, still reach the caller.
  if (!strict) return RunExtraction(zipFile, destination, mask);
  if (!fs::is_directory(destination)) {
    std::error_code ignored;
    fs::create_directories(destination, ignored);
    // Logged only: RunExtraction then finds no folder and returns kZipFailed, which is raised at
    // the end.
    if (!fs::is_directory(destination)) MailLog("Extract->destpath cannot be created prior unzip!");
  }
  int32_t result;
  try {
    result = RunExtraction(zipFile, destination, mask);
  } catch (const std::exception& e) {
    // Reached by what RunExtraction does not turn into a code, such as refused entries and
    // file-system errors.
    throw EPackageError("Error al extraer el fichero " + Quoted(zipFile) + " sobre " +
                        destination.string() + " / " + e.what());
  }
  if (result == kZipNothingDone) MailLog("Extract=1 / " + zipFile.native());
  if (result == kZipFailed && fs::is_directory(destination))
    MailLog("Extract=10504 / direxists=TRUE!");
  // A mask that matches nothing is logged above but counts as success even when strict.
  if (result == kZipOk || result == kZipNothingDone) return result;
  throw EPackageError("Error (2) al extraer el fichero " + Quoted(zipFile) + " sobre " +
                      destination.string() + " / \r\n" + std::to_string(result) + " / " +
                      std::to_string(FZipErrorCode));
}

int32_t TPackage::RunExtraction(const fs::path& zipFile, const fs::path& destination,
                                const std::string& mask) {
  FZipErrorCode = 0;
  if (!fs::is_directory(destination)) {
    // libzip's "no such file" code stands here for the missing destination folder, not for the
    // archive.
    FZipErrorCode = ZIP_ER_NOENT;
    return kZipFailed;
  }
  try {
    TZipArchive archive(zipFile, TZipArchive::omRead);
    archive.SetPassword(foundation::PackagePassword());
    const std::vector<TZipEntry> selected = Selected(archive.Entries(), mask);
    if (selected.empty()) return kZipNothingDone;
    // The total must be reported before the first entry is written, because this call also sets
    // the done count back to 0.
    ZipMasterProgress(true, static_cast<int64_t>(CheckedTotal(selected)));
    ExtractEntries(archive, selected, destination);
  } catch (const EZipError& e) {
    FZipErrorCode = e.ErrorCode;
    ZipMasterMessage(e.ErrorCode, e.what());
    return kZipFailed;
  }
  return kZipOk;
}

void TPackage::ExtractEntries(TZipArchive& archive, const std::vector<TZipEntry>& entries,
                              const fs::path& destination) {
  const auto onBytes = [this](int64_t bytes) { ZipMasterProgress(false, bytes); };
  for (const TZipEntry& entry : entries) {
    const fs::path target = platform::ContainedPath(destination, entry.Name);
    if (entry.IsFolder) {
      fs::create_directories(target);
      continue;
    }
    // The size of a kept file is still counted, so that progress reaches the total. Looking at the
    // link itself makes a dangling link count as present, so nothing is written through it.
    if (fs::symlink_status(target).type() != fs::file_type::not_found) {  // kept, not replaced
      onBytes(static_cast<int64_t>(entry.Size));
      continue;
    }
    fs::create_directories(target.parent_path());
    // "photo.jpg" is first written as ".photo.jpg.part" in the same folder. The rename then stays
    // within one folder, and an interrupted extraction leaves no half-written file under the final
    // name.
    const fs::path partial = target.parent_path() / ("." + target.filename().native() + ".part");
    try {
      archive.ExtractTo(entry, partial, onBytes);
      fs::rename(partial, target);
    } catch (...) {
      // The removal must not raise, or its error would replace the one being passed on.
      std::error_code ignored;
      fs::remove(partial, ignored);
      throw;
    }
  }
}

void TPackage::ExtractFolders(const fs::path& zipFile, const fs::path& destination,
                              const std::vector<std::string>& folders) {
  // "low" becomes the mask "low\*". Each folder is an extraction of its own with its own progress
  // total, and a failure leaves the earlier folders in place. A folder the archive lacks raises
  // nothing.
  for (const std::string& folder : folders) Extract(zipFile, destination, folder + "\\*", true);
}

void TPackage::ExtractFiles(const fs::path& zipFile, const fs::path& destination,
                            const std::vector<std::string>& masks,
                            const std::vector<bool>& strict) {
  if (masks.size() != strict.size())
    throw EPackageError("ExtractFiles: masks and strict flags differ in count");
  // The result codes are not passed on: a zip error under a non-strict mask shows only through
  // MessageCallback and through FZipErrorCode, which the next mask resets.
  for (size_t i = 0; i < masks.size(); ++i) Extract(zipFile, destination, masks[i], strict[i]);
}

void TPackage::DeleteZipEntries(fs::path zipFile, const std::vector<std::string>& names) {
  zipFile = Collapsed(zipFile);
  const auto refused = [&](int code) {
    return EPackageError("Extractfiles2->error al borrar del paquete " + Quoted(zipFile) +
                         " algunos ficheros," + std::to_string(code));
  };
  try {
    TZipArchive archive(zipFile, TZipArchive::omModify);
    const std::vector<TZipEntry> entries = archive.Entries();
    bool any = false;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      const std::string name = BackslashName(entry->Name);
      // The stored name has been turned to the "\" form but the caller's names are taken as they
      // come, so they must be given as "low\a.jpg"; case does not matter.
      const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return platform::SameNameNoCase(n, name);
      });
      if (!listed) continue;
      archive.Delete(entry->Index);
      any = true;
    }
    // Names that match no entry are not an error; with none matched the archive is left unwritten.
    if (!any) return;
    archive.Close();
  } catch (const EZipError& e) {
    throw refused(e.ErrorCode);
  }
  // libzip by default removes an archive left without entries, so deleting the last entry ends in
  // this error.
  if (!fs::exists(zipFile)) throw EPackageError("extractfiles2->Fspecargs.count=0");
}

// Packing

void TPackage::ZipFolder(fs::path zipFile, fs::path folder, bool withPassword,
                         const std::vector<std::string>* masks) {
  zipFile = Collapsed(zipFile);
  folder = Collapsed(folder);
  if (!fs::is_directory(folder))
    throw EPackageError("package.zip:" + folder.native() + ",directoryexists=FALSE");
  try {
    // Listed before the writer is created, so a new archive placed inside the folder is not packed
    // into itself.
    const std::vector<TPackEntry> entries = PackEntries(folder, masks);
    const auto progress = [this](bool& cancel, double percent) {
      ZipForgeProgress(cancel, percent);
    };
    if (IsNewArchive(zipFile)) {
      TStoredZipWriter writer(zipFile);
      WriteEntries(writer, entries, withPassword, progress);
    } else {
      TZipArchive archive(zipFile, TZipArchive::omModify);
      WriteEntries(archive, entries, withPassword, progress);
    }
  } catch (const std::exception& e) {
    throw EPackageError(std::string("ZipF.zip:") + e.what() + ":" + zipFile.string());
  }
}

void TPackage::PackFolder(bool deleteFirst, fs::path zipFile, bool withPassword, fs::path folder) {
  zipFile = Collapsed(zipFile);
  folder = Collapsed(folder);
  // Without deleteFirst the entries are added to an archive that is already there.
  if (deleteFirst) DeleteExistingFile(zipFile);
  ZipFolder(zipFile, folder, withPassword, nullptr);
}

void TPackage::DeleteExistingFile(fs::path file) {
  file = Collapsed(file);
  std::error_code ignored;
  // The link itself is looked at, so a dangling link counts as an existing file and is removed.
  if (fs::symlink_status(file).type() == fs::file_type::not_found) return;
  fs::remove(file, ignored);
  // The second look decides, not the result of remove: a file that vanished in between passes,
  // while a folder with content stays and raises.
  if (fs::symlink_status(file).type() != fs::file_type::not_found)
    throw EPackageError("Ya existe un fichero \"" + file.native() + "\", y no se puede eliminar");
}

// Folders and names

void TPackage::CreateDir(fs::path folder, bool cleanFirst) {
  folder = Collapsed(folder);
  if (cleanFirst) DeleteDir(folder);
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder)) {
    // The path can turn out not to be a folder without an error having been set, and the message
    // below needs a cause.
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    throw EPackageError("No se puede crear el directorio " + Quoted(folder) + ":" +
                        error.message());
  }
}

void TPackage::DeleteDir(fs::path folder) {
  folder = fs::absolute(Collapsed(folder));
  // A path that is missing or is a plain file is left alone without an error, so callers may clear
  // a folder that was never made.
  if (fs::is_directory(folder)) foundation::ForceDeleteFolder(folder);
}

fs::path TPackage::GetSpecialFolderPath(int folderId) {
  return foundation::TAppFolders::GetSpecialFolderPath(folderId);
}

std::string TPackage::GetApplicationName() { return foundation::TAppFolders::GetApplicationName(); }

fs::path TPackage::GetUserAppDir() { return foundation::TAppFolders::GetUserAppDir(); }

void TPackage::SetWorkDir(const fs::path& base) { foundation::TAppFolders::SetWorkDir(base); }

fs::path TPackage::GetTempDir() { return foundation::TAppFolders::GetTempDir(); }

fs::path PackageIncludeBackslash(const fs::path& path) {
  return foundation::PathWithBackslash(path);
}

fs::path PackageExcludeBackslash(const fs::path& path) {
  std::string text = path.string();
  // Takes off one slash at most: "/tmp/a/" becomes "/tmp/a", and "/" becomes an empty path.
  if (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

// Diagnostics

void TPackage::MailLog(const std::string& text) { SendLogMail("3", text); }

// Extract calls this on its way to reporting a failure, so a mail problem must not replace the
// error being reported.
void SendLogMail(const std::string& kind, const std::string& text) {
  try {
    foundation::TEasyMailer mailer = foundation::TEasyMailer::ForLogAccount();
    mailer.Subject =
        "Pagora log " + kind + " " + GetComputerNameText() + " " + foundation::GetAppFileVersion();
    mailer.Body = {text};
    mailer.Resume();
  } catch (const std::exception&) {
    // The log mail is a hook: a missing account or thread failure stays here.
  }
}

std::string GetComputerNameText() {
  char name[256] = {};
  // The last byte is kept out of the call and stays zero, as a cut-off name may come back without
  // its terminator.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "?";
  // "workstation-berlin" is cut to "workstation-ber".
  return std::string(name).substr(0, 15);
}

// Relays

void TPackage::ZipMasterMessage(int32_t code, const std::string& message) {
  if (code != 0 && MessageCallback) MessageCallback(code, message);
}

// With isTotal the bytes are the size of the whole job and start a new count; otherwise they are
// the bytes done since the last call, not a running sum.
void TPackage::ZipMasterProgress(bool isTotal, int64_t bytes) {
  if (isTotal) {
    TotalSize = bytes;
    DoneSize = 0;
  } else {
    DoneSize += bytes;
  }
  if (!OnProgress) return;
  // A cancel request from the handler is dropped here, so an extraction cannot be stopped through
  // OnProgress; StoreProgress does pass it back.
  bool ignored = false;
  // Both values go out in whole KiB, so 1536 bytes show as 1 and a job under 1024 bytes reports a
  // total of 0, which a handler must not divide by.
  OnProgress(kProgressTransfer, ignored, DoneSize / 1024, TotalSize / 1024);
}

void TPackage::StoreProgress(bool& cancel, double percent) {
  cancel = false;
  // Percent is reported as a position out of 100, so handlers see the same pair of numbers as for
  // an extraction.
  if (OnProgress) OnProgress(kProgressTransfer, cancel, platform::DelphiRound(percent), 100);
}

void TPackage::ZipForgeProgress(bool& cancel, double percent) { StoreProgress(cancel, percent); }

}  // namespace packages
