/*
 * Makes the Qt-backed web view and PDF document, and exports a C-named function through which
 * callers reach their factory.
 */
#include "platform/module/qt_web_module.h"

#include "platform/module/qt_pdf_document.h"
#include "platform/module/web_engine_view.h"

namespace platform {

std::unique_ptr<IWebView> TQtWebModule::NewWebView(QWidget* parent) {
  return std::make_unique<TWebEngineView>(parent);
}

std::unique_ptr<IPdfDocument> TQtWebModule::NewPdfDocument() {
  return std::make_unique<TQtPdfDocument>();
}

}  // namespace platform

extern "C" __attribute__((visibility("default"))) platform::IWebModule* pb_web_module() {
  // One instance serves every call; callers must not delete it.
  static platform::TQtWebModule module;
  return &module;
}
