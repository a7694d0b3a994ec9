/*
 * Checks how TUserProtection finds, creates and shares the key it seals values with, and how it
 * opens values in the older shifted form. A key file is created at first use, so several processes
 * may try at the same moment; the tests stage this with a file-operations hook and with threads.
 * Whether two objects hold the same key is shown by opening with one what the other has sealed.
 */
#include "foundation/settings/user_protection.h"

#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "../installation_fixture.h"
#include "platform/file_ops.h"
#include "support/scoped_env.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

class UserProtectionTest : public ::testing::Test {
 protected:
  fs::path KeyFile() const { return profile_ / "photobook" / "user.key"; }
  // The key file is a parameter, so one test can play several users or processes that share the
  // same secrets.
  TUserProtection Protection(const fs::path& keyFile) const {
    return TUserProtection(keyFile, installation_.Bin() / "secrets.cfg");
  }

  TestInstallation installation_;
  TempDir profile_;
};

TEST_F(UserProtectionTest, KeyFileGoesByTheInstallationNotByTheRunningTool) {
  // The running program is foundation_tests, but the folder expected is "photobook", so tools of
  // one installation find the same key.
  const testsupport::ScopedEnv config("XDG_CONFIG_HOME", profile_.path().string());
  EXPECT_EQ(TUserProtection::DefaultKeyFile(), KeyFile());
}

TEST_F(UserProtectionTest, TheKeyIsReadOnceAndSharedByCopies) {
  const TUserProtection protection = Protection(KeyFile());
  const std::string sealed = protection.Protect("DATA", "PWD", "s3cret");
  const TUserProtection copy = protection;
  // Replaces the key after its first use. Both objects still open the value, so they work with the
  // key in memory and do not read the file again.
  WriteFileBytes(KeyFile(), std::string(32, 'x'));
  EXPECT_EQ(protection.Open("DATA", "PWD", sealed), "s3cret");
  EXPECT_EQ(copy.Open("DATA", "PWD", sealed), "s3cret");
}

// Plays another process that creates the key file while this one is writing its own.
class RacingKeyWriter : public platform::TFileOps {
 public:
  RacingKeyWriter(fs::path target, std::string key)
      : target_(std::move(target)), key_(std::move(key)) {}
  void Sync(int fd, const fs::path& path) override {
    // Acts at the first sync in the key's folder, when this process has written its own key but
    // has not yet put it in place. The flag is set before the write, so the other key is written
    // only once.
    if (!raced_ && path.parent_path() == target_.parent_path()) {
      raced_ = true;
      WriteFileBytes(target_, key_);
    }
    // The real sync still runs, so the interrupted creation goes on and meets the file that has
    // appeared.
    TFileOps::Sync(fd, path);
  }

 private:
  fs::path target_;
  std::string key_;
  bool raced_ = false;
};

TEST_F(UserProtectionTest, AKeyFileCreatedMeanwhileByAnotherProcessIsKept) {
  const fs::path otherKey = profile_ / "other.key";
  // Sealing creates the other key file, which the race below then copies.
  const std::string sealedByOther = Protection(otherKey).Protect("DATA", "MAIL", "a@b.c");
  {
    RacingKeyWriter race(KeyFile(), ReadFileBytes(otherKey));
    const platform::TScopedFileOps scoped(race);
    // Only the other process's key opens this value, so the object must have dropped its own new
    // key for the one in the file.
    EXPECT_EQ(Protection(KeyFile()).Open("DATA", "MAIL", sealedByOther), "a@b.c");
  }
  EXPECT_EQ(ReadFileBytes(KeyFile()), ReadFileBytes(otherKey));
  EXPECT_EQ(Protection(KeyFile()).Open("DATA", "MAIL", sealedByOther), "a@b.c");
}

TEST_F(UserProtectionTest, FirstUsesStartingAtOnceEndWithOneKey) {
  constexpr int kThreads = 8;
  std::vector<std::string> sealed(kThreads);
  // The barrier lets the threads go only when each has built its object, so that their first uses
  // of the key overlap.
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value because the loop goes on changing it. Each thread writes only its own
    // element of a vector that already has its full size, so no lock is needed.
    threads.emplace_back([&, i] {
      const TUserProtection protection = Protection(KeyFile());
      start.arrive_and_wait();
      sealed[i] = protection.Protect("DATA", "PWD", "value " + std::to_string(i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  // One object can open all eight values only if they were sealed with the same key.
  const TUserProtection later = Protection(KeyFile());
  for (int i = 0; i < kThreads; ++i)
    EXPECT_EQ(later.Open("DATA", "PWD", sealed[i]), "value " + std::to_string(i)) << i;
}

TEST_F(UserProtectionTest, LegacyShiftFollowsTheCipherComponentsKeyRule) {
  // A key that reads as a number from 1 to 255 is the shift itself, in decimal or, after "$" or
  // "0x", in hexadecimal: "$10" gives 16. Other keys here, such as "WEZU", "0", "256" and "-5",
  // give 13.
  const struct {
    const char* key;
    int shift;
  } cases[] = {
      {"WEZU", 13}, {"ABCD", 13}, {"7", 7},  {"255", 255}, {"$10", 16},
      {"0x1F", 31}, {" 42", 42},  {"0", 13}, {"256", 13},  {"-5", 13},
  };
  for (const auto& c : cases) {
    installation_.WriteSecrets(std::string("[USERDATA]\r\nLegacyKey=") + c.key + "\r\n");
    std::string stored = "Pilar";
    for (char& ch : stored) ch = static_cast<char>(static_cast<unsigned char>(ch) + c.shift);
    // Without the "P1:" prefix the value is taken as the older form and shifted back: under 13,
    // "P" (80) was stored as "]" (93).
    EXPECT_EQ(Protection(KeyFile()).Open("DATA", "PWD", stored), "Pilar") << c.key;
  }
}

}  // namespace
}  // namespace foundation
