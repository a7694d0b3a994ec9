// pbtool pkg on a system whose libzip cannot be loaded: libzip is loaded with the first archive,
// so the program starts, and the archive's failure names the library.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

struct TRun {
  int Status;
  std::string Errors;
};

// pbtool pkg with the arguments; libraryPath, when given, is searched first for libraries.
TRun Pkg(const fs::path& dir, const std::string& arguments, const fs::path& libraryPath = {}) {
  const fs::path errors = dir / "stderr";
  std::string command =
      "'" PB_PBTOOL_EXECUTABLE "' pkg " + arguments + " >/dev/null 2>'" + errors.string() + "'";
  if (!libraryPath.empty()) command = "LD_LIBRARY_PATH='" + libraryPath.string() + "' " + command;
  const int status = std::system(command.c_str());
  return {status, ReadFileBytes(errors)};
}

// Where the process loaded the library from.
fs::path LoadedFile(const char* soname) {
  void* const handle = dlopen(soname, RTLD_LAZY);
  link_map* map = nullptr;
  EXPECT_EQ(dlinfo(handle, RTLD_DI_LINKMAP, &map), 0);
  const fs::path file = map->l_name;
  dlclose(handle);
  return file;
}

// What stands in the way: a file that is no library, and a library that is not libzip.
TEST(PbtoolPkgZipLibrary, AnArchiveWithoutLibzipFailsNamingItAndChangesNothing) {
  const struct {
    const char* name;
    bool isLibrary;
    const char* message;
  } stands[] = {
      {"no library", false, "The archive library libzip.so.4 cannot be loaded: "},
      {"another library", true, "The archive library libzip.so.4 has no function zip_open."},
  };
  for (const auto& stand : stands) {
    SCOPED_TRACE(stand.name);
    const testsupport::TempDir dir;
    const fs::path folder = dir / "folder";
    const fs::path archives = dir / "archives";
    const fs::path fake = dir / "fake";
    fs::create_directories(folder);
    fs::create_directories(archives);
    fs::create_directories(fake);
    WriteFileBytes(folder / "a.txt", "first");
    const fs::path archive = archives / "a.zip";
    // A new archive is written by our own writer, without libzip.
    ASSERT_EQ(
        Pkg(dir.path(), "zip --plain '" + folder.string() + "' '" + archive.string() + "'", fake)
            .Status,
        0);
    const std::string written = ReadFileBytes(archive);
    if (stand.isLibrary)
      fs::copy_file(LoadedFile("libz.so.1"), fake / "libzip.so.4");
    else
      WriteFileBytes(fake / "libzip.so.4", "no library");
    WriteFileBytes(folder / "b.txt", "second");

    for (const std::string& arguments :
         {"list '" + archive.string() + "'",
          "zip --plain '" + folder.string() + "' '" + archive.string() + "'"}) {
      SCOPED_TRACE(arguments);
      const TRun run = Pkg(dir.path(), arguments, fake);
      EXPECT_TRUE(WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 1) << run.Status;
      EXPECT_NE(run.Errors.find(stand.message), std::string::npos) << run.Errors;
    }
    EXPECT_EQ(ReadFileBytes(archive), written);
    EXPECT_EQ(std::distance(fs::directory_iterator(archives), fs::directory_iterator()), 1)
        << "nothing left beside the archive";
    EXPECT_EQ(Pkg(dir.path(), "list '" + archive.string() + "'").Status, 0)
        << "the archive still opens";
  }
}

}  // namespace
