/*
 * Finds and decodes the pictures used by masks and frames. A stored name is first turned into a
 * path confined to the working folder or the installation's folders, matching the file name
 * without regard to case. Both readers then open their stream through one helper, which checks the
 * size in the header before a decoder runs, so a new reader should go through it too.
 */
#include "album/effects/mask_picture_files.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/document/work_folder_path.h"
#include "engine/raster/jng_image.h"
#include "engine/raster/mng_image.h"
#include "engine/raster/png_helpers.h"
#include "packages/template_package.h"
#include "platform/file_stream.h"
#include "platform/name_case.h"

namespace album {

namespace {

std::string UpperExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// Most significant byte first: 00 00 03 20 reads as 800. The bytes are widened before shifting so
// that a high first byte can't overflow a signed int.
uint32_t BigEndian(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// PNG, JNG and MNG all start with a signature and a header chunk whose first fields are the
// width and the height.
void CheckPictureSize(platform::TStream& stream, const std::filesystem::path& file) {
  // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
  // byte 16 and the height at 20, ending at 24.
  std::array<uint8_t, 24> head{};
  const size_t read = stream.Read(head.data(), head.size());
  // Rewinds so that the decoder sees the signature again; this comes before the early return so
  // that a short file is rewound too.
  stream.Seek(0, platform::TSeekOrigin::soBeginning);
  if (read < head.size()) return;  // the reader reports the damage
  const uint32_t width = BigEndian(&head[16]), height = BigEndian(&head[20]);
  // A side of exactly 16384 passes and 16385 raises. The values are unsigned, so a side with its
  // top bit set counts as huge, not negative.
  if (width > kMaxMaskSide || height > kMaxMaskSide)
    throw EAlbumError("Picture too large: " + file.filename().string() + " " +
                      std::to_string(width) + "x" + std::to_string(height));
}

std::unique_ptr<platform::TStream> Open(const TDocument* album, const std::filesystem::path& file) {
  std::unique_ptr<platform::TStream> stream =
      album ? album->OpenPictureStream(file)
            : std::make_unique<platform::TFileStream>(file, platform::TFileMode::fmOpenRead);
  CheckPictureSize(*stream, file);
  return stream;
}

}  // namespace

std::filesystem::path PictureInFolder(const std::filesystem::path& folder,
                                      std::string_view storedName) {
  const std::string name = FileNamePart(storedName);
  const std::optional<std::filesystem::path> found = platform::FindFileNoCase(folder, name);
  // Without a match the joined path is still returned, so a result is no proof that the file
  // exists.
  return found ? *found : folder / name;
}

std::filesystem::path MaskPicturePath(const std::filesystem::path& workFolder,
                                      std::string_view name) {
  // The working folder is tried first, then the installation's folders in the order listed, and
  // those only for absolute names.
  if (const std::optional<std::filesystem::path> inside = PathInWorkFolder(workFolder, name))
    return PictureInFolder(inside->parent_path(), name);
  if (std::filesystem::path(std::string(name)).is_absolute())
    for (const std::filesystem::path& folder :
         {packages::TNVT::GetMasksDir(), packages::TNVT::GetMasks2Dir(),
          packages::TNVT::GetFramesDir()})
      if (const std::optional<std::filesystem::path> inside = PathInWorkFolder(folder, name))
        return PictureInFolder(inside->parent_path(), name);
  // Drops the directories of whatever matched no folder: "/other/x.png" becomes x.png in the
  // working folder.
  return PictureInFolder(workFolder, name);
}

bool HasPngExtension(const std::filesystem::path& file) { return UpperExtension(file) == ".PNG"; }
bool HasMngExtension(const std::filesystem::path& file) { return UpperExtension(file) == ".MNG"; }

void ReadMaskPicture(const TDocument* album, const std::filesystem::path& file,
                     platform::TBitmap32& picture) {
  const std::unique_ptr<platform::TStream> stream = Open(album, file);
  if (HasPngExtension(file))
    engine::LoadPngStreamToBitmap32(picture, *stream, false);
  else
    engine::ReadJngStream(*stream, picture);
}

void ReadMngLayers(const TDocument* album, const std::filesystem::path& file,
                   platform::TBitmap32& first, platform::TBitmap32& second) {
  // The temporary stream lives until the end of this full expression, so it stays open for the
  // whole read.
  engine::ReadMngStream(*Open(album, file), first, second);
}

}  // namespace album
