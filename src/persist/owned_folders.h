#pragma once

#include <filesystem>
#include <string>

namespace persist {

// The folders the persistence may delete whole: only real folders strictly inside the package
// temporary folder or the user templates folder (with its template caches), reached without a
// link, whose base name is a real name. Anything else is refused, so that a name from a file
// or a user can never lead a deletion into the user's own folders.
//
//   const auto folder = TOwnedFolders::MakeTempFolder("tpl");
//   ...
//   TOwnedFolders::DeleteTree(folder);
class TOwnedFolders {
 public:
  // Whether DeleteTree would delete the folder.
  static bool IsOwned(const std::filesystem::path& folder);
  // Deletes the tree; nothing for a missing folder. Raises EPersistError for a folder that is
  // not owned, and the folder helpers' error for one that stays.
  static void DeleteTree(const std::filesystem::path& folder);
  // A new, empty folder of a unique name in the package temporary folder's subfolder purpose.
  static std::filesystem::path MakeTempFolder(const std::string& purpose);
};

}  // namespace persist
