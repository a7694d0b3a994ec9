// TDocument: the working folder, the definition name, "Session.ini" and "FONTS.DAT".
#include <ctime>
#include <string>
#include <system_error>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/clipart_shape.h"
#include "foundation/util/folder_helpers.h"
#include "platform/file_stream.h"
#include "platform/ini_file.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/safe_file.h"

namespace album {
namespace fs = std::filesystem;
namespace {

// Written by MakeTempDefName and searched for by HasTempDefName, so the two must share this one
// constant.
constexpr const char* kTempDefMark = "~tmp~";
constexpr const char* kSessionIni = "Session.ini";
constexpr const char* kFilesSection = "FILES";
constexpr const char* kFontsFile = "FONTS.DAT";

// The package temporary folder, or a real folder inside it (never reached through a link);
// with allowRoot the temporary folder itself counts too.
bool IsInPackageTempDir(const fs::path& folder, bool allowRoot) {
  std::error_code error;
  // symlink_status does not follow links, so a link to a folder is not taken for a folder. A path
  // that does not exist fails here as well.
  if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, error))) return false;
  const fs::path root = fs::weakly_canonical(packages::TPackage::GetTempDir(), error);
  // Both paths are made canonical before they are compared; otherwise a ".." or a link higher up
  // could make an outside folder look like an inside one.
  const fs::path canonical = fs::weakly_canonical(folder, error);
  if (error || root.empty()) return false;
  if (canonical == root) return allowRoot;
  // Compares whole path components, not characters. With the root /tmp/a, the folder /tmp/a/b
  // gives "b" and counts as inside, while /tmp/ab gives "../ab" and is refused.
  const fs::path inside = canonical.lexically_relative(root);
  return !inside.empty() && *inside.begin() != "..";
}

// The entry of the folder with that name in any case; the canonical name when there is none.
fs::path InFolderNoCase(const fs::path& folder, const std::string& name) {
  // Keeps a file that exists in other letter case in use, where a second one would otherwise
  // appear beside it on a case-sensitive file system.
  return platform::FindFileNoCase(folder, name).value_or(folder / name);
}

}  // namespace

// The temporary root itself is refused, so a work folder set to it is not deleted here. False can
// mean this refusal or the result of the deletion.
bool TDocument::DeleteWorkFolder() {
  if (!IsInPackageTempDir(WorkFolder(), false)) return false;
  return foundation::ForceDeleteFolder(WorkFolder());
}

void TDocument::DeletePackageTempDir() {
  const fs::path folder = packages::TPackage::GetTempDir();
  std::error_code error;
  // A folder that is not there counts as done. A link in its place does exist for this test, even
  // a dangling one, and so ends in the exception below.
  if (!fs::exists(fs::symlink_status(folder, error))) return;
  if (!IsInPackageTempDir(folder, true))
    throw EAlbumError("error al borrar \"" + folder.string() + "\"(not a folder)");
  try {
    foundation::ForceDeleteFolder(folder);
  } catch (const std::exception& e) {
    throw EAlbumError("error al borrar \"" + folder.string() + "\"(" + e.what() + ")");
  }
}

void TDocument::OpenWorkDir(const fs::path& folder) {
  // The folder is switched first, because RebaseImagePaths then takes the new location from
  // GetImaSrcDir.
  FWorkPackage.SetWorkFolder(folder, false);
  RebaseImagePaths();
}

void TDocument::RebaseImagePaths() {
  const fs::path images = GetImaSrcDir();
  for (int i = GetPageCount() - 1; i >= 0; --i) {
    TPage& page = *GetPage(i);
    for (int j = page.GetShapeCount() - 1; j >= 0; --j) {
      auto* frame = dynamic_cast<TBitmapShape*>(page.GetShapes(j));
      if (!frame || frame->FileName().empty()) continue;
      // An empty frame keeps its old name, but an empty TClipartShape is rebased all the same.
      if (frame->GetEmpty() && !dynamic_cast<TClipartShape*>(frame)) continue;
      // Only the last part of the name survives: "/old/x.jpg" becomes "x.jpg" in the current image
      // folder. This changes the stored path and moves no file.
      frame->RebaseFileName((images / FileNamePart(frame->FileName())).string());
    }
  }
}

