#include "sources/ui/web_engine_map_view.h"

#include <QImage>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstring>

#include "platform/unhandled.h"

namespace sources {

TWebEngineMapView::TWebEngineMapView(QWidget* parent) : FView(new QWebEngineView(parent)) {
  FView->setObjectName(QStringLiteral("WB"));
  QObject::connect(FView, &QWebEngineView::loadFinished, FView, [this](bool) {
    FHasDocument = true;
    platform::RunGuarded("TWNDGoogleMaps.WBDocumentComplete", [this] {
      if (OnDocumentComplete) OnDocumentComplete();
    });
  });
}

TWebEngineMapView::~TWebEngineMapView() = default;

QWidget* TWebEngineMapView::Widget() { return FView; }

void TWebEngineMapView::Navigate(const QString& address) { FView->load(QUrl(address)); }

void TWebEngineMapView::WriteHtml(const std::string& html, const std::string& baseAddress) {
  FView->setHtml(QString::fromStdString(html), QUrl(QString::fromStdString(baseAddress)));
}

void TWebEngineMapView::RunJavaScript(const std::string& code) {
  FView->page()->runJavaScript(QString::fromStdString(code));
}

bool TWebEngineMapView::Grab(platform::TBitmap32& picture) {
  if (!FHasDocument) return false;
  const QImage image = FView->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return false;
  picture.SetSize(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(picture.ScanLine(y), image.constScanLine(y), size_t(image.width()) * 4);
  return true;
}

TMapViewFactory WebEngineMapViewFactory() {
  return [](QWidget* parent) { return std::make_unique<TWebEngineMapView>(parent); };
}

}  // namespace sources
