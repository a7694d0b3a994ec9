#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace album {

class IPhotoFrame;

// Which source file became which working image, in the order the images were imported, and
// which photo frames show each working image. Sources are looked up exactly (they are the
// paths as passed at import); the name scans run from the last entry to the first and take the
// first match, so the latest import of a name wins. Frames are held, never owned.
class TImageRegistry {
 public:
  using TEntry = std::pair<std::string, std::string>;  // source, working name
  using TFrameList = std::vector<IPhotoFrame*>;

  // The working name recorded for the source; nullptr when it has none.
  const std::string* WorkNameRecorded(const std::string& source) const;
  // Records the pair unless the source has one already (the first one counts).
  void Record(const std::string& source, const std::string& workName);
  // The pair is kept aside until the working name is recorded again or recalled.
  void ForgetSource(const std::string& source);
  // Records again the forgotten pair of that working name (its file name counts), if any: an
  // undo brings the working image back for its source.
  void RecallSource(const std::string& workName);
  const std::vector<TEntry>& Entries() const { return FEntries; }

  // The source whose working name equals the file name of workName, extensions left out and
  // without regard to case (workName may come from the disk).
  std::string SourceNameOf(const std::string& workName) const;
  // The working name of the source (extensions left out) with the extension ".jpg"; the bare
  // ".jpg" for an unknown source.
  std::string WorkNameOf(const std::string& source) const;
  // True when the file kept the file name of its recorded source (without regard to case).
  bool IsWorkingFileName(const std::string& file) const;

  // The frame under the file name of its photo, once; a frame without a file is left out.
  void RegisterImageUser(IPhotoFrame& frame);
  // Takes the frame out; the name whose last user went, else empty.
  std::string UnregisterImageUser(IPhotoFrame& frame);
  // The frames that show the image of that file name (exactly), or nullptr.
  const TFrameList* UsersOf(const std::string& name) const;

 private:
  void Reindex();
  void IndexWorkName(size_t entry);

  std::vector<TEntry> FEntries;
  std::unordered_map<std::string, size_t> FIndex;  // source -> entry
  // The working name without extension, case folded -> its latest entry.
  std::unordered_map<std::string, size_t> FWorkIndex;
  std::unordered_map<std::string, TFrameList> FUsers;
  // The pairs forgotten, by working name as FWorkIndex has it.
  std::unordered_map<std::string, TEntry> FForgotten;
};

}  // namespace album
