/*
 * Prints a document over an existing PDF and checks that the target ends up either as a whole new
 * file or as the old one, with nothing else left in its folder. Failures come from two sides: an
 * exception thrown out of the progress callback, and file operations replaced by ones that fail at
 * a chosen call. The second kind is repeated with a later call each time until a print gets
 * through.
 */
#include "engine/ui/qt_pdf_file_printer.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "../document_test_support.h"
#include "platform/file_ops.h"
#include "qt_test_application.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

// Starts like a PDF but has no "%%EOF", so IsWholePdf is false for it and the old file cannot pass
// for a finished print.
constexpr const char* kOldPdf = "%PDF-1.4 the album printed yesterday";

size_t EntriesIn(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

bool IsWholePdf(const fs::path& file) {
  const std::string bytes = testsupport::ReadFileBytes(file);
  return bytes.starts_with("%PDF") && bytes.find("%%EOF") != std::string::npos;
}

// A document of three pages, each with a shape, and an old PDF where its print goes.
struct PdfFixture {
  PdfFixture() {
    EnsureQtApplication();
    f.document.SetPageCount(3);
    for (int i = 0; i < 3; ++i) {
      f.document.SetCurrentPageIndex(i);
      f.AddShape(10, 10, 50, 30);
    }
    testsupport::WriteFileBytes(target, kOldPdf);
  }
  void Print() {
    engine::TQtPdfFilePrinter pdf(target, QPrinter::ScreenResolution);
    f.document.SetPrinter(&pdf);
    // The printer is local to this call, so the document must let go of it on the failing path too
    // before the exception travels on.
    try {
      f.document.Print({0, 1, 2});
    } catch (...) {
      f.document.SetPrinter(nullptr);
      throw;
    }
    f.document.SetPrinter(nullptr);
  }

  testsupport::TempDir dir;
  // Built from dir, which therefore has to be declared first.
  const fs::path target = dir / "album.pdf";
  DocumentFixture f;
};

TEST(QtPdfFilePrinter, AWholePrintReplacesTheOldFile) {
  PdfFixture p;
  p.Print();
  EXPECT_TRUE(IsWholePdf(p.target));
  EXPECT_EQ(EntriesIn(p.dir.path()), 1u);  // no temporary file left
}

TEST(QtPdfFilePrinter, APrintFailingPartWayLeavesTheOldFile) {
  PdfFixture p;
  int pages = 0;
  p.f.document.OnProgress = [&](engine::TdtpDocument*, engine::TProgressType, int page, int,
                                float) {
    // Throws at the first report for page 2 only, so that reports made while the print is being
    // abandoned do not throw again.
    if (page == 2 && ++pages == 1) throw std::runtime_error("out of paper");
  };
  EXPECT_THROW(p.Print(), std::runtime_error);
  EXPECT_EQ(testsupport::ReadFileBytes(p.target), kOldPdf);
  EXPECT_EQ(EntriesIn(p.dir.path()), 1u);
}

// Fails the n-th file operation, and tells whether the file was put in place before.
class TFailingNthOp : public platform::TFileOps {
 public:
  explicit TFailingNthOp(int n) : FLeft(n) {}
  int Open(const fs::path& path, int flags, mode_t mode) override {
    Step();
    return TFileOps::Open(path, flags, mode);
  }
  void Write(int fd, const void* data, size_t size, const fs::path& path) override {
    Step();
    TFileOps::Write(fd, data, size, path);
  }
  void Sync(int fd, const fs::path& path) override {
    Step();
    TFileOps::Sync(fd, path);
  }
  void Close(int fd, const fs::path& path) override {
    Step();
    TFileOps::Close(fd, path);
  }
  void Rename(const fs::path& from, const fs::path& to) override {
    Step();
    TFileOps::Rename(from, to);
    // Reached only when the real rename went through; an injected failure leaves it false.
    Renamed = true;
  }
  bool Failed = false;
  bool Renamed = false;

 private:
  void Step() {
    // With n = 2 the calls find 2, 1 and 0, so the third one throws. The count is negative from
    // then on, and later operations, such as those that clean up, work normally.
    if (FLeft-- != 0) return;
    Failed = true;
    throw platform::EFileWriteError("injected failure", ENOSPC);
  }
  int FLeft;
};

TEST(QtPdfFilePrinter, EachFailingFileOperationLeavesTheOldFile) {
  // Has no upper limit: the first n beyond the number of operations a print makes injects nothing
  // and ends the loop.
  for (int n = 0;; ++n) {
    SCOPED_TRACE(n);
    PdfFixture p;
    TFailingNthOp ops(n);
    {
      // Replaces the file operations for the print alone; the checks below run after they are
      // restored.
      platform::TScopedFileOps scoped(ops);
      try {
        p.Print();
      } catch (const platform::EFileWriteError&) {
      }
    }
    if (!ops.Failed) {
      EXPECT_TRUE(IsWholePdf(p.target));
      EXPECT_GT(n, 4);  // the temporary file made, synced and renamed, the folder synced
      break;
    }
    // Past the rename only the folder's sync is left: the new file is whole.
    if (ops.Renamed)
      EXPECT_TRUE(IsWholePdf(p.target));
    else
      EXPECT_EQ(testsupport::ReadFileBytes(p.target), kOldPdf);
    EXPECT_EQ(EntriesIn(p.dir.path()), 1u);
  }
}

}  // namespace
}  // namespace enginetest
