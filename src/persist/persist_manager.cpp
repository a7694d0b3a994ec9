// TPersistManager: opening and saving projects.
#include "persist/persist_manager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "album/document/document.h"
#include "foundation/util/folder_helpers.h"
#include "foundation/util/util.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "persist/owned_folders.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"
#include "platform/bitmap32.h"
#include "platform/name_case.h"

namespace persist {
namespace fs = std::filesystem;
namespace {

// The first definition file of the folder by name, if any (any case of ".def").
std::optional<fs::path> FirstDefinition(const fs::path& folder) {
  const std::vector<fs::path> found =
      packages::TNVB::FilesWithExt(folder, packages::TNVB::GetDefExt());
  // No match is an ordinary outcome here: OpenProject then goes on without moving anything.
  if (found.empty()) return std::nullopt;
  return found.front();
}

// The folder's subfolder in the canonical case the album uses; a store unpacks "IMA_SRC" and
// "THUMBS", the album reads "ima_src" and "thumbs".
void CanonicalSubfolder(const fs::path& folder, const std::string& name) {
  const std::optional<fs::path> found = platform::FindFileNoCase(folder, name);
  // Nothing is renamed when an entry of the canonical name already exists, so "IMA_SRC" lying
  // beside "ima_src" stays where it is and the two are not merged.
  if (found && found->filename() != name && !fs::exists(folder / name))
    fs::rename(*found, folder / name);
}

fs::path WithoutTrailingSeparator(const fs::path& path) {
  // "/work/trip/" has an empty file name and becomes "/work/trip". Without this, parent_path() of
  // the first form would give the folder itself, and comparing it with a path built by "/" would
  // find two different folders.
  return path.has_filename() ? path : path.parent_path();
}

// Clears the switch when the scope ends, also on failure.
class TBulkUpdateScope {
 public:
  // The constructor does not set the switch. PrepareOpen turns it on, and the scope in
  // LoadDocument turns it off.
  explicit TBulkUpdateScope(album::TDocument& document) : FDocument(document) {}
  ~TBulkUpdateScope() { FDocument.SetBulkUpdate(false); }
  TBulkUpdateScope(const TBulkUpdateScope&) = delete;
  TBulkUpdateScope& operator=(const TBulkUpdateScope&) = delete;

