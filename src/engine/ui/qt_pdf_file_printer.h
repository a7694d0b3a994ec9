#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QPrinter>

#include "engine/document/printer.h"
#include "engine/ui/qt_printer.h"
#include "platform/safe_file.h"

namespace engine {

// The engine's printer into a PDF file, as a safe save: the sheets go to a temporary file beside
// the target, which replaces the target only once the whole document is printed (EndDoc). A
// print that fails or is aborted part-way, or a process killed meanwhile, leaves the old file as
// it was.
//
//   TQtPdfFilePrinter pdf("album.pdf");
//   document.SetPrinter(&pdf);
//   document.Print(pages);
class TQtPdfFilePrinter : public IPrinter {
 public:
  explicit TQtPdfFilePrinter(std::filesystem::path target,
                             QPrinter::PrinterMode mode = QPrinter::HighResolution);
  TQtPdfFilePrinter(const TQtPdfFilePrinter&) = delete;
  TQtPdfFilePrinter& operator=(const TQtPdfFilePrinter&) = delete;

  // For the page size, orientation and resolution; its output file is this printer's business.
  QPrinter& Printer() { return FPrinter; }

  void BeginDoc(const std::string& title) override;
  void NewPage() override;
  // Ends the document and puts the file in place.
  void EndDoc() override;
  void Abort() override;
  platform::TPoint PhysicalSize() const override { return FOutput.PhysicalSize(); }
  platform::TPoint PhysicalOffset() const override { return FOutput.PhysicalOffset(); }
  int Resolution() const override { return FOutput.Resolution(); }
  IPageCanvas& Canvas() override { return FOutput.Canvas(); }

 private:
  std::filesystem::path FTarget;
  QPrinter FPrinter;
  std::optional<platform::TSafeFile> FFile;
  // Goes first, so that an unfinished document is aborted before its file is removed.
  TQtPrinter FOutput{FPrinter};
};

}  // namespace engine
