// pbtool-print FILE OUT.pdf [PAGE...]
//     what "pbtool doc print" runs once it has checked its arguments: prints the pages (from 1; all
//     by default) on A4 into a PDF file, each page fitted to the sheet and turned a quarter when
//     that makes it larger; OUT.pdf is replaced only once every page is printed. Kept apart so
//     that pbtool itself starts without Qt.
#include <QGuiApplication>
#include <QPageSize>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "doc_document.h"
#include "engine/ui/qt_pdf_file_printer.h"
#include "progress.h"

namespace {

void Print(const std::vector<std::string>& args) {
  std::unique_ptr<engine::TdtpDocument> document = pbtool::OpenDocument(args.at(0));
  std::vector<int> pages;
  for (size_t i = 2; i < args.size(); ++i) pages.push_back(pbtool::PageIndex(*document, args[i]));
  if (args.size() == 2)
    for (int i = 0; i < document->GetPageCount(); ++i) pages.push_back(i);
  // The PDF writer needs a GUI application; no display is needed for it.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "pbtool-print";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  engine::TQtPdfFilePrinter output(args.at(1));
  output.Printer().setPageSize(QPageSize(QPageSize::A4));
  document->SetPrintQuality(engine::pqMedium);
  document->SetPrinter(&output);
  {
    pbtool::TProgress progress("printing");
    document->OnProgress = [&progress](engine::TdtpDocument*, engine::TProgressType, int count,
                                       int total, float percent) {
      progress.Show(100.0 * percent,
                    "page " + std::to_string(count) + " of " + std::to_string(total));
    };
    document->Print(pages);
  }
  std::printf("%s: %zu pages\n", args[1].c_str(), pages.size());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Print(std::vector<std::string>(argv + 1, argv + argc));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pbtool: doc print: %s\n", error.what());
    return 1;
  }
}
