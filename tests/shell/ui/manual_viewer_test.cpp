/*
 * Tests the manual viewer on PDFs generated on the spot, covering page navigation, thumbnails,
 * rendering and printing. Load() writes a manual and reads it into the shared document, and Show()
 * then opens the viewer and runs the checks while it is up. The same viewer object serves repeated
 * calls to Show(), which is how the tests see what survives between showings.
 */
#include "shell/ui/manual/wnd_view_manual.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <cstdio>

#include "../../foundation/ui/ui_test_app.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "platform/ui/web_module_loader.h"
#include "shell/ui/manual/page_thumb.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

using foundation::Child;

// A manual of `pages` A5 pages, each with its number written large.
std::filesystem::path WriteManual(const std::filesystem::path& file, int pages) {
  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setPageSize(QPageSize(QPageSize::A5));
  // At 72 dots per inch one drawing unit is one point, so the text rectangle below is given in
  // points.
  writer.setResolution(72);
  QPainter painter(&writer);
  for (int page = 1; page <= pages; ++page) {
    // Painting starts on a first page that already exists, so three pages need two calls.
    if (page > 1) writer.newPage();
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 60));
    painter.drawText(QRect(0, 0, 400, 500), Qt::AlignCenter, QString::number(page));
  }
  // The painter is destroyed before the writer, and both before the caller continues, so the file
  // is complete when its path is used.
  return file;
}

// The page count pdfinfo reads; -1 when it cannot.
int PdfinfoPages(const std::filesystem::path& file) {
  // Error output is dropped. If the tool is not installed the pipe yields no lines and the result
  // stays -1.
  const std::string command = "pdfinfo '" + file.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char line[512];
  int pages = -1;
  while (fgets(line, sizeof line, pipe) != nullptr)
    if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
  pclose(pipe);
  return pages;
}

class ManualViewerTest : public ::testing::Test {
 protected:
  // Writes to the same file name and reads into the same document each time, so a second call
  // replaces the manual the viewer works on.
  platform::IPdfDocument& Load(int pages) {
    document_->Load(QString::fromStdString(WriteManual(folder_ / "manual.pdf", pages).string()));
    return *document_;
  }
  // Shows the manual; `look` runs while the window is up.
  void Show(bool renewed, const std::function<void(TWNDViewManual&)>& look) {
    // Capturing by reference is sound because the runner calls this inside ShowManual(), before
    // Show() returns.
    dialogs_.AnswerDialog([&](QDialog& dialog) {
      look(static_cast<TWNDViewManual&>(dialog));
      return int(QDialog::Accepted);
    });
    viewer_.ShowManual(*document_, renewed);
  }
  void Click(const char* button) { Child<QPushButton>(viewer_, button)->click(); }

  bool appMade_ = (foundation::App(), true);
  testsupport::TempDir folder_;
  foundation::TScriptedDialogRunner dialogs_;
  // Declared before the viewer and therefore destroyed after it, as the viewer draws from this
  // document.
  std::unique_ptr<platform::IPdfDocument> document_ =
      platform::TWebModuleLoader::Get().NewPdfDocument();
  TWNDViewManual viewer_;
};

TEST_F(ManualViewerTest, NavigationStaysWithinTheManual) {
  Load(4);
  struct Step {
    const char* button;
    int page;
  };
  // Each step starts from the page the last one reached. "BPrior" on page 1 and "BNext" on page 4
  // stay put, and "ImgBtnNou2" jumps from 3 to the last page.
  const Step steps[] = {{"BPrior", 1}, {"BNext", 2},  {"BNext", 3},  {"ImgBtnNou2", 4},
                        {"BNext", 4},  {"BPrior", 3}, {"Bfirst", 1}, {"BPrior", 1}};
  Show(false, [&](TWNDViewManual& viewer) {
    EXPECT_EQ(viewer.CurrentPage(), 1);
    for (const Step& step : steps) {
      Click(step.button);
      EXPECT_EQ(viewer.CurrentPage(), step.page) << step.button;
      // Checks all thumbnails, so the previous page's mark must be gone as well as the new one
      // set.
      for (const TPagethumb* thumb : viewer.Thumbs())
        EXPECT_EQ(thumb->Selected(), thumb->Page() == step.page) << step.button;
    }
  });
  EXPECT_EQ(viewer_.PageCount(), 4);
  EXPECT_EQ(viewer_.size(), QSize(973, 614));
}

