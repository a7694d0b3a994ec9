/*
 * Keeps the import list in FEntries and finds entries through two indexes of positions in it: by
 * exact source and by folded working name. Both indexes must change together with the list, which
 * Record does for an added entry and Reindex for the whole list. Apart from that, FUsers maps a
 * photo's file name to the frames that show it, and a name stays there only while it has users.
 */
#include "album/document/image_registry.h"

#include <algorithm>

#include "album/document/file_name_part.h"
#include "album/shapes/photo_frame.h"
#include "platform/name_case.h"

namespace album {
namespace {

// Without extension; a path naming no file compares as itself.
std::string Stem(const std::string& path) { return ChangeFileExt(path, ""); }

std::string NameStem(const std::string& path) {
  return NamesAFile(path) ? Stem(FileNamePart(path)) : path;
}

}  // namespace

// The pointer leads into FEntries, so it must not be kept across a call that adds or removes
// entries.
const std::string* TImageRegistry::WorkNameRecorded(const std::string& source) const {
  const auto it = FIndex.find(source);
  return it == FIndex.end() ? nullptr : &FEntries[it->second].second;
}

void TImageRegistry::Record(const std::string& source, const std::string& workName) {
  if (FIndex.contains(source)) return;
  // The size before the append is the position of the new entry.
  FIndex.emplace(source, FEntries.size());
  FEntries.emplace_back(source, workName);
  IndexWorkName(FEntries.size() - 1);
}

// A later entry of the same name replaces the earlier one: the latest import wins.
void TImageRegistry::IndexWorkName(size_t entry) {
  FWorkIndex[platform::FoldNameCase(Stem(FEntries[entry].second))] = entry;
}

void TImageRegistry::ForgetSource(const std::string& source) {
  const auto it = FIndex.find(source);
  if (it == FIndex.end()) return;
  FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(it->second));
  Reindex();
}

// Removing an entry shifts the positions of those after it, so both indexes are rebuilt. Going
// upwards keeps the rule that the latest entry of a working name wins.
void TImageRegistry::Reindex() {
  FIndex.clear();
  FWorkIndex.clear();
  for (size_t i = 0; i < FEntries.size(); ++i) {
    FIndex.emplace(FEntries[i].first, i);
    IndexWorkName(i);
  }
}

std::string TImageRegistry::SourceNameOf(const std::string& workName) const {
  const auto it = FWorkIndex.find(platform::FoldNameCase(NameStem(workName)));
  return it == FWorkIndex.end() ? std::string() : FEntries[it->second].first;
}

// Folder and case count here, unlike in SourceNameOf: "C:\a\x.png" finds a source "C:\a\x.tif" but
// not "C:\b\x.png".
std::string TImageRegistry::WorkNameOf(const std::string& source) const {
  const std::string wanted = Stem(source);
  for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it)
    if (Stem(it->first) == wanted) return ChangeFileExt(it->second, ".jpg");
  return ".jpg";
}

// Extensions count in this last comparison. A file "MAR.JPG" recorded as "mar.jpg" gives true for
// the source "Mar.jpg" and false for "Mar.png".
bool TImageRegistry::IsWorkingFileName(const std::string& file) const {
  const std::string source = SourceNameOf(file);
  if (source.empty()) return false;
  try {
    return platform::SameNameNoCase(FileNamePart(file), FileNamePart(source));
  } catch (const std::runtime_error&) {
    return false;
  }
}

void TImageRegistry::RegisterImageUser(IPhotoFrame& frame) {
  if (frame.PhotoFileName().empty()) return;
  TFrameList& users = FUsers[FileNamePart(frame.PhotoFileName())];
  if (std::ranges::find(users, &frame) == users.end()) users.push_back(&frame);
}

// The list is found by the frame's present photo name, so call this before the frame gets another
// file. The name is returned only when the last user has gone.
std::string TImageRegistry::UnregisterImageUser(IPhotoFrame& frame) {
  if (frame.PhotoFileName().empty() || frame.PhotoEmpty()) return {};
  const std::string name = FileNamePart(frame.PhotoFileName());
  const auto it = FUsers.find(name);
  if (it == FUsers.end()) return {};
  std::erase(it->second, &frame);
  if (!it->second.empty()) return {};
  FUsers.erase(it);
  return name;
}

const TImageRegistry::TFrameList* TImageRegistry::UsersOf(const std::string& name) const {
  const auto it = FUsers.find(name);
  return it == FUsers.end() ? nullptr : &it->second;
}

}  // namespace album
