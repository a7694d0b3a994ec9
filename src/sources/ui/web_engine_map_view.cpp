/*
 * Adapts the web module's view to IMapViewWidget, passing pages and scripts on as Qt strings. The
 * first finished load sets FHasDocument, and until then Grab refuses to take a picture.
 */
#include "sources/ui/web_engine_map_view.h"

#include <QImage>
#include <QWidget>
#include <cstring>

#include "platform/ui/web_module_loader.h"
#include "platform/unhandled.h"

namespace sources {

TWebEngineMapView::TWebEngineMapView(QWidget* parent)
    : FView(platform::TWebModuleLoader::Get().NewWebView(parent)) {
  FView->Widget()->setObjectName(QStringLiteral("WB"));
  // The load's result is ignored, so a failed load also counts as a document and raises the event.
  FView->OnLoadFinished = [this](bool) {
    FHasDocument = true;
    platform::RunGuarded("TWNDGoogleMaps.WBDocumentComplete", [this] {
      if (OnDocumentComplete) OnDocumentComplete();
    });
  };
}

QWidget* TWebEngineMapView::Widget() { return FView->Widget(); }

void TWebEngineMapView::Navigate(const QString& address) { FView->Load(QUrl(address)); }

// The page's relative links are resolved against baseAddress.
void TWebEngineMapView::WriteHtml(const std::string& html, const std::string& baseAddress) {
  FView->SetHtml(QString::fromStdString(html), QUrl(QString::fromStdString(baseAddress)));
}

void TWebEngineMapView::RunJavaScript(const std::string& code) {
  FView->RunJavaScript(QString::fromStdString(code));
}

// On false the picture is left as it was, since it is resized only once there is an image to copy.
bool TWebEngineMapView::Grab(platform::TBitmap32& picture) {
  if (!FHasDocument) return false;
  const QImage image = FView->Widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return false;
  picture.SetSize(image.width(), image.height());
  // Copied row by row, each side giving its own row address; a row 826 pixels wide is 3304 bytes.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(picture.ScanLine(y), image.constScanLine(y), size_t(image.width()) * 4);
  return true;
}

TMapViewFactory WebEngineMapViewFactory() {
  return [](QWidget* parent) { return std::make_unique<TWebEngineMapView>(parent); };
}

}  // namespace sources