fs::path TDocument::DefaultWorkRoot() { return packages::TNVB::GetWorkDir(); }

// The extension is joined as plain text with no dot added here.
fs::path TDocument::GetDefFileName() const {
  return WorkFolder() / (FDefName + packages::TNVB::GetDefExt());
}

// Built from local time down to the second, so two calls within the same second give the same
// name. The formatted time takes 19 characters and fits the buffer with its terminator.
std::string TDocument::MakeTempDefName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d_%m_%Y_%H_%M_%S", &local);
  return kTempDefMark + std::string(text);
}

// Looks for the mark at any position, because after loading or saving FDefName is a whole path and
// the mark no longer stands at its start.
bool TDocument::HasTempDefName() const { return FDefName.find(kTempDefMark) != std::string::npos; }

fs::path TDocument::ExtractImagesFromPackage(bool withDefinition, bool folderOnly, bool direct,
                                             const packages::TPackage::TProgressEvent& progress) {
  // The handler is stored in the package before the work starts, so that the extraction can report
  // to it. `folder` is filled in by the call below.
  FWorkPackage.OnProgress = progress;
  fs::path folder;
  FWorkPackage.OpenResourcesImaSrc(GetPackageFileName(), withDefinition, folderOnly, direct,
                                   folder);
  return folder;
}

fs::path TDocument::SaveSessionIni() {
  const fs::path name = InFolderNoCase(WorkFolder(), kSessionIni);
  // Source paths are file names of a case-sensitive file system: keys match exactly.
  platform::TIniFile ini(name, platform::TIniFile::TUpdateMode::Buffered,
                         platform::TIniFile::TNameMatch::Exact);
  const auto& entries = FImageRegistry.Entries();
  // Written from last to first, and LoadSessionIni also reads from last to first, so the two
  // reversals cancel out: entries a, b, c go into a new file as c, b, a and are recorded again as
  // a, b, c.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    ini.WriteString(kFilesSection, it->first, it->second);
  // The file is opened in buffered mode, so the entries reach the disk with this call.
  ini.UpdateFile();
  return name;
}

void TDocument::LoadSessionIni() {
  const auto name = platform::FindFileNoCase(WorkFolder(), kSessionIni);
  // A missing file is a normal case and leaves the registry as it is. Entries that are read get
  // added to those already recorded, since nothing is cleared here.
  if (!name) return;
  const platform::TIniFile ini(*name, platform::TIniFile::TUpdateMode::Buffered,
                               platform::TIniFile::TNameMatch::Exact);
  const auto values = ini.ReadSectionValues(kFilesSection);
  for (auto it = values.rbegin(); it != values.rend(); ++it)
    FImageRegistry.Record(it->first, it->second);
}

// Returns an empty path when font embedding is off, so callers must be ready for that. The fonts
// are first gathered in memory, and an error while doing so comes before the file is touched.
fs::path TDocument::SaveFontsFile() {
  if (!FontEmbedding()) return {};
  const fs::path name = InFolderNoCase(WorkFolder(), kFontsFile);
  platform::TMemoryStream fonts;
  FontManager()->SaveToStream(fonts);
  // Written beside and renamed over the old file, which stays whole when writing fails.
  platform::SafeSaveFile(
      name, std::string_view(reinterpret_cast<const char*>(fonts.Memory()), fonts.Bytes().size()));
  return name;
}

// Does nothing when embedding is off or the file is absent; neither counts as an error.
void TDocument::LoadFontsFile() {
  if (!FontEmbedding()) return;
  const auto name = platform::FindFileNoCase(WorkFolder(), kFontsFile);
  if (!name) return;
  platform::TFileStream file(*name, platform::TFileMode::fmOpenRead);
  FontManager()->LoadFromStream(file);
}

}  // namespace album
