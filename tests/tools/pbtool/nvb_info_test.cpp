// pbtool nvb info through the program itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int Info(const fs::path& file) {
  const std::string command =
      "'" PB_PBTOOL_EXECUTABLE "' nvb info '" + file.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file with no album header is no album: an error, not a page of default fields.
TEST(PbtoolNvbInfo, AFileWithoutAnAlbumHeaderIsAnError) {
  const testsupport::TempDir dir;
  const struct {
    const char* name;
    const char* bytes;
    int status;
  } cases[] = {{"empty.def", "", 1},
               {"passwd", "root:x:0:0:root:/root:/bin/bash\n", 1},
               {"other.def", "<album><page/></album>", 1},
               {"album.def", "<album><info><prod>P1</prod></info></album>", 0}};
  for (const auto& c : cases) {
    testsupport::WriteFileBytes(dir / c.name, c.bytes);
    EXPECT_EQ(Info(dir / c.name), c.status) << c.name;
  }
}

}  // namespace
