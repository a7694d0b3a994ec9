/*
 * Checks that a lock file admits one holder at a time and that web addresses are vetted before a
 * browser gets them. The lock tests use real files in a temporary directory. The web tests put a
 * fake into the browser pointer TUtil keeps between calls, then set it back to nullptr so that no
 * later call reaches a fake that has left scope.
 */
#include "foundation/util/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/util/util.h"
#include "foundation/util/web_browser.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

TEST(InstanceLock, SecondHolderSeesTheFirstUntilItEnds) {
  testsupport::TempDir dir;
  const auto file = dir / "app.lock";
  auto first = std::make_unique<TInstanceLock>(file);
  ASSERT_TRUE(first->Acquire());
  // A repeat Acquire by the holder succeeds instead of colliding with its own lock.
  EXPECT_TRUE(first->Acquire());
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  TInstanceLock second(file);
  EXPECT_FALSE(second.Acquire());
  EXPECT_EQ(second.OwnerProcessId(), uint32_t(getpid()));
  // The refused object is tried again after the holder ends, so a failed Acquire must not spoil it
  // for a later attempt.
  first.reset();
  EXPECT_TRUE(second.Acquire());
}

TEST(InstanceLock, RefusesALinkedLockFile) {
  testsupport::TempDir dir;
  // The link dangles, since nothing creates its target. Acquire has to throw here, because false
  // means that another holder has the lock.
  std::filesystem::create_symlink(dir / "elsewhere", dir / "app.lock");
  TInstanceLock lock(dir / "app.lock");
  EXPECT_THROW(lock.Acquire(), std::system_error);
}

class RecordingBrowser : public IWebBrowser {
 public:
  bool OpenUrl(const std::string& url) override {
    Opened.push_back(url);
    return true;
  }
  std::vector<std::string> Opened;
};

TEST(WebPages, OnlyHttpAndHttpsReachTheBrowser) {
  RecordingBrowser browser;
  TUtil::SetWebBrowser(&browser);
  TUtil::OpenInInternetExplorer("https://example.org/a?b=c");
  TUtil::OpenInInternetExplorer("HTTP://example.org/");
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "http:/x",
                              "https://", "ftp://example.org/", "-new-window", "https://x\n--arg"})
    EXPECT_THROW(TUtil::OpenInInternetExplorer(refused), EUtilError) << refused;
  TUtil::SetWebBrowser(nullptr);
  // Even a well-formed address throws once no browser is set, and it adds nothing to Opened.
  EXPECT_THROW(TUtil::OpenInInternetExplorer("https://example.org/"), EUtilError);
  EXPECT_EQ(browser.Opened,
            (std::vector<std::string>{"https://example.org/a?b=c", "HTTP://example.org/"}));
}

// The customer area's address carries the login in its query: an error names the page only.
TEST(WebPages, AnAddressThatCannotBeOpenedIsNamedWithoutItsLogin) {
  struct : IWebBrowser {
    bool OpenUrl(const std::string&) override { return false; }
  } refusing;
  TUtil::SetWebBrowser(&refusing);
  const std::string page = "https://lab.example/area?eml=ana@example.com&pwd=Pilar2024";
  // The plain address fails because the browser returns false. The variant with a trailing space
  // is malformed, and its message must hide the password too.
  for (const std::string& url : {page, page + " "}) {
    try {
      TUtil::OpenInInternetExplorer(url);
      ADD_FAILURE() << "opened " << url;
    } catch (const EUtilError& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find("https://lab.example/area"), std::string::npos) << text;
      EXPECT_EQ(text.find("Pilar2024"), std::string::npos) << text;
    }
  }
  TUtil::SetWebBrowser(nullptr);
}

}  // namespace
}  // namespace foundation
