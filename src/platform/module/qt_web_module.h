#pragma once

#include "platform/ui/web_module.h"

namespace platform {

// The web module over Qt WebEngine and Qt PDF.
class TQtWebModule : public IWebModule {
 public:
  std::unique_ptr<IWebView> NewWebView(QWidget* parent) override;
  std::unique_ptr<IPdfDocument> NewPdfDocument() override;
};

}  // namespace platform
