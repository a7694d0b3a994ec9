/*
 * Lists the image files of a folder in a chosen order. Collect walks the disk and fills in path,
 * file date and size, then Sort orders the result, reading photo dates when the order needs them.
 * An entry that cannot be read is passed over instead of ending the listing.
 */
#include "sources/explorer/fitxer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <system_error>

#include "foundation/images/picture_metadata.h"
#include "platform/name_case.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char is needed because toupper and tolower are undefined for negative
// values, which a plain char can hold in accented names.
std::string AsciiCase(std::string text, int (*convert)(int)) {
  for (char& c : text) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
  return text;
}

// The extension is compared whole, dot included: "a.jpg" is listed, "a.jpeg" is not.
bool IsListedImage(const fs::path& path) {
  static constexpr std::array<std::string_view, 3> kExtensions{".JPG", ".TIF", ".BMP"};
  const std::string extension = AsciiCase(path.extension().string(), std::toupper);
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// Appends to files and adds to total without resetting them, so the recursive calls gather into
// one list.
void Collect(const fs::path& folder, bool recursive, std::vector<Tfitxer>& files, uint64_t& total) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    // Separate from error, which ends the loop: a failure on one entry must not stop the walk.
    std::error_code entryError;
    if (entry.is_directory(entryError)) {
      if (recursive) Collect(entry.path(), recursive, files, total);
      continue;
    }
    if (!entry.is_regular_file(entryError) || !IsListedImage(entry.path())) continue;
    const uintmax_t size = entry.file_size(entryError);
    if (entryError) continue;
    Tfitxer file;
    file.Path = entry.path();
    file.FileDate = entry.last_write_time(entryError);
    file.Size = static_cast<uint32_t>(size);
    files.push_back(std::move(file));
    total += size;
  }
}

platform::TDateTime FileDate(const Tfitxer& file) {
  return foundation::FileDateToPictureDate(file.FileDate);
}

// A picture whose date cannot be read takes its file date, so it still gets a place in the order.
void TakePhotoDates(std::vector<Tfitxer>& files) {
  for (Tfitxer& file : files) {
    try {
      file.PhotoDate = foundation::GetPictureDate(file.Path);
    } catch (const std::exception&) {
      file.PhotoDate = FileDate(file);
    }
    file.PhotoDateSet = true;
  }
}

// An order outside TFitxerOrder leaves the files as the walk found them.
void Sort(int order, std::vector<Tfitxer>& files) {
  // Files of the same key (photos of one second, of one size) follow their names as a file
  // browser shows them, not the folder's order on disk.
  auto by = [&files](auto key) {
    std::sort(files.begin(), files.end(), [&key](const Tfitxer& a, const Tfitxer& b) {
      const auto x = key(a), y = key(b);
      // When neither key is less, the keys are equal and the names decide.
      if (x < y || y < x) return x < y;
      return platform::CompareNamesNaturally(a.Path.filename().string(),
                                             b.Path.filename().string()) < 0;
    });
  };
  switch (order) {
    case foFileDate:
      by([](const Tfitxer& f) { return FileDate(f); });
      break;
    case foSize:
      by([](const Tfitxer& f) { return f.Size; });
      break;
    case foPath:
      by([](const Tfitxer& f) { return AsciiCase(f.Path.string(), std::tolower); });
      break;
    case foPhotoDate:
      // Must come before the sort, which reads PhotoDate. The other orders skip this pass over the
      // files, leaving PhotoDate at its default and PhotoDateSet false.
      TakePhotoDates(files);
      by([](const Tfitxer& f) { return f.PhotoDate; });
      break;
    default:
      break;
  }
}

}  // namespace

std::vector<Tfitxer> ListFolderImages(int order, const fs::path& folder, bool recursive,
                                      uint64_t* totalBytes) {
  std::vector<Tfitxer> files;
  uint64_t total = 0;
  std::error_code error;
  if (fs::is_directory(folder, error)) Collect(folder, recursive, files, total);
  Sort(order, files);
  if (totalBytes) *totalBytes = total;
  return files;
}

std::vector<std::string> ListFolderImagePaths(int order, const fs::path& folder, bool recursive) {
  std::vector<std::string> paths;
  for (const Tfitxer& file : ListFolderImages(order, folder, recursive))
    paths.push_back(file.Path.string());
  return paths;
}

// Rounds down: 1572864 bytes give 1, and anything under 1048576 gives 0.
int64_t TotalMegabytes(uint64_t bytes) { return static_cast<int64_t>(bytes / 1024 / 1024); }

}  // namespace sources
