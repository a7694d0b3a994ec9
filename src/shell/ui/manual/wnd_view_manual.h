#pragma once

#include <QDialog>
#include <QImage>
#include <vector>

class QLabel;
class QPrinter;
class QScrollArea;

namespace platform {
class IPdfDocument;
}

namespace foundation {
class TLinkedTranslator;
}

namespace shell {

class TPagethumb;

// "Manual de usuario": the manual's current page at 96 dpi, a column of page thumbnails, the
// first, previous, next and last page, printing of the whole manual, and "Cerrar". The
// document is the caller's for the time the window is shown.
class TWNDViewManual : public QDialog {
  Q_OBJECT

 public:
  TWNDViewManual();
  ~TWNDViewManual() override;

  // Rebuilds the page and the thumbnails on the first showing and after a new manual; shows
  // the window modally.
  void ShowManual(platform::IPdfDocument& document, bool renewed);

  // A page (1-based) at a resolution; 100 x 150 pixels of white when it cannot be rendered.
  static QImage RenderPage(platform::IPdfDocument& document, int page, int dpi);

  int CurrentPage() const { return FCurrent; }
  int PageCount() const { return FPageCount; }
  const std::vector<TPagethumb*>& Thumbs() const { return FThumbs; }

  void ImgBtnNouClick();  // first page
  void BPriorClick();
  void BNextClick();
  void ImgBtnNou2Click();  // last page
  void BprintClick();
  // Every page onto the printer, fitted to its printable area, turned to its orientation and
  // centred. Raises std::runtime_error when the printer refuses.
  void PrintTo(QPrinter& printer);

  static constexpr int kPageDpi = 96;
  // Pages are printed at the printer's resolution, at most this: a PDF printer says 1200.
  static constexpr int kMaxPrintDpi = 300;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  // From the document of the current showing.
  QImage RenderCurrent(int page, int dpi) const;
  void ShowPage(int page);
  void SelectThumb(int page);

  platform::IPdfDocument* FDocument = nullptr;
  int FPageCount = 0;
  int FCurrent = 1;
  bool FLoaded = false;
  int FDragStart = 0;
  std::vector<TPagethumb*> FThumbs;
  QLabel* FPage;
  QScrollArea* FPageArea;
  QScrollArea* FThumbArea;
  QWidget* FThumbBox;
  foundation::TLinkedTranslator* FTexts;
};

}  // namespace shell
