/*
 * Saves the open album as a project package and exports it as a zipped web preview. A save settles
 * the target name, weighs the size of the existing package against the free disk space, then
 * gathers a thumbnail and the product choice and hands them to ApplicationFacade::SaveProject. The
 * preview runs in two stages: pictures go into a folder, as a flip book or one per page, and the
 * resulting file list is packed into the zip. Both work on FDocument and do nothing without one.
 */
#include <algorithm>
#include <cctype>

#include "album/document/document.h"
#include "editor/facade/application_facade_he.h"
#include "editor/facade/zip_errorexception2.h"
#include "foundation/images/image_files.h"
#include "foundation/settings/app_folders.h"
#include "foundation/util/folder_helpers.h"
#include "packages/project_package.h"
#include "packages/stored_zip_writer.h"
#include "packages/template_package.h"
#include "platform/memory_stream.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

constexpr int kMainThumbQuality = 80;
constexpr int kDoubleCoverKind = 0;

bool IsNetworkPath(const fs::path& target) {
  const std::string text = target.string();
  return !text.empty() && text.front() == '\\';
}

// Errors become an empty result, not an exception, and FreeSpaceAllows then lets the save go
// ahead.
std::optional<uint64_t> FileSizeOf(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  if (error) return std::nullopt;
  return size;
}

// The first page's thumbnail as a JPEG; false for an album without pages.
bool WriteMainThumb(album::TDocument& document, platform::TMemoryStream& stream) {
  album::TPage* first = document.GetPage(0);
  platform::TBitmap32* thumbnail = first ? first->GetThumbnail() : nullptr;
  if (!thumbnail) return false;
  foundation::SaveBitmap32ToStream(kMainThumbQuality, *thumbnail, stream, ".JPG");
  stream.SetPosition(0);
  return true;
}

std::vector<fs::path> PlainFilesOf(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  // Directory order is unspecified; sorting gives the zip a repeatable order, by text, so
  // BODY_10.jpg comes before BODY_2.jpg.
  std::ranges::sort(files);
  return files;
}

}  // namespace

// Appends to the name as typed: "trip.nvc" becomes "trip.nvc2" and "trip.NVC" becomes "trip.NVC2";
// other extensions stay.
fs::path ApplicationFacadeHE::ProjectStoreTarget(fs::path target) {
  std::string extension = target.extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return std::toupper(c); });
  if (extension == ".NVC") target += "2";
  return target;
}

bool ApplicationFacadeHE::FreeSpaceAllows(const fs::path& target,
                                          std::optional<uint64_t> packageSize,
                                          std::optional<uint64_t> freeBytes) {
  if (IsNetworkPath(target) || !packageSize || !freeBytes) return true;
  return *freeBytes >= *packageSize;
}

bool ApplicationFacadeHE::SaveProject(fs::path target, bool copyFirst) {
  if (!FDocument) return false;
  target = ProjectStoreTarget(target);
  // Without an open project there is no package whose size could stand for the new one, so such a
  // save skips the check.
  if (FProject && !target.empty() && !IsNetworkPath(target)) {
    const std::optional<uint64_t> packageSize = FileSizeOf(FProject->PackageFile);
    // The absolute path gives a bare file name such as "trip.nvc2" a parent folder to query.
    const std::optional<uint64_t> freeBytes =
        packageSize ? FreeSpaceQuery(fs::absolute(target).parent_path()) : std::nullopt;
    if (!FreeSpaceAllows(target, packageSize, freeBytes)) throw TZipErrorexception2(Text("IDS_83"));
    ShowProgressText(Text("IDS_85"));
  }
  platform::TMemoryStream thumb;
  persist::TProjectStoreInfo info;
  // info holds a pointer to the local stream, so thumb must live until the call below returns.
  info.MainThumb = WriteMainThumb(*FDocument, thumb) ? &thumb : nullptr;
  info.ExtendedCover = FProduct.ExtendedCover.value_or(-1);
  info.Collection = FProduct.Chosen.ProductCode;
  info.Product = FProduct.Chosen.ProductId;
  info.TemplateVersion = -1;
  if (FTemplate) info.TemplateFile = FTemplate->PackageFile;
  info.FolderText = FDocument->PhotoFolder();
  return ApplicationFacade::SaveProject(*FDocument, target, info, copyFirst);
}

void ApplicationFacadeHE::ExportWebPreview(const fs::path& zipFile, const fs::path& folder,
                                           const TFlipProgressEvent& progress) {
  if (!FDocument) return;
  std::vector<fs::path> files;
  const album::TPage* first = FDocument->GetPage(0);
  if (first && first->GetPageKind() == kDoubleCoverKind)
    WriteFlipBook(folder, progress, files);
  else
    WritePagePictures(folder, files);
  // The zip is opened once the list is complete, so a picture export that raises does so before
  // this point.
  packages::TStoredZipWriter zip(zipFile);
  for (const fs::path& file : files) zip.AddFile(file.filename().string(), file, false);
  zip.Close();
}

void ApplicationFacadeHE::WritePagePictures(const fs::path& folder, std::vector<fs::path>& files) {
  foundation::ForceDeleteFolder(folder);
  fs::create_directories(folder);
  for (int i = 0; i < FDocument->GetPageCount(); ++i) {
    platform::TBitmap32* thumbnail = FDocument->GetPage(i)->GetThumbnail();
    // The page index stays the name: if page 1 has no thumbnail, the files are 0.jpg and 2.jpg.
    if (!thumbnail) continue;
    const fs::path file = folder / (std::to_string(i) + ".jpg");
    foundation::SaveBitmap32ToFile(*thumbnail, file, ".JPG");
    files.push_back(file);
  }
}

void ApplicationFacadeHE::WriteFlipBook(const fs::path& folder, const TFlipProgressEvent& progress,
                                        std::vector<fs::path>& files) {
  // The export replaces the folder whole, so the viewer files can only be added afterwards, and
  // the listing comes last to include them and config.xml.
  ExportWebFlipBook(*FDocument, folder, progress);
  const fs::path viewer = foundation::TAppFolders::ExecutableDir() / ".." / "recursos" / "swf_web";
  for (const char* name : {"pagora.html", "pagora.swf"})
    fs::copy_file(viewer / name, folder / name, fs::copy_options::overwrite_existing);
  files = PlainFilesOf(folder);
}

}  // namespace editor
