// pbtool-print FILE OUT.pdf [PAGE...]
//     what "pbtool doc print" runs: prints the pages (from 1; all by default) on A4 into a PDF
//     file, each page fitted to the sheet and turned a quarter when that makes it larger. Kept
//     apart so that pbtool itself starts without Qt.
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

#include <cstdio>
#include <exception>
#include <vector>

#include "../commands.h"
#include "../doc_document.h"
#include "engine/ui/qt_printer.h"

namespace {

int Print(const pbtool::Args& args) {
  if (args.size() < 2) throw pbtool::UsageError{"usage: pbtool doc print FILE OUT.pdf [PAGE...]"};
  std::unique_ptr<engine::TdtpDocument> document = pbtool::OpenDocument(args[0]);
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
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(args[1]));
  printer.setPageSize(QPageSize(QPageSize::A4));
  engine::TQtPrinter output(printer);
  document->SetPrintQuality(engine::pqMedium);
  document->SetPrinter(&output);
  document->Print(pages);
  std::printf("%s: %zu pages\n", args[1].c_str(), pages.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Print(pbtool::Args(argv + 1, argv + argc));
  } catch (const pbtool::UsageError& error) {
    std::fprintf(stderr, "pbtool: %s\n", error.message.c_str());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pbtool: %s\n", error.what());
    return 1;
  }
}
