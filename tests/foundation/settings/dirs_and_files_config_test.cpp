/*
 * Checks the alerts switch that TDirsAndFilesConfig keeps in config_perm.ini. The file belongs in
 * the user folder, but an older one may lie beside the executable and is moved over when the
 * switch is read. The tests write either file by hand and compare what is read with what is left
 * on disk.
 */
#include "foundation/settings/dirs_and_files_config.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

class DirsAndFilesConfigTest : public ::testing::Test {
 protected:
  DirsAndFilesConfigTest() {
    fs::create_directories(bin());
    fs::create_directories(user());
  }
  fs::path bin() const { return dir_ / "bin"; }
  fs::path user() const { return dir_ / "user"; }
  // A new object for each call, so a value does not reach the next read through a member of the
  // same object.
  TDirsAndFilesConfig config() const { return TDirsAndFilesConfig(bin(), user()); }

  testsupport::TempDir dir_;
};

TEST_F(DirsAndFilesConfigTest, AlertsAreOnWithoutAnyFile) {
  EXPECT_TRUE(config().GetAlertsEnabled());
}

TEST_F(DirsAndFilesConfigTest, OldFileBesideTheExecutableMovesToTheUserFolder) {
  testsupport::WriteFileBytes(bin() / "config_perm.ini", "[DIPI]\r\nENABLED=0\r\n");
  // The two files disagree on purpose: reading 0 shows that the moved file replaces the user's
  // own. The second read, with the old file gone, shows that the value stayed.
  testsupport::WriteFileBytes(user() / "config_perm.ini", "[DIPI]\r\nENABLED=1\r\n");
  EXPECT_FALSE(config().GetAlertsEnabled());
  EXPECT_FALSE(fs::exists(bin() / "config_perm.ini"));
  EXPECT_FALSE(config().GetAlertsEnabled());
}

TEST_F(DirsAndFilesConfigTest, SwitchIsWrittenAndReadBack) {
  config().SetAlertsEnabled(false);
  EXPECT_EQ(testsupport::ReadFileBytes(user() / "config_perm.ini"), "[DIPI]\r\nENABLED=0\r\n");
  EXPECT_FALSE(config().GetAlertsEnabled());
  config().SetAlertsEnabled(true);
  EXPECT_TRUE(config().GetAlertsEnabled());
}

TEST_F(DirsAndFilesConfigTest, MissingUserFolderIgnoresTheWriteAndKeepsTheDefault) {
  // The fixture creates only bin and user, so this folder does not exist.
  const TDirsAndFilesConfig missing(bin(), dir_ / "nowhere");
  missing.SetAlertsEnabled(false);
  EXPECT_TRUE(missing.GetAlertsEnabled());
  // An old file stays where it is when it cannot be moved.
  testsupport::WriteFileBytes(bin() / "config_perm.ini", "[DIPI]\r\nENABLED=0\r\n");
  // The old file says 0, yet the default is returned: a file that cannot be moved is not read in
  // place either.
  EXPECT_TRUE(missing.GetAlertsEnabled());
  EXPECT_TRUE(fs::exists(bin() / "config_perm.ini"));
}

}  // namespace
}  // namespace foundation
