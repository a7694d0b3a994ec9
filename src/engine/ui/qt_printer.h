#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPainter>

#include "engine/document/printer.h"
#include "engine/ui/qt_page_canvas.h"

class QPrinter;

namespace engine {

// The engine's printer over a Qt printer (a print device or a PDF file), which the caller sets
// up and keeps.
class TQtPrinter : public IPrinter {
 public:
  explicit TQtPrinter(QPrinter& printer) : FPrinter(printer) {}
  ~TQtPrinter() override;

  void BeginDoc(const std::string& title) override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  platform::TPoint PhysicalSize() const override;
  platform::TPoint PhysicalOffset() const override;
  int Resolution() const override;
  IPageCanvas& Canvas() override;

 private:
  QPrinter& FPrinter;
  QPainter FPainter;
  std::optional<TQtPageCanvas> FCanvas;
};

}  // namespace engine
