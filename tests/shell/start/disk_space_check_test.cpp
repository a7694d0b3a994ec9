/*
 * Checks the low disk space warning in two halves that meet in an optional byte count: FreeBytes
 * reads it from a folder, and Warning turns it into a text or nothing.
 */
#include "shell/start/disk_space_check.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace shell {
namespace {

TEST(DiskSpaceCheckTest, TheWarningShowsOnlyBelowOneGibibyte) {
  struct Case {
    const char* name;
    std::optional<uint64_t> freeBytes;
    bool warned;
  };
  const uint64_t gib = uint64_t{1} << 30;
  // The limit is strict: 1073741824 bytes give no warning, one byte less does. An unknown amount
  // stays silent, unlike a known 0.
  const Case cases[] = {
      {"exactly 1 GiB", gib, false},    {"1 KiB less", gib - 1024, true},
      {"one byte less", gib - 1, true}, {"plenty", gib * 40, false},
      {"nothing free", 0, true},        {"unknown", std::nullopt, false},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> warning = TDiskSpaceCheck::Warning(c.freeBytes);
    EXPECT_EQ(warning.has_value(), c.warned) << c.name;
    if (warning) {
      EXPECT_EQ(*warning,
                "El espacio libre de su disco duro es muy bajo.\r\n"
                "Es recomendable que libere espacio para evitar incidencias\r\n"
                "al grabar sus proyectos.")
          << c.name;
    }
  }
}

TEST(DiskSpaceCheckTest, TheFreeSpaceOfAFolderIsReadAndAMissingOneIsUnknown) {
  testsupport::TempDir folder;
  EXPECT_TRUE(TDiskSpaceCheck::FreeBytes(folder.path()));
  // Neither folder on this path exists, and that gives an empty result rather than an exception or
  // a 0, which would raise the warning.
  EXPECT_FALSE(TDiskSpaceCheck::FreeBytes(folder / "missing" / "deeper"));
}

}  // namespace
}  // namespace shell
