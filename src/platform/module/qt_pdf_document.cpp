/*
 * Forwards loading, page counts, page sizes and rendering to FDocument, reducing Qt's load error
 * to true or false.
 */
#include "platform/module/qt_pdf_document.h"

namespace platform {

bool TQtPdfDocument::Load(const QString& file) {
  return FDocument.load(file) == QPdfDocument::Error::None;
}

int TQtPdfDocument::PageCount() const { return FDocument.pageCount(); }

QSizeF TQtPdfDocument::PagePointSize(int page) const { return FDocument.pagePointSize(page); }

QImage TQtPdfDocument::Render(int page, const QSize& size) { return FDocument.render(page, size); }

}  // namespace platform
