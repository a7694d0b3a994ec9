/*
 * Orders a list of thumbnail viewers by name, photo date, file size or the number in the file
 * name. SortViewers picks the key for the kind, and SortByKey computes it for each viewer, sorts
 * and puts the viewers back into the same list. Date and size keys may read the disk.
 */
#include "sources/browser/thumbnail_sort.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "foundation/images/picture_metadata.h"
#include "sources/thumbs/caption_text.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

// Each key is computed once, not at every comparison, since it may cost a file access. The stable
// sort leaves viewers with equal keys in their previous order.
template <class Key>
void SortByKey(TViewerList& viewers, Key key) {
  using TValue = decltype(key(*viewers.front()));
  std::vector<std::pair<TValue, std::unique_ptr<TThumbnailViewer>>> keyed;
  keyed.reserve(viewers.size());
  for (auto& viewer : viewers) {
    TValue value = key(*viewer);
    keyed.emplace_back(std::move(value), std::move(viewer));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) viewers[i] = std::move(keyed[i].second);
}

// A file whose size cannot be read counts as 0 and so sorts to the front.
int64_t FileSize(const std::string& fileName) {
  std::error_code error;
  const uintmax_t size = fs::file_size(fileName, error);
  return error ? 0 : static_cast<int64_t>(size);
}

platform::TDateTime DirectoryEntryDate(const std::string& fileName) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(fileName, error);
  return error ? 0 : foundation::FileDateToPictureDate(time);
}

}  // namespace

// A date already set on the viewer is returned without touching the file. Otherwise the picture's
// date is tried, then the file's last write time, then 0, and the result is stored on the viewer.
platform::TDateTime ViewerPhotoDate(TThumbnailViewer& viewer) {
  if (viewer.PhotoDateSet()) return viewer.PhotoDate();
  platform::TDateTime date = 0;
  try {
    date = foundation::GetPictureDate(viewer.FileName());
  } catch (const std::exception&) {
    date = DirectoryEntryDate(viewer.FileName());
  }
  viewer.SetPhotoDate(date);
  return date;
}

int64_t FileNumber(const std::string& fileName) {
  const std::string stem = fs::path(fileName).stem().string();
  int64_t number = 0;
  const char* first = stem.data();
  const char* last = first + stem.size();
  // std::from_chars accepts a minus but no plus, so the plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, number);
  // The whole stem must be a number that fits: "012.jpg" gives 12, while "12a.jpg", "+.jpg" and an
  // overflowing number give 0.
  return error == std::errc() && end == last && first != last ? number : 0;
}

void SortViewers(TViewerList& viewers, int kind) {
  if (viewers.empty()) return;
  switch (static_cast<TSortKind>(kind)) {
    case TSortKind::skName:
      SortByKey(viewers, [](TThumbnailViewer& v) { return UpperAscii(v.FileName()); });
      break;
    case TSortKind::skDate:
      SortByKey(viewers, [](TThumbnailViewer& v) { return ViewerPhotoDate(v); });
      break;
    case TSortKind::skSize:
      SortByKey(viewers, [](TThumbnailViewer& v) { return FileSize(v.FileName()); });
      break;
    case TSortKind::skNumber:
      SortByKey(viewers, [](TThumbnailViewer& v) { return FileNumber(v.FileName()); });
      break;
    // A kind without a case leaves the order as it is.
    default:
      break;
  }
}

}  // namespace sources
