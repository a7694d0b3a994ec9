// pbtool on a system where a library loaded on first use cannot be loaded: the program starts,
// and the operation that needs the library fails naming it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

struct TRun {
  int Status;
  std::string Errors;
};

// pbtool with the arguments; libraryPath, when given, is searched first for libraries.
TRun Pbtool(const fs::path& dir, const std::string& arguments, const fs::path& libraryPath = {}) {
  const fs::path errors = dir / "stderr";
  std::string command =
      "'" PB_PBTOOL_EXECUTABLE "' " + arguments + " >/dev/null 2>'" + errors.string() + "'";
  if (!libraryPath.empty()) command = "LD_LIBRARY_PATH='" + libraryPath.string() + "' " + command;
  const int status = std::system(command.c_str());
  return {status, ReadFileBytes(errors)};
}

bool FailedNormally(const TRun& run) {
  return WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 1;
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

// What stands in the way of a library: a file that is no library, or a library that is another.
struct TStandIn {
  const char* Name;
  bool IsLibrary;
};
constexpr TStandIn kStandIns[] = {{"no library", false}, {"another library", true}};

struct TMissing {
  const char* Soname;
  const char* What;           // as the error names it
  const char* FirstFunction;  // the first one resolved
};

// Puts the stand-in for the library in the folder; returns what the error says of it.
std::string PutStandIn(const TStandIn& standIn, const TMissing& library, const fs::path& folder) {
  fs::create_directories(folder);
  const std::string name = std::string("The ") + library.What + " " + library.Soname;
  if (!standIn.IsLibrary) {
    WriteFileBytes(folder / library.Soname, "no library");
    return name + " cannot be loaded: ";
  }
  fs::copy_file(LoadedFile("libz.so.1"), folder / library.Soname);
  return name + " has no function " + library.FirstFunction + ".";
}

TEST(PbtoolMissingLibrary, AnArchiveWithoutLibzipFailsNamingItAndChangesNothing) {
  for (const TStandIn& standIn : kStandIns) {
    SCOPED_TRACE(standIn.Name);
    const testsupport::TempDir dir;
    const fs::path folder = dir / "folder";
    const fs::path archives = dir / "archives";
    const fs::path fake = dir / "fake";
    fs::create_directories(folder);
    fs::create_directories(archives);
    fs::create_directories(fake);
    WriteFileBytes(folder / "a.txt", "first");
    const fs::path archive = archives / "a.zip";
    const std::string zip = "pkg zip --plain '" + folder.string() + "' '" + archive.string() + "'";
    const std::string list = "pkg list '" + archive.string() + "'";
    // A new archive is written by our own writer, without libzip.
    ASSERT_EQ(Pbtool(dir.path(), zip, fake).Status, 0);
    const std::string written = ReadFileBytes(archive);
    const std::string message =
        PutStandIn(standIn, {"libzip.so.4", "archive library", "zip_open"}, fake);
    WriteFileBytes(folder / "b.txt", "second");

    for (const std::string& arguments : {list, zip}) {
      SCOPED_TRACE(arguments);
      const TRun run = Pbtool(dir.path(), arguments, fake);
      EXPECT_TRUE(FailedNormally(run)) << run.Status;
      EXPECT_NE(run.Errors.find(message), std::string::npos) << run.Errors;
    }
    EXPECT_EQ(ReadFileBytes(archive), written);
    EXPECT_EQ(std::distance(fs::directory_iterator(archives), fs::directory_iterator()), 1)
        << "nothing left beside the archive";
    EXPECT_EQ(Pbtool(dir.path(), list).Status, 0) << "the archive still opens";
  }
}

TEST(PbtoolMissingLibrary, ATiffPictureWithoutLibtiffFailsNamingIt) {
  for (const TStandIn& standIn : kStandIns) {
    SCOPED_TRACE(standIn.Name);
    const testsupport::TempDir dir;
    const fs::path picture = dir / "ink.tif";
    WriteFileBytes(picture, testsupport::InkPatchTiff({{0, 0, 0, 0}, {0, 255, 0, 0}}, 2, 4, ""));
    const std::string decode =
        "image decode '" + picture.string() + "' '" + (dir / "out.png").string() + "'";
    ASSERT_EQ(Pbtool(dir.path(), decode).Status, 0);
    fs::remove(dir / "out.png");
    const std::string message =
        PutStandIn(standIn, {"libtiff.so.6", "TIFF library", "TIFFClientOpenExt"}, dir / "fake");
    const TRun run = Pbtool(dir.path(), decode, dir / "fake");
    EXPECT_TRUE(FailedNormally(run)) << run.Status;
    EXPECT_NE(run.Errors.find(message), std::string::npos) << run.Errors;
    EXPECT_FALSE(fs::exists(dir / "out.png"));
  }
}

}  // namespace
