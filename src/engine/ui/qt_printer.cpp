/*
 * Keeps a painter active on the printer from BeginDoc to EndDoc or Abort, with a canvas over it
 * for the same span. Failures reported by Qt are thrown as exceptions.
 */
#include "engine/ui/qt_printer.h"

#include <QPrinter>
#include <stdexcept>

namespace engine {

namespace {

// Printing failures of the print service.
class EPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

TQtPrinter::~TQtPrinter() {
  if (FPainter.isActive()) Abort();
}

void TQtPrinter::BeginDoc(const std::string& title) {
  FPrinter.setDocName(QString::fromStdString(title));
  // Starting the painter also opens the first page, so NewPage is needed only between pages.
  if (!FPainter.begin(&FPrinter)) throw EPrinterError("Printing could not start");
  FCanvas.emplace(FPainter);
}

void TQtPrinter::NewPage() {
  if (!FPrinter.newPage()) throw EPrinterError("The printer refused a new page");
}

void TQtPrinter::EndDoc() {
  // The canvas goes first because it refers to the painter; from here on Canvas() throws.
  FCanvas.reset();
  if (!FPainter.end()) throw EPrinterError("Printing could not be finished");
}

void TQtPrinter::Abort() {
  FCanvas.reset();
  FPrinter.abort();
  if (FPainter.isActive()) FPainter.end();
}

platform::TPoint TQtPrinter::PhysicalSize() const {
  const QRectF paper = FPrinter.paperRect(QPrinter::DevicePixel);
  return {qRound(paper.width()), qRound(paper.height())};
}

platform::TPoint TQtPrinter::PhysicalOffset() const {
  // The unprintable margin at the top left: a printable area starting at (100, 120) on paper
  // starting at (0, 0) gives (100, 120).
  const QPointF offset = FPrinter.pageRect(QPrinter::DevicePixel).topLeft() -
                         FPrinter.paperRect(QPrinter::DevicePixel).topLeft();
  return {qRound(offset.x()), qRound(offset.y())};
}

int TQtPrinter::Resolution() const { return FPrinter.resolution(); }

IPageCanvas& TQtPrinter::Canvas() {
  if (!FCanvas) throw EPrinterError("No page is being printed");
  return *FCanvas;
}

}  // namespace engine