TEST_F(ManualViewerTest, TheCurrentPageIsRenderedAt96DpiAndThumbnailsOnlyWhenPainted) {
  Load(3);
  Show(false, [&](TWNDViewManual& viewer) {
    // A point is 1/72 inch, so the width is 420 x 96 / 72 = 560, and the height of 793.33 is cut
    // to 793.
    const QPixmap page = Child<QLabel>(viewer, "imapage")->pixmap();
    // A5 is 420 x 595 points: 560 x 793 pixels at 96 dpi.
    EXPECT_EQ(page.size(), QSize(560, 793));
    ASSERT_EQ(viewer.Thumbs().size(), 3u);
    EXPECT_FALSE(viewer.Thumbs()[2]->Rendered());
    // grab() paints the widget, and that painting is what renders the thumbnail; before it, the
    // third one must still be empty.
    viewer.Thumbs()[2]->grab();
    EXPECT_TRUE(viewer.Thumbs()[2]->Rendered());
    const int width = viewer.Thumbs()[0]->width() - 7;
    // The picture keeps the page's proportions inside fixed margins. A thumbnail 91 wide leaves 84
    // for the picture, whose height is 119, giving 137 in all.
    EXPECT_EQ(viewer.Thumbs()[0]->height(), qRound(width * 595.0 / 420.0) + 18);
    EXPECT_EQ(viewer.Thumbs()[1]->y() - viewer.Thumbs()[0]->y(), viewer.Thumbs()[0]->Step());
  });
}

TEST_F(ManualViewerTest, AThumbnailClickShowsItsPage) {
  Load(3);
  Show(false, [&](TWNDViewManual& viewer) {
    // Despite the variable's name this is a button release, and it is enough by itself to choose
    // the page.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer.Thumbs()[2], &press);
    EXPECT_EQ(viewer.CurrentPage(), 3);
    EXPECT_TRUE(viewer.Thumbs()[2]->Selected());
  });
}

TEST_F(ManualViewerTest, AOnePageManualShowsPageOneForEveryCommand) {
  Load(1);
  Show(false, [&](TWNDViewManual& viewer) {
    EXPECT_EQ(viewer.Thumbs().size(), 1u);
    for (const char* button : {"BNext", "ImgBtnNou2", "BPrior", "Bfirst"}) {
      Click(button);
      EXPECT_EQ(viewer.CurrentPage(), 1) << button;
    }
  });
}

TEST_F(ManualViewerTest, ShowingAgainKeepsTheThumbnailsAndThePageUnlessRenewed) {
  Load(3);
  std::vector<TPagethumb*> first;
  Show(false, [&](TWNDViewManual& viewer) {
    Click("BNext");
    first = viewer.Thumbs();
  });
  Show(false, [&](TWNDViewManual& viewer) {
    // The pointers are compared, so equality means that the very same widgets were kept and not
    // rebuilt.
    EXPECT_EQ(viewer.Thumbs(), first);
    EXPECT_EQ(viewer.CurrentPage(), 2);
  });
  // The document now has five pages, so the viewer has to be told it is renewed to rebuild its
  // thumbnails and return to page 1.
  Load(5);
  Show(true, [&](TWNDViewManual& viewer) {
    EXPECT_EQ(viewer.Thumbs().size(), 5u);
    EXPECT_EQ(viewer.CurrentPage(), 1);
  });
}

TEST_F(ManualViewerTest, PrintingToAPdfFileGivesTheManualsPageCount) {
  Load(3);
  const std::filesystem::path printed = folder_ / "printed.pdf";
  Show(false, [&](TWNDViewManual& viewer) {
    // Output to a PDF file needs no installed printer. The printer is local to the callback, so
    // the file is finished before its pages are counted.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printed.string()));
    viewer.PrintTo(printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("Manual memvia"));
  });
  EXPECT_EQ(PdfinfoPages(printed), 3);
}

TEST_F(ManualViewerTest, WithoutPrintersPrintingIsRefused) {
  // The refusal can only be reached where no printer is installed.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has printers";
  Load(1);
  dialogs_.AnswerMessage(QMessageBox::Ok);
  Show(false, [&](TWNDViewManual&) { Click("BPrint"); });
  EXPECT_EQ(foundation::MessageTexts(dialogs_),
            QStringList{QStringLiteral("No hay impresoras instaladas")});
}

// The page's margin, away from its number, as the page and its thumbnail show it.
TEST_F(ManualViewerTest, PagesAndThumbnailsShowOnWhitePaper) {
  Load(2);
  Show(false, [&](TWNDViewManual& viewer) {
    const QImage page = Child<QLabel>(viewer, "imapage")->pixmap().toImage();
    // A page rendered without a paper colour would leave its margin transparent or dark, so a
    // point away from the number is read.
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));
    const QImage thumb = viewer.Thumbs()[1]->grab().toImage();
    EXPECT_EQ(thumb.pixel(6, 6), qRgb(255, 255, 255));
  });
}

TEST_F(ManualViewerTest, APageThatCannotBeRenderedIsABlankOfItsFixedSize) {
  Load(1);
  // Page 7 does not exist in a one-page manual. The call must still return a picture, whose 100 x
  // 150 size does not come from the page or the 96 dpi.
  EXPECT_EQ(TWNDViewManual::RenderPage(*document_, 7, 96).size(), QSize(100, 150));
}

}  // namespace
}  // namespace shell
