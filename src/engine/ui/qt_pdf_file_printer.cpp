/*
 * Passes each job on to an inner printer that writes to a temporary file, held from BeginDoc until
 * EndDoc or Abort.
 */
#include "engine/ui/qt_pdf_file_printer.h"

#include <utility>

namespace engine {

TQtPdfFilePrinter::TQtPdfFilePrinter(std::filesystem::path target, QPrinter::PrinterMode mode)
    : FTarget(std::move(target)), FPrinter(mode) {
  FPrinter.setOutputFormat(QPrinter::PdfFormat);
}

void TQtPdfFilePrinter::BeginDoc(const std::string& title) {
  FFile.emplace(FTarget);
  FPrinter.setOutputFileName(QString::fromStdString(FFile->TempPath().string()));
  FOutput.BeginDoc(title);
}

void TQtPdfFilePrinter::NewPage() { FOutput.NewPage(); }

void TQtPdfFilePrinter::EndDoc() {
  // Ending the painter completes the PDF, so it comes before Commit; if it throws, Commit is not
  // reached.
  FOutput.EndDoc();
  FFile->Commit();
  FFile.reset();
}

// Dropping the unfinished file removes it.
void TQtPdfFilePrinter::Abort() {
  FOutput.Abort();
  FFile.reset();
}

}  // namespace engine
