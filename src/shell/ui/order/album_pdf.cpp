/*
 * Paints each album page as one bitmap across a whole PDF page. The PDF grows in a memory buffer,
 * and the file is touched once, at the end.
 */
#include "shell/ui/order/album_pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "album/document/document.h"
#include "album/document/page.h"
#include "platform/bitmap32.h"
#include "platform/safe_file.h"
#include "platform/ui/bitmap32_image.h"

namespace shell {

namespace {

QPageSize SizeOf(const album::TPage& page) {
  return QPageSize(QSizeF(page.GetPageWidth(), page.GetPageHeight()), QPageSize::Millimeter);
}

}  // namespace

void TAlbumPdf::Write(album::TDocument& document, const std::filesystem::path& file) {
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&bytes);
    pdf.setResolution(static_cast<int>(kDpi));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (int i = 0; i < document.GetPageCount(); ++i) {
      album::TPage& page = *document.GetPage(i);
      // A page size counts for the page started next, so it is set before begin() or newPage(). At
      // 150 dpi a page 254 mm wide (10 inches) gives pdf.width() 1500.
      pdf.setPageSize(SizeOf(page));
      if (i == 0)
        painter.begin(&pdf);
      else
        pdf.newPage();
      platform::TBitmap32 picture;
      document.RenderPageShape(page, picture, false, kDpi);
      painter.drawImage(QRect(QPoint(0, 0), QSize(pdf.width(), pdf.height())),
                        platform::Bitmap32AsQImage(picture));
    }
    // An album without pages never begins the painter.
    if (painter.isActive()) painter.end();
  }
  // The writer's block has closed by now, so the buffer holds the complete PDF.
  platform::SafeSaveFile(
      file, std::string_view(bytes.data().constData(), static_cast<size_t>(bytes.data().size())));
}

}  // namespace shell
