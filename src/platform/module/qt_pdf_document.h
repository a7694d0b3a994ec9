#pragma once

#include <QPdfDocument>

#include "platform/ui/pdf_document.h"

namespace platform {

// A PDF document over Qt PDF.
class TQtPdfDocument : public IPdfDocument {
 public:
  bool Load(const QString& file) override;
  int PageCount() const override;
  QSizeF PagePointSize(int page) const override;
  QImage Render(int page, const QSize& size) override;

 private:
  QPdfDocument FDocument;
};

}  // namespace platform
