/*
 * Checks how a finished order package is copied to the customer's desktop and how the upload
 * page's address is put together. Address and file name are compared as plain strings, while the
 * copy runs on real files in temporary folders. Its error handling is tried by replacing the
 * platform's file operations with ones that fail at a chosen step, after which the test reads back
 * what is left on disk.
 */
#include "order/send/web_order.h"

#include <gtest/gtest.h>

#include "foundation/util/util.h"
#include "order/upload/order_error.h"
#include "platform/file_ops.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace order {
namespace {

TEST(WebOrderTest, UploadPageGetsTheConfiguredScheme) {
  // The configured address ends in "/pay/", yet the result has "/httpuploads/" right after the
  // port: host and port are kept and the path is replaced.
  const std::string url =
      TWebOrder::UploadUrl("https://", "lab.example:8443/pay/", "2051", 3, "es");
  EXPECT_EQ(url, "https://lab.example:8443/httpuploads/entrada.aspx?dst=2051&copies=3&idm=es");
  EXPECT_TRUE(foundation::TUtil::IsWebAddress(url)) << "the desktop browser opens it";
}

TEST(WebOrderTest, DesktopCopyIsNamedPedido) {
  EXPECT_EQ(TWebOrder::DesktopCopy("/home/ana/Escritorio", ".nvb3"),
            std::filesystem::path("/home/ana/Escritorio/pedido.nvb3"));
}

// Each write of the copy failed in turn: the customer hears "Error al copiar archivo" and the
// earlier copy stays whole; without a failure the new package is there.
TEST(WebOrderTest, FailedCopyKeepsTheEarlierOne) {
  testsupport::TempDir dir;
  const std::filesystem::path package = dir / "send.nvb3";
  const std::filesystem::path copy = dir / "pedido.nvb3";
  const std::string bytes(3 << 20, 'p');
  testsupport::WriteFileBytes(package, bytes);
  int keptOld = 0;
  // The loop has no bound of its own: it ends at the first n for which nothing failed, when the
  // copy has run through undisturbed.
  for (int n = 0;; ++n) {
    testsupport::WriteFileBytes(copy, "earlier order");
    testsupport::TFailingNth failing(n);
    bool failed = false;
    {
      // The failing operations are in force only in this block, so preparing the earlier copy and
      // reading the result lie outside it.
      const platform::TScopedFileOps seam(failing);
      try {
        TWebOrder::CopyToDesktop(package, copy);
      } catch (const EOrderError& e) {
        failed = true;
        EXPECT_STREQ(e.what(), "Error al copiar archivo") << n;
      }
    }
    const std::string now = testsupport::ReadFileBytes(copy);
    // A failed step may leave the old file or the complete new one, but no shortened or mixed
    // content.
    EXPECT_TRUE(now == "earlier order" || now == bytes) << n;
    if (failed && now == "earlier order") ++keptOld;
    if (!failing.Failed()) {
      EXPECT_FALSE(failed);
      EXPECT_EQ(now, bytes);
      break;
    }
  }
  EXPECT_GE(keptOld, 3) << "open, writes and sync were each tried";
}

// A user without a desktop folder (a fresh account, another language's folder name) still
// gets the copy.
TEST(WebOrderTest, AMissingDesktopFolderIsMadeForTheCopy) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "send.nvb3", "the package");
  const std::filesystem::path copy = dir / "home" / "Escritorio" / "pedido.nvb3";
  TWebOrder::CopyToDesktop(dir / "send.nvb3", copy);
  EXPECT_EQ(testsupport::ReadFileBytes(copy), "the package");
}

// With no earlier copy to keep, the failed call must not leave an empty "pedido.nvb3" behind
// either.
TEST(WebOrderTest, MissingPackageIsACopyError) {
  testsupport::TempDir dir;
  EXPECT_THROW(TWebOrder::CopyToDesktop(dir / "none.nvb3", dir / "pedido.nvb3"), EOrderError);
  EXPECT_FALSE(std::filesystem::exists(dir / "pedido.nvb3"));
}

}  // namespace
}  // namespace order
