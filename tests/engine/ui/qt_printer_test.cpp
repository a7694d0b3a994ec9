/*
 * Prints documents through the Qt printer into PDF files and reads those back to check the number
 * of sheets, their size and how the page lies on them. The reader is no general PDF parser: it
 * searches the raw bytes, unpacks the streams and looks for the one token pattern with which Qt's
 * writer draws a picture. A change in that pattern would show up as a measured size of 0.
 */
#include "engine/ui/qt_printer.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../document_test_support.h"
#include "qt_test_application.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace enginetest {
namespace {

struct PdfOutput {
  int pages = 0;
  // The sheet's width and height in points, rounded. A4's 210 x 297 mm are 595.3 x 841.9 points at
  // 72 to the inch, which gives "595 x 842". Stays empty when no box could be read.
  std::string mediaBox;
  // The bounding box of the pictures drawn, in the page's units.
  double width = 0;
  double height = 0;
};

// Returns an empty string for anything but a complete zlib stream, so ReadPdf can pass it each
// stream it finds without knowing what is inside.
std::string Inflate(const std::string& compressed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char buffer[65536];
  int status = Z_OK;
  // Input that is cut short makes inflate return an error instead of Z_OK, so the loop ends there
  // too.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    // avail_out is what inflate left unused, so the difference is the number of bytes written in
    // this round.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : std::string();
}

std::vector<std::string> Tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// What Qt's PDF writer put on the pages: each picture is drawn as
// "a 0 0 d e f cm W 0 0 -H 0 H cm /ImN Do", a W x H image scaled by (a, d) placed at (e, f).
PdfOutput ReadPdf(const std::filesystem::path& file) {
  const std::string text = testsupport::ReadFileBytes(file);
  PdfOutput result;
  // The text also matches "/Type /Pages", the node that lists the pages. The character 11 places
  // on, just past the match, tells them apart.
  for (size_t at = text.find("/Type /Page"); at != std::string::npos;
       at = text.find("/Type /Page", at + 1))
    if (text[at + 11] != 's') ++result.pages;
  double box[4] = {};
  const size_t media = text.find("/MediaBox [");
  if (media != std::string::npos && std::sscanf(text.c_str() + media + 11, "%lf %lf %lf %lf",
                                                &box[0], &box[1], &box[2], &box[3]) == 4)
    result.mediaBox =
        std::to_string(std::lround(box[2])) + " x " + std::to_string(std::lround(box[3]));
  // Starts inside out, so the first picture sets all four sides; with no picture right stays below
  // left and the size remains 0.
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  // This also finds the end of each "endstream". What follows there is not compressed data, so it
  // inflates to nothing and yields no tokens.
  for (size_t at = text.find("stream\n"); at != std::string::npos;
       at = text.find("stream\n", at + 1)) {
    const size_t begin = at + 7;
    const std::vector<std::string> t =
        Tokens(Inflate(text.substr(begin, text.find("endstream", begin) - begin)));
    // Counting back from "Do" at n, a is at n - 15, d at n - 12, e at n - 11, f at n - 10, W at n
    // - 8 and H at n - 3. Starting at 15 keeps the furthest of these within the list.
    for (size_t n = 15; n < t.size(); ++n) {
      if (t[n] != "Do" || !t[n - 1].starts_with("/Im") || t[n - 2] != "cm" || t[n - 9] != "cm")
        continue;
      const double x = std::stod(t[n - 11]), y = std::stod(t[n - 10]);
      left = std::min(left, x);
      top = std::min(top, y);
      // The far edge is the offset plus scale times image size: with a = 0.5, W = 200 and e = 10
      // it is 10 + 100 = 110.
      right = std::max(right, x + std::stod(t[n - 15]) * std::stod(t[n - 8]));
      bottom = std::max(bottom, y + std::stod(t[n - 12]) * std::stod(t[n - 3]));
    }
  }
  if (right > left) {
    result.width = right - left;
    result.height = bottom - top;
  }
  return result;
}

// Prints the document's first page on an A4 sheet of the orientation into a PDF file.
PdfOutput PrintToPdf(engine::TdtpDocument& document, QPageLayout::Orientation orientation,
                     const std::filesystem::path& file) {
  // Must come before the QPrinter, which needs a running application.
  EnsureQtApplication();
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file.string()));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(orientation);
  engine::TQtPrinter output(printer);
  document.SetPrinter(&output);
  document.Print({0});
  // output and printer end with this function, so the document must not keep the pointer.
  document.SetPrinter(nullptr);
  return ReadPdf(file);
}

TEST(QtPrinter, LandscapePageOnPortraitA4IsTurnedAQuarter) {
  testsupport::TempDir dir;
  DocumentFixture f;
  f.document.SetPageWidth(297);
  f.document.SetPageHeight(210);
  f.AddShape(10, 10, 100, 50);

  const PdfOutput portrait = PrintToPdf(f.document, QPageLayout::Portrait, dir / "portrait.pdf");
  EXPECT_EQ(portrait.pages, 1);
  // The sheet stays portrait A4 and the page fills it, turned: unturned it would cover a strip
  // of the sheet's width and 210 / 297 of that height.
  EXPECT_EQ(portrait.mediaBox, "595 x 842");
  // Guards the division below. The ratio is that of the whole page, about 1.414, and not the 2 of
  // the 100 x 50 shape on it.
  ASSERT_GT(portrait.width, 0);
  EXPECT_NEAR(portrait.height / portrait.width, 297.0 / 210, 0.02);

  const PdfOutput landscape = PrintToPdf(f.document, QPageLayout::Landscape, dir / "landscape.pdf");
  EXPECT_EQ(landscape.mediaBox, "842 x 595");
  // On a sheet that already lies the same way the page is not turned, so the ratio is taken the
  // other way round.
  EXPECT_NEAR(landscape.width / landscape.height, 297.0 / 210, 0.02);
}

TEST(QtPrinter, EveryListedPageGetsASheet) {
  testsupport::TempDir dir;
  DocumentFixture f;
  f.document.SetPageCount(3);
  EnsureQtApplication();
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "three.pdf").string()));
  engine::TQtPrinter output(printer);
  f.document.SetPrinter(&output);
  // Clears what setting up the pages may have left behind, so that the undo count and the modified
  // flag at the end speak for printing alone.
  f.document.ClearUndo();
  f.document.SetModified(false);
  std::vector<float> progress;
  f.document.OnProgress = [&](engine::TdtpDocument*, engine::TProgressType kind, int, int,
                              float percent) {
    if (kind == engine::ptPrint) progress.push_back(percent);
  };
  // The indexes are out of order on purpose of coverage; only the number of sheets is checked, not
  // their order.
  f.document.Print({2, 0, 1});
  EXPECT_EQ(ReadPdf(dir / "three.pdf").pages, 3);
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.front(), 0);
  // Progress is a fraction that ends at 1, not at 100.
  EXPECT_FLOAT_EQ(progress.back(), 1);
  EXPECT_FALSE(f.document.IsPrinting());
  // Printing is not an edit.
  EXPECT_EQ(f.document.GetUndoCount(), 0);
  EXPECT_FALSE(f.document.Modified());
}

}  // namespace
}  // namespace enginetest
