#include <gtest/gtest.h>

#include <memory>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// The user's profile folder (the templates cache, the package work folders) lies in a folder of
// the test run, never in the real one; the program keeps the first one it finds for the run.
class UserFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<testsupport::TempDir>();
    env_ = std::make_unique<testsupport::ScopedEnv>("XDG_CONFIG_HOME", folder_->path().string());
  }
  void TearDown() override {
    env_.reset();
    folder_.reset();
  }

 private:
  std::unique_ptr<testsupport::TempDir> folder_;
  std::unique_ptr<testsupport::ScopedEnv> env_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UserFolderEnvironment);

}  // namespace
