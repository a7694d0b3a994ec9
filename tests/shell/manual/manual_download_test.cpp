/*
 * Checks that downloading a manual either replaces the old file completely or leaves a whole one
 * in place. The fixture puts an old manual on disk, and Download runs one transfer over it,
 * turning an exception into its text. Tests then compare that text, the bytes of the file and the
 * number of files in the folder. Failures come from the server's answers, from a wrong size and
 * from file operations made to fail one at a time.
 */
#include "shell/manual/manual_download.h"

#include <gtest/gtest.h>

#include "manual_lab.h"
#include "platform/file_ops.h"
#include "shell/update/http_file_download.h"
#include "support/failing_file_ops.h"

namespace shell {
namespace {

class ManualDownloadTest : public ::testing::Test {
 protected:
  // Each test starts with an old manual in place, so a replaced file and an untouched one can be
  // told apart by their bytes.
  ManualDownloadTest() { testsupport::WriteFileBytes(Manual(), kOld); }

  std::filesystem::path Manual() const { return folder_ / "manual.pdf"; }
  // Runs the download; the error's text, empty on success.
  std::string Download(const std::string& url, int64_t size) {
    TManualDownload download(url, size, Manual());
    // Collects the count from every call, so the list goes on growing if a test downloads more
    // than once.
    download.OnProgress = [this](int64_t read) { progress_.push_back(read); };
    try {
      download.Run();
      return {};
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  static constexpr const char* kOld = "%PDF-1.4 the old manual";
  ShellInstallation installation_;
  ManualLab lab_{installation_.Lab()};
  testsupport::TempDir folder_;
  std::vector<int64_t> progress_;
};

TEST_F(ManualDownloadTest, AWholeDownloadReplacesTheManual) {
  const int64_t size = int64_t(ManualLab::Manual().size());
  EXPECT_EQ(Download(lab_.FileUrl("manual.pdf"), size), "");
  EXPECT_EQ(testsupport::ReadFileBytes(Manual()), ManualLab::Manual());
  ASSERT_FALSE(progress_.empty());
  // The values are running totals, so the last one equals the full size.
  EXPECT_EQ(progress_.back(), size);
}

TEST_F(ManualDownloadTest, AnErrorPageOrAWrongSizeNeverReplacesTheManual) {
  const int64_t size = int64_t(ManualLab::Manual().size());
  struct Case {
    const char* name;
    std::string url;
    int64_t size;
  };
  // The HTML page arrives with status 200, so the status alone cannot decide. The good file is
  // announced one byte too long and one byte too short, which shows that the size must match
  // exactly in both directions.
  const Case cases[] = {
      {"a 404 page", lab_.FileUrl("missing.pdf"), size},
      {"an HTML page with status 200", lab_.FilePage("/pay/manual/manual_2051.pdf"), size},
      {"fewer bytes than announced", lab_.FileUrl("manual.pdf"), size + 1},
      {"more bytes than announced", lab_.FileUrl("manual.pdf"), size - 1},
      {"no server", "http://127.0.0.1:1/manual.pdf", size},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Download(c.url, c.size), "") << c.name;
    // The old manual is not written again between cases, so a replacement in one would also show
    // in the rest.
    EXPECT_EQ(testsupport::ReadFileBytes(Manual()), kOld) << c.name;
    // The one entry left is manual.pdf itself; a partial download beside it would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1)
        << c.name << ": no temporary file is left";
  }
}

TEST_F(ManualDownloadTest, OnlyAnAddressWithoutSchemeGetsTheInstallations) {
  struct Case {
    const char* url;
    const char* asked;
  };
  const Case cases[] = {
      {"lab.example/manual.pdf", "https://lab.example/manual.pdf"},
      {"http://lab.example/manual.pdf", "http://lab.example/manual.pdf"},
      {"https://lab.example/manual.pdf", "https://lab.example/manual.pdf"},
      {"HTTP://lab.example/manual.pdf", "HTTP://lab.example/manual.pdf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TManualDownload::DownloadUrl(c.url, "https://"), c.asked) << c.url;
  EXPECT_EQ(Download(TManualDownload::DownloadUrl(lab_.FileHost() + "/pay/descargas/manual.pdf",
                                                  "http://"),
                     int64_t(ManualLab::Manual().size())),
            "");
  EXPECT_EQ(testsupport::ReadFileBytes(Manual()), ManualLab::Manual());
}

TEST_F(ManualDownloadTest, EachFailedWriteLeavesTheOldManual) {
  // Round n makes operation n fail, counted from 0. The loop has no limit of its own: it ends with
  // the first round in which n is past the last operation and nothing fails.
  for (int n = 0;; ++n) {
    testsupport::TFailingNth failing(n);
    std::string error;
    {
      // Ends with the inner block, so the test's own reads and the restoring write below run on
      // the real file operations.
      platform::TScopedFileOps scope(failing);
      error = Download(lab_.FileUrl("manual.pdf"), int64_t(ManualLab::Manual().size()));
    }
    if (!failing.Failed()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(testsupport::ReadFileBytes(Manual()), ManualLab::Manual());
      // A stop at a small n would mean that the download's writes do not pass through the replaced
      // operations and nothing was tested.
      EXPECT_GT(n, 3) << "the writes were counted";
      break;
    }
    EXPECT_FALSE(error.empty()) << "operation " << n;
    // Past the rename only the folder's sync can fail: the new manual is then whole.
    const std::string now = testsupport::ReadFileBytes(Manual());
    // Old or new, but whole: a mixture or a cut file would match neither.
    EXPECT_TRUE(now == kOld || now == ManualLab::Manual()) << "operation " << n << ": " << error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1)
        << "operation " << n << ": no temporary file is left";
    // A failure after the rename leaves the new manual in place, so the old one is put back for
    // the next round.
    testsupport::WriteFileBytes(Manual(), kOld);
  }
}

}  // namespace
}  // namespace shell
