/*
 * Checks TCEVersionInfo, which takes its fields from a version block, either found through a
 * program's path or passed in directly. The first tests use real programs, this one and the system
 * shell; the others pass small blocks to LoadBlock to pin down how the file version is split and
 * what a second load keeps.
 */
#include "foundation/settings/version_info.h"

#include <gtest/gtest.h>

#include "foundation/settings/settings.h"
#include "platform/build_info.h"

namespace foundation {
namespace {

constexpr const char* kNA = TCEVersionInfo::kNotAvailable;

TEST(VersionInfo, RunningProgramHasTheCompiledInBlock) {
  TCEVersionInfo info;
  // On Linux this path leads to the running program, so the block found must match the constants
  // compiled into it.
  info.GetInfo("/proc/self/exe");
  EXPECT_EQ(info.ProductName(), platform::kProgramName);
  EXPECT_EQ(info.ProductVersion(), platform::kProgramVersion);
  // The file version is the program version with a fourth part, 0, which is then also the build
  // number.
  EXPECT_EQ(info.FileVersion(), std::string(platform::kProgramVersion) + ".0");
  EXPECT_EQ(info.MajorVersion() + "." + info.MinorVersion() + "." + info.Release(),
            platform::kProgramVersion);
  EXPECT_EQ(info.Build(), "0");
  EXPECT_EQ(GetAppFileVersion(), info.FileVersion());
}

TEST(VersionInfo, FileWithoutBlockIsNotAvailableThroughout) {
  TCEVersionInfo info;
  // A program that does not carry such a block: loading raises nothing, and the fields hold the
  // marker text.
  info.GetInfo("/bin/sh");
  for (const std::string& value :
       {info.CompanyName(), info.FileDescription(), info.FileVersion(), info.Internalname(),
        info.LegalCopyright(), info.LegalTradeMarks(), info.OriginalFilename(), info.ProductName(),
        info.ProductVersion(), info.Comments(), info.MajorVersion(), info.MinorVersion(),
        info.Release(), info.Build()})
    EXPECT_EQ(value, kNA);
}

struct SplitCase {
  const char* fileVersion;
  const char *major, *minor, *release, *build;
};

TEST(VersionInfo, SplitsTheFileVersion) {
  // The major number is the text before the first separator and the build the text after the last;
  // minor and release come from what lies between. So "1.5" has build 5 and an empty minor. Commas
  // separate too, and the blank after them is kept. Without a separator no part is available.
  const SplitCase cases[] = {
      {"1.5.2.120", "1", "5", "2", "120"}, {"1, 5, 2, 120", "1", " 5", " 2", " 120"},
      {"1.5", "1", "", "", "5"},           {"1.5.2", "1", "5", "", "2"},
      {"15", kNA, kNA, kNA, kNA},          {"", kNA, kNA, kNA, kNA},
  };
  for (const SplitCase& c : cases) {
    // A new object for each case, because a load can leave values of the one before in place.
    TCEVersionInfo info;
    const TVersionBlock block = {{"FileVersion", c.fileVersion}};
    info.LoadBlock(&block);
    EXPECT_EQ(info.MajorVersion(), c.major) << c.fileVersion;
    EXPECT_EQ(info.MinorVersion(), c.minor) << c.fileVersion;
    EXPECT_EQ(info.Release(), c.release) << c.fileVersion;
    EXPECT_EQ(info.Build(), c.build) << c.fileVersion;
  }
}

TEST(VersionInfo, MissingValueKeepsTheEarlierFilesValue) {
  TCEVersionInfo info;
  const TVersionBlock first = {{"FileVersion", "1.0.0.1"}, {"Comments", "first"}};
  // Comments is absent here and keeps its earlier text, while the parts of the file version are
  // split again from the new value.
  const TVersionBlock second = {{"FileVersion", "2.0.0.2"}, {"InternalName", "second"}};
  info.LoadBlock(&first);
  info.LoadBlock(&second);
  EXPECT_EQ(info.Comments(), "first");
  EXPECT_EQ(info.Internalname(), "second");
  EXPECT_EQ(info.MajorVersion(), "2");
}

}  // namespace
}  // namespace foundation
