// TDocument: importing image files into the working folder, loading photos into frames, and
// the registry of which frames show which working image.
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/shapes/photo_frame.h"
#include "engine/raster/exif_orientation.h"
#include "engine/raster/jpeg_helpers.h"
#include "foundation/images/icc_profile.h"
#include "foundation/images/image_files.h"
#include "foundation/util/util.h"
#include "foundation/util/worker_pool.h"
#include "packages/project_photo_store.h"
#include "platform/file_ops.h"
#include "platform/file_stream.h"
#include "platform/guid.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/scratch_file.h"

namespace album {
namespace fs = std::filesystem;
namespace {

constexpr const char* kPlaceholderName = "VOIDIMA.PNG";
constexpr const char* kUndoPrefix = "UNDO_";
constexpr const char* kCopyError = "Error al copiar el fichero ";

std::string UpperCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string LowerCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// ".JPEG" names a ".JPG" picture and ".TIFF" a ".TIF" one.
std::string FamilyExtension(const std::string& file) {
  const std::string extension = UpperCase(FileExtOf(file));
  if (foundation::IsJpegExtension(extension)) return ".JPG";
  if (foundation::IsTiffExtension(extension)) return ".TIF";
  return extension;
}

// A JPEG photo needs re-encoding when it would not print as it shows: it carries a colour
// profile, holds CMYK, YCCK or grey pixels, or a camera stored it turned. An ordinary colour
// JPEG (YCbCr or RGB) is copied as it is.
bool JpegNeedsReencoding(const fs::path& source) {
  platform::TFileStream file(source, platform::TFileMode::fmOpenRead);
  if (file.Size() == 0) return false;
  std::vector<uint8_t> profile;
  if (foundation::ReadJpegIccProfile(file, profile)) return true;
  const engine::TJpegHeader header = engine::ReadJpegHeader(file);
  return header.ColorSpace.IsCMYK || header.IsYCCK || header.ColorSpace.IsGrey ||
         header.Orientation != engine::kUprightOrientation;
}

// A TIFF photo with a colour profile is re-encoded through it; other TIFFs, and other formats,
// are copied unless their extension is listed for conversion. Never raises.
bool TiffCarriesProfile(const fs::path& source) {
  try {
    platform::TFileStream file(source, platform::TFileMode::fmOpenRead);
    std::vector<uint8_t> profile;
    return file.Size() > 0 && foundation::ExtractIccProfile(file, ".TIF", profile);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool TDocument::NeedsJpegConversion(const std::string& file) const {
  const std::string extension = FamilyExtension(file);
  return std::ranges::any_of(FConvertExtensions,
                             [&](const std::string& e) { return FamilyExtension(e) == extension; });
}

std::string TDocument::NewUniqueImageName(const std::string& source) const {
  const std::string extension = FileExtOf(source);
  for (;;) {
    std::string name = platform::NewGuidString() + extension;
    if (!UsersOfImage(name)) return name;
  }
}

std::string TDocument::WorkNameFor(const std::string& source, bool unique) {
  if (const std::string* recorded = FImageRegistry.WorkNameRecorded(source)) return *recorded;
  std::string name = unique ? NewUniqueImageName(source) : FileNamePart(source);
  if (!unique && name.starts_with(kUndoPrefix)) name = FileNamePart(name.substr(5));
  FImageRegistry.Record(source, name);
  return name;
}

TDocument::TImportedImage TDocument::ImportImageFile(const std::string& source, bool convert,
                                                     bool unique) {
  TImportedImage result;
  try {
    if (const std::optional<TImportCopy> copy = PlanImport(source, convert, unique, result))
      WriteImport(*copy);
  } catch (const std::exception& e) {
    result.ErrorText = kCopyError + ("\"" + result.WorkingPath + "\": ") + e.what();
  }
  return result;
}

void TDocument::ImportAhead(const std::vector<std::string>& files, bool convert,
                            foundation::TWorkerPool& pool) {
  std::unordered_set<std::string> targets;
  for (const std::string& file : files) {
    std::optional<TImportCopy> copy;
    try {
      TImportedImage ignored;
      copy = PlanImport(file, convert, true, ignored);
    } catch (const std::exception&) {
      continue;
    }
    // A photo chosen twice is copied once.
    if (!copy || !targets.insert(copy->Target).second) continue;
    pool.Post([copy = std::move(*copy)](unsigned) {
      try {
        WriteImport(copy);
      } catch (const std::exception&) {
        // Its load makes the copy again and tells the failure.
      }
    });
  }
}

std::optional<TDocument::TImportCopy> TDocument::PlanImport(const std::string& source, bool convert,
                                                            bool unique, TImportedImage& result) {
  if (UpperCase(source).find(kPlaceholderName) != std::string::npos) convert = false;
  const std::string recorded = FileNamePart(WorkNameFor(source, unique));
  std::string name = ChangeFileExt(recorded, LowerCase(FileExtOf(recorded)));
  const std::string family = FamilyExtension(source);
  const bool tiffProfile = convert && family == ".TIF" && TiffCarriesProfile(source);
  // A converted JPEG is a ".jpg" whether it is copied or re-encoded.
  if (NeedsJpegConversion(source) || (convert && family == ".JPG") || tiffProfile)
    name = ChangeFileExt(name, ".jpg");
  if (!convert) name = ChangeFileExt(name, FileExtOf(source));
  const fs::path images = GetImaSrcDir();
  result.WorkingPath = (images / name).string();
  ReadSourceSize(source, result);
  // A photo a camera stored turned is re-encoded upright.
  if (convert && family == ".JPG" &&
      engine::OrientationSwapsSides(foundation::GetPictureOrientation(source)))
    std::swap(result.SourceWidth, result.SourceHeight);
  // An image is imported once, whatever the case of the copy's name on disk.
  if (platform::FindFileNoCase(images, name)) return std::nullopt;
  return TImportCopy{source, result.WorkingPath,
                     convert && (NeedsJpegConversion(source) || tiffProfile),
                     convert && family == ".JPG"};
}

// A copy, bytes or re-encoded, takes its name only when whole, but is not synced: the working
// folder is no durable copy of anything. A project keeps a photo from the save that stores it, and
// that save writes the bytes it reads under its own synced journal; before it, a power loss takes
// the unsaved album that shows the photo anyway, while its source stays where it was.
void TDocument::WriteImport(const TImportCopy& copy) {
  if (copy.Reencode || (copy.CheckJpeg && JpegNeedsReencoding(copy.Source)))
    foundation::TUtil::SaveAsJpeg95(copy.Source, copy.Target);
  else
    platform::CopyScratchFile(copy.Source, copy.Target);
}

// A picture whose header cannot be read has no size; its copy is still made, and loading it
// into a frame fails there.
void TDocument::ReadSourceSize(const std::string& source, TImportedImage& image) const {
  int width = 0, height = 0;
  try {
    GetPictureSize(source, width, height);
  } catch (const std::exception&) {
    width = height = 0;
  }
  image.SourceWidth = static_cast<float>(width);
  image.SourceHeight = static_cast<float>(height);
}

void TDocument::LoadPhotoIntoFrame(IPhotoFrame& frame, const std::string& file, bool keepOriginal,
                                   int rotation) {
  const TImportedImage image = ImportImageFile(file, !keepOriginal, true);
  float width = image.SourceWidth, height = image.SourceHeight;
  const int quarterTurns = rotation == 90 ? 1 : rotation == 180 ? 2 : rotation == 270 ? 3 : 0;
  if (quarterTurns % 2 == 1) std::swap(width, height);
  // The photo is rated against its frame as it loads: its size goes first.
  frame.SetSourceSize(width, height);
  try {
    if (!image.ErrorText.empty()) throw EAlbumError("copyfile:" + image.ErrorText);
    frame.SetSourceFileName(image.WorkingPath);
    frame.LoadPhotoFile(image.WorkingPath);
    // A bulk update decodes pictures at their first paint: the header's size stands in.
    const float decoded =
        FBulkUpdate ? image.SourceWidth : static_cast<float>(frame.PictureWidth());
    if (decoded <= 0) throw EAlbumError("dim=0");
  } catch (const std::exception&) {
    frame.ShowPlaceholder();
  }
  if (quarterTurns != 0) frame.RotateByType(quarterTurns);
  // The largest centred crop of the frame's shape; none without a size to take it from.
  const float w = frame.FrameWidth(), h = frame.FrameHeight();
  if (width <= 0 || height <= 0 || w <= 0 || h <= 0) return;
  float cropW = height / h * w, cropH = height;
  if (cropW > width) {
    cropW = width;
    cropH = h * width / w;
  }
  frame.SetCropOrigin((width - cropW) / 2 / width, (height - cropH) / 2 / height);
}

void TDocument::UnregisterImageUser(IPhotoFrame& frame, bool deleteFile) {
  const std::string lastUsed = FImageRegistry.UnregisterImageUser(frame);
  if (!lastUsed.empty() && deleteFile) DeleteUnusedImage(lastUsed);
}

const TImageRegistry::TFrameList* TDocument::UsersOfImage(const std::string& name) const {
  return FImageRegistry.UsersOf(ChangeFileExt(name, ".jpg"));
}

const TImageRegistry::TFrameList* TDocument::GetImageUsers(const std::string& source,
                                                           bool mustExist) const {
  if (mustExist) {
    const fs::path path(source);
    bool found = false;
    std::error_code error;
    const std::string pattern = path.filename().string();
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error))
      found = found || fnmatch(pattern.c_str(), entry.path().filename().c_str(), FNM_CASEFOLD) == 0;
    if (!found) throw EAlbumError("No se encontró el fichero " + source);
  }
  return UsersOfImage(WorkNameOf(source));
}

void TDocument::DeleteUnusedImage(const std::string& name) {
  const std::string file = FileNamePart(name);
  if (FImageRegistry.UsersOf(file)) return;
  const std::string source = SourceNameOf(file);
  if (!source.empty()) FImageRegistry.ForgetSource(source);
  if (const auto path = platform::FindFileNoCase(GetImaSrcDir(), file))
    platform::FileOps().Remove(*path);
}

bool TDocument::IsStorePlaceholder(const fs::path& file) const {
  std::error_code error;
  return FPhotoStore && fs::file_size(file, error) == 0 && !error;
}

std::vector<uint8_t> TDocument::ReadFromStore(const fs::path& file) const {
  return FPhotoStore->ReadFile(packages::TProjectPhotoStore::HighResPath(file));
}

std::unique_ptr<platform::TStream> TDocument::OpenPictureStream(const fs::path& file) const {
  std::error_code error;
  const bool missing = !fs::exists(file, error) || fs::file_size(file, error) == 0 || error;
  if (FPhotoStore && missing) return std::make_unique<platform::TMemoryStream>(ReadFromStore(file));
  return std::make_unique<platform::TFileStream>(file, platform::TFileMode::fmOpenRead);
}

void TDocument::GetPictureSize(const fs::path& file, int& width, int& height) const {
  if (!IsStorePlaceholder(file)) return foundation::GetImageFileSize(file, width, height);
  platform::TMemoryStream stream(ReadFromStore(file));
  foundation::GetImageStreamSize(stream, width, height);
}

std::unique_ptr<platform::TBitmap32> TDocument::LoadPictureThumbnail(const fs::path& file,
                                                                     int& width,
                                                                     int& height) const {
  if (!IsStorePlaceholder(file)) return foundation::LoadFileThumbnail32(file, width, height);
  return foundation::LoadStoreThumbnail32(
      *FPhotoStore, packages::TProjectPhotoStore::HighResPath(file), width, height);
}

std::unique_ptr<platform::TBitmap32> TDocument::LoadPictureReduced(
    const fs::path& file, int width, int height, foundation::TPictureSize& size) const {
  return foundation::LoadReducedBitmap32(*OpenPictureStream(file), width, height, size);
}

void TDocument::LoadPicture(const fs::path& file, platform::TBitmap32& bitmap,
                            bool colourManagement) const {
  if (!IsStorePlaceholder(file)) {
    foundation::LoadFileToBitmap32(file, bitmap, colourManagement);
    return;
  }
  platform::TMemoryStream stream(ReadFromStore(file));
  foundation::LoadStreamToBitmap32(&stream, bitmap, colourManagement);
}

}  // namespace album
