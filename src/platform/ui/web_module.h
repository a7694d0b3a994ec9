#pragma once

#include <memory>

#include "platform/ui/pdf_document.h"
#include "platform/ui/web_view.h"

class QWidget;

namespace platform {

// The program's parts that need Qt WebEngine or Qt PDF, built as a module of their own that the
// program loads on first use (web_module_loader.h): the executable does not link those
// libraries, whose loading would take most of its start.
class IWebModule {
 public:
  virtual ~IWebModule() = default;
  virtual std::unique_ptr<IWebView> NewWebView(QWidget* parent) = 0;
  virtual std::unique_ptr<IPdfDocument> NewPdfDocument() = 0;
};

// The module's one exported function: its process-wide instance.
using TWebModuleEntry = IWebModule* (*)();
inline constexpr char kWebModuleEntry[] = "pb_web_module";

}  // namespace platform