 private:
  album::TDocument& FDocument;
};

}  // namespace

// Constructor and destructor are defined here because the header merely forward-declares
// TPersistXML and TPersistDoc, and a unique_ptr needs the complete type to delete its object.
TPersistManager::TPersistManager() = default;
TPersistManager::~TPersistManager() = default;

TPersistManager& TPersistManager::GetInstance() {
  return foundation::TSingleton::GetInstance<TPersistManager>();
}

TPersistXML& TPersistManager::GetXmlPersist() {
  // Made on first use with an empty name; the operations call SetFileName before they read or
  // write. The same object serves them all, so what one operation sets on it is still there for
  // the next unless replaced.
  if (!FXmlPersist) FXmlPersist = std::make_unique<TPersistXML>("");
  return *FXmlPersist;
}

IPersistReader& TPersistManager::GetXmlReader() { return GetXmlPersist(); }

TPersistDoc& TPersistManager::Adapter(album::TDocument& document) {
  if (!FAdapter) FAdapter = std::make_unique<TPersistDoc>(&document);
  // The one adapter is pointed at the given album on each call. A reference obtained earlier for
  // another album is the same object and now works on this one.
  FAdapter->SetDocument(&document);
  return *FAdapter;
}

// --- opening ---

std::unique_ptr<packages::TNVC> TPersistManager::UnpackProject(const fs::path& packageFile,
                                                               int32_t& resultCode) {
  auto package = std::make_unique<packages::TNVC>();
  package->OnProgress = OnProgress;
  // "/home/u/album.nvc2" goes to the subfolder "album" of the work folder. OpenProject looks in
  // the same place when it is given "album" as folderName.
  const fs::path target = packages::TNVC::GetWorkDir() / packageFile.stem();
  fs::create_directories(target);
  package->UnpackProject(packageFile, target, resultCode, true);
  return package;
}

void TPersistManager::OpenProject(const std::string& folderName, album::TDocument& document,
                                  const TPersists::TErrorEvent& onError, bool unpack,
                                  bool alreadyUnpacked) {
  const fs::path defName = document.DefName() + packages::TNVB::GetDefExt();
  const fs::path unpacked = packages::TNVC::GetWorkDir() / folderName;
  const fs::path path = unpacked / defName;
  // With the definition name "summer" and a folder that holds just "trip.def", the file is renamed
  // to "summer.def" before anything reads it.
  if (!fs::exists(path)) {
    const std::optional<fs::path> first = FirstDefinition(unpacked);
    // The move retries once after a pause; a definition that stays under its old name fails
    // here rather than as a missing file later.
    if (first && !foundation::MoveFileRetry(*first, path))
      throw EPersistError("error al mover \"" + first->string() + "\" a \"" + path.string() + "\"");
  }
  TPersistXML& persist = GetXmlPersist();
  const fs::path folder = PrepareOpen(persist, defName, unpack, alreadyUnpacked, document);
  // PrepareOpen set the bare name; the full path can be given now that the extraction has returned
  // the folder.
  persist.SetFileName((folder / defName).string());
  Adapter(document).OnError = onError;
  LoadDocument(persist, document);
}

fs::path TPersistManager::PrepareOpen(TPersistXML& persist, const fs::path& defName, bool unpack,
                                      bool alreadyUnpacked, album::TDocument& document) {
  persist.SetFileName(defName.string());
  const fs::path folder =
      document.ExtractImagesFromPackage(true, unpack, alreadyUnpacked, OnProgress);
  // Both renames come after the extraction, which supplies the folder, and before the directories
  // are handed out below. On a case-sensitive file system images under "IMA_SRC" would not be
  // found through "ima_src".
  CanonicalSubfolder(folder, packages::TNVB::GetImaSrcName());
  CanonicalSubfolder(folder, packages::TNVB::GetThumbsName());
  const std::string images = document.GetImaSrcDir().string();
  persist.FirstImageDir = images;
  persist.ImaSrcDir = images;
  TPersistDoc& adapter = Adapter(document);
  adapter.FirstImageDir = images;
  adapter.ImaSrcDir = images;
  adapter.ThumbsDir = document.GetThumbsDir().string();
  // Still on when this returns. LoadDocument clears it, so a caller that uses PrepareOpen by
  // itself has to follow it with LoadDocument or clear the switch.
  document.SetBulkUpdate(true);
  return folder;
}

void TPersistManager::LoadDocument(IPersistReader& reader, album::TDocument& document) {
  // Declared first and so destroyed last: the switch goes off after SetLoaded and SetModified have
  // run, or when the load throws.
  const TBulkUpdateScope bulk(document);
  // The list is shared with saving, so names left by an earlier operation must go before the pump
  // collects those of this album.
  FUsedFiles.clear();
  TPersistDoc& adapter = Adapter(document);
  adapter.UsedFiles = &FUsedFiles;
  adapter.Kind = TPersists::kOpenProject;
  adapter.OnProgress = OnProgress;
  adapter.EmptyPhotoFrames = false;
  document.LoadSessionIni();
  document.LoadFontsFile();
  // The destination comes first and the source second: here the reader feeds the album.
  // WriteDocumentXml passes them the other way round.
  adapter.Transfer(adapter, reader);
  document.SetLoaded(true);
  // Comes after the transfer, so that whatever the load marked as changed does not count as an
  // edit by the user.
  document.SetModified(false);
}

// --- saving ---

void TPersistManager::SaveProject(album::TDocument& document, const fs::path& packageFile,
                                  const TProjectStoreInfo& info, bool copyPackage,
                                  bool templateMode, bool overwrite) {
  // Saving to "/home/u/album.nvc2" gives the name "album" and the definition "album.def".
  const std::string newName = packageFile.stem().string();
  const fs::path target = document.WorkFolder() / (newName + packages::TNVB::GetDefExt());
  // The definition is written anew below: a failed move only means it is written from scratch.
  foundation::MoveFileOnce(document.GetDefFileName(), target);
  TPersistXML& persist = GetXmlPersist();
  // The path lies in the present working folder even when the album gets a new name. The
  // definition is written there first and reaches the new folder with the copy made by
  // MoveWorkFolder.
  persist.SetFileName(target.string());
  WriteDocumentXml(document, persist, {}, info.TemplateVersion == 1, templateMode, overwrite,
                   newName);
  if (copyPackage) {
    // Copying the old package first means StoreProjectPackage finds an existing file and updates
    // it in place, instead of starting a new store.
    const fs::path source = document.GetPackageFileName();
    try {
      foundation::TUtil::CopyFileBytes(source, packageFile, nullptr);
    } catch (const std::exception&) {
      throw EPersistError("Filecopy failed:" + source.string() + "," + packageFile.string());
    }
  }
  StorePackageUnlessTemporary(document, packageFile, info);
}

void TPersistManager::WriteDocumentXml(album::TDocument& document, TPersistXML& persist,
                                       const fs::path& parentFolder, bool variantKind,
                                       bool templateMode, bool overwrite,
                                       const std::string& newName) {
  // With the working folder "/work/trip/" and the new name "summer", newDir is "/work/summer". The
  // separators are stripped so that the comparisons of newDir with workFolder hold.
  const fs::path workFolder = WithoutTrailingSeparator(document.WorkFolder());
  const fs::path parent = parentFolder.empty() ? workFolder.parent_path() : parentFolder;
  const fs::path newDir = WithoutTrailingSeparator(parent) / newName;
  // A change of case alone, "Trip" to "trip", does not count as a new name: neither the definition
  // name nor the folder changes.
  const bool renamed = !platform::SameNameNoCase(newName, document.DefName());
  FUsedFiles.clear();
  persist.UsedFiles = &FUsedFiles;
  // Clears the way for an album that replaces another of the same name. The last test keeps the
  // open album's own working folder from being deleted.
  if (overwrite && newName != document.DefName() && newDir != workFolder)
    TOwnedFolders::DeleteTree(newDir);
  // SetDefName runs before the folder is moved, so a failed move needs the old name to put back.
  const std::string previous = document.DefName();
  try {
    TPersistDoc& adapter = Adapter(document);
    adapter.SetFileName(newName);
    adapter.UsedFiles = &FUsedFiles;
    // A template keeps no photos in its definition; the open album keeps them.
    adapter.EmptyPhotoFrames = templateMode;
    if (!templateMode) document.SetIsTemplate(false);
    // variantKind matters in template mode alone; an ordinary save is kSave even when the template
    // version is 1.
    adapter.Kind = !templateMode ? TPersists::kSave
                   : variantKind ? TPersists::kSaveTemplateVariant
                                 : TPersists::kSaveTemplate;
    adapter.OnProgress = OnProgress;
    adapter.ThumbsDir = document.GetThumbsDir().string();
    // Emptied before the transfer, so that thumbnails of an earlier save do not stay among the new
    // ones.
    TOwnedFolders::DeleteTree(adapter.ThumbsDir);
    fs::create_directories(adapter.ThumbsDir);
    adapter.Transfer(persist, adapter);
    adapter.EmptyPhotoFrames = false;
    if (renamed) {
      document.SetDefName(newName);
      // The folder may already bear the new name while the definition did not; then there is
      // nothing to move.
      if (newDir != workFolder) MoveWorkFolder(document, newDir, newName);
    }
    // A template's definition names no photos, yet the open album still shows them.
    if (!templateMode) DeleteUnusedFiles(FUsedFiles, document.GetImaSrcDir());
    FUsedFiles.push_back(document.SaveSessionIni().stem().string());
    FUsedFiles.push_back(document.SaveFontsFile().stem().string());
    document.SetModified(false);
  } catch (...) {
    Adapter(document).EmptyPhotoFrames = false;
    document.SetDefName(previous);
    std::error_code error;
    // A half-made newDir is removed as long as the old working folder still exists. If the copy
    // had succeeded and the old folder was already deleted, newDir would hold the sole copy of the
    // album and must stay; the same goes when the album is already bound to it.
    if (newDir != WithoutTrailingSeparator(document.WorkFolder()) &&
        fs::is_directory(document.WorkFolder(), error)) {
      try {
        TOwnedFolders::DeleteTree(newDir);
      } catch (const std::exception&) {
        // The save's own error is the one to report.
      }
    }
    throw;
  }
}

void TPersistManager::MoveWorkFolder(album::TDocument& document, const fs::path& newDir,
                                     const std::string& newName) {
  const fs::path workFolder = WithoutTrailingSeparator(document.WorkFolder());
  // Leftovers in the target would mix with the copied files, so it must be gone before the copy
  // starts.
  TOwnedFolders::DeleteTree(newDir);
  if (fs::exists(newDir)) throw TMoveInSaveexception("Imposible borrar a " + newDir.string());
  if (!foundation::ShellCopyFolder(workFolder, newDir))
    throw EPersistError("error al mover \"" + workFolder.string() + "\" a \"" + newDir.string() +
                        "\"(" + std::strerror(errno) + ")");
  // The old folder goes after the copy has succeeded; until then a failure leaves the album where
  // it was.
  document.DeleteWorkFolder();
  // The copy brought the definition of the old name along. After a rename from "trip" to "summer",
  // "trip.def" is removed and "summer.def" stays.
  for (const fs::path& definition :
       packages::TNVB::FilesWithExt(newDir, packages::TNVB::GetDefExt()))
    if (definition.filename() != newName + packages::TNVB::GetDefExt()) fs::remove(definition);
  document.OpenWorkDir(newDir);
}

void TPersistManager::StorePackageUnlessTemporary(album::TDocument& document,
                                                  const fs::path& packageFile,
                                                  const TProjectStoreInfo& info) {
  // An album that still has a temporary name keeps its definition in the working folder, but no
  // package is written for it.
  if (document.HasTempDefName()) return;
  StoreProjectPackage(document.WorkFolder(), packageFile, info);
}

void TPersistManager::DeleteUnusedFiles(const std::vector<std::string>& usedFiles,
                                        const fs::path& folder) {
  std::unordered_set<std::string> used;
  // The list must hold names without extension, since they are compared with file stems. "IMG_1"
  // keeps both "img_1.jpg" and "img_1.png".
  for (const std::string& name : usedFiles) used.insert(platform::FoldNameCase(name));
  // Collected first and deleted afterwards, because removing entries during the walk leaves open
  // what the iterator still sees. A folder that cannot be opened gives no entries, and a file that
  // cannot be removed is passed over.
  std::vector<fs::path> unused;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (!entry.is_directory() &&
        !used.contains(platform::FoldNameCase(entry.path().stem().string())))
      unused.push_back(entry.path());
  for (const fs::path& file : unused) fs::remove(file, error);
}

}  // namespace persist
