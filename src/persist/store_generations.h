#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "packages/project_store_save.h"

namespace platform {
class TStream;
}

namespace persist {

// Tells a save that would leave the project store as it is, so that it need not copy the store
// to change nothing. A save puts the working folder into the store and moves the store's previous
// generation into its OLD_ folders; when its input is that of the store's last two saves, made
// here, and the store was not touched since, every generation it would write is already there.
//
//   const std::string input = TStoreGenerations::InputDigest(work, values, mainThumb);
//   const bool untouched = generations.Untouched(store);
//   if (untouched && generations.WouldChangeNothing(input)) return;
//   ...  // the save
//   generations.Saved(store, input, untouched);
class TStoreGenerations {
 public:
  // A digest of all a save takes from the working folder: the pictures' names (a picture the
  // store holds is never stored again), the thumbnails' and root files' bytes, the main
  // thumbnail's bytes and the configuration values. The stream's position is put back.
  static std::string InputDigest(const std::filesystem::path& workFolder,
                                 const packages::TProjectStoreValues& values,
                                 platform::TStream* mainThumb);

  // Whether the store is as the last save recorded here left it.
  bool Untouched(const std::filesystem::path& store) const;
  // Whether a save of that input into the untouched store would write only what it holds.
  bool WouldChangeNothing(const std::string& input) const;
  // After a save of that input put the store in place; wasUntouched: Untouched before it.
  void Saved(const std::filesystem::path& store, const std::string& input, bool wasUntouched);

 private:
  // What tells a file changed by anyone: a replaced file has another inode, a written one
  // another time of change.
  struct TStamp {
    dev_t Device;
    ino_t Inode;
    off_t Size;
    timespec Changed;
    bool operator==(const TStamp& other) const;
  };
  static std::optional<TStamp> StampOf(const std::filesystem::path& file);

  std::filesystem::path FStore;
  std::optional<TStamp> FStamp;
  std::string FLast;        // the input of the store's last save
  std::string FBeforeLast;  // that of the save before it; empty when unknown
};

}  // namespace persist
