#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace platform {

// The pages of a PDF file, read by the web module's PDF engine (web_module.h). Pages count
// from 0.
class IPdfDocument {
 public:
  virtual ~IPdfDocument() = default;
  // False when the file cannot be read as a PDF document.
  virtual bool Load(const QString& file) = 0;
  virtual int PageCount() const = 0;
  // In points; empty for a page the document does not have.
  virtual QSizeF PagePointSize(int page) const = 0;
  // The page scaled to the size; a null image when it cannot be rendered.
  virtual QImage Render(int page, const QSize& size) = 0;
};

}  // namespace platform
