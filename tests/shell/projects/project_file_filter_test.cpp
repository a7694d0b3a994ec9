/*
 * Checks which files a projects folder offers, judged by extension, and how the expert setting
 * widens the choice. Lists judges a bare name, ListFolder applies the same choice to a folder on
 * disk, and ForInstallation takes the setting from a file named "expert" in the executable's
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "project_files_fixture.h"
#include "shell/projects/project_file_filter.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

TEST(ProjectFileFilterTest, KindsListedWithAndWithoutExpert) {
  struct Case {
    const char* name;
    bool listed;
    bool listedForExpert;
  };
  // Case is ignored, nvb without a digit is refused even for the expert, and "nvc2" alone is a
  // name without an extension.
  const Case cases[] = {
      {"viaje.nvc", true, true},   {"viaje.NVC2", true, true},  {"viaje.nvb2", false, true},
      {"viaje.NVB3", false, true}, {"viaje.nvb", false, false}, {"viaje.jpg", false, false},
      {"nvc2", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TProjectFileFilter(false).Lists(c.name), c.listed) << c.name;
    EXPECT_EQ(TProjectFileFilter(true).Lists(c.name), c.listedForExpert) << c.name;
  }
}

// Sorted because directory iteration has no defined order.
std::vector<std::string> Names(const std::vector<fs::path>& files) {
  std::vector<std::string> names;
  for (const fs::path& file : files) names.push_back(file.filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProjectFileFilterTest, TheExpertFileBesideTheExecutableListsTheAlbumPackages) {
  ProjectFiles files;
  for (const char* name : {"a.nvc", "b.nvc2", "c.nvb2", "d.nvb3", "e.txt"})
    files.FileInFolder(name);
  // A folder with a project's extension must stay out of both lists.
  fs::create_directories(files.Folder() / "carpeta.nvc2");
  EXPECT_EQ(Names(TProjectFileFilter::ForInstallation(files.Bin()).ListFolder(files.Folder())),
            (std::vector<std::string>{"a.nvc", "b.nvc2"}));
  // The file's presence is enough, as it is empty. The filter is then made anew to pick it up.
  ProjectFiles::File(files.Bin() / "expert", "");
  EXPECT_EQ(Names(TProjectFileFilter::ForInstallation(files.Bin()).ListFolder(files.Folder())),
            (std::vector<std::string>{"a.nvc", "b.nvc2", "c.nvb2", "d.nvb3"}));
  // A path to a file instead of a folder gives an empty list.
  EXPECT_TRUE(TProjectFileFilter(true).ListFolder(files.Folder() / "a.nvc").empty());
}

}  // namespace
}  // namespace shell
