// TdtpDocument: printing page lists, each page fitted to the whole sheet and turned a quarter
// when that makes it larger.
#include <algorithm>

#include "engine/document/dtp_document.h"
#include "engine/document/printer.h"

namespace engine {

// Each fixed quality doubles the value of the one before. pqDevice gives 0, so no fixed resolution
// is passed to PaintToCanvas.
float TdtpDocument::PrinterDpm() const {
  switch (FPrintQuality) {
    case pqLow:
      return 5.905512f;
    case pqMedium:
      return 11.811024f;
    case pqHigh:
      return 23.622047f;
    case pqDevice:
      break;
  }
  return 0;
}

void TdtpDocument::Print(const std::vector<int>& pages) {
  CheckNotBusy();
  if (!FPrinter) throw EDocumentError("No printer is installed");
  const int count = static_cast<int>(pages.size());
  DoProgress(ptPrint, 0, count, 0);
  FPrinter->BeginDoc("Document");
  try {
    for (int k = 0; k < count; ++k) {
      DoProgress(ptPrint, k + 1, count, static_cast<double>(k) / count);
      if (TdtpPage* page = GetPages(pages[k])) PrintPage(*page);
      // A new sheet is started only between pages, so none follows the last.
      if (k + 1 < count) {
        FPrinter->NewPage();
        DoProgress(ptPrint, k + 1, count, static_cast<double>(k + 1) / count);
      }
    }
  } catch (...) {
    // A failed job is aborted instead of being ended as complete.
    FPrinter->Abort();
    throw;
  }
  FPrinter->EndDoc();
  DoProgress(ptPrint, count, count, 1);
}

void TdtpDocument::PrintPage(TdtpPage& page) {
  const platform::TPoint size = FPrinter->PhysicalSize();
  const platform::TPoint offset = FPrinter->PhysicalOffset();
  // The canvas origin is the corner of the printable area, so the sheet starts at minus the
  // offset: an offset of 50 and a width of 2000 give -50 to 1950.
  const platform::TRect rect{-offset.X, -offset.Y, size.X - offset.X, size.Y - offset.Y};
  const double w = rect.Width();
  const double h = rect.Height();
  const double pageWidth = page.GetPageWidth();
  const double pageHeight = page.GetPageHeight();
  // Compares the scale that fits with and without a quarter turn. A 300 by 200 page on a 200 by
  // 300 sheet fits at 1 turned and 0.67 unturned, so it is turned. Equal scales leave it unturned.
  const bool turn =
      std::min(h / pageWidth, w / pageHeight) > std::min(w / pageWidth, h / pageHeight);
  page.PaintToCanvas(FPrinter->Canvas(), rect, PrinterDpm(), turn ? 1 : 0, false, false, false);
}

}  // namespace engine
