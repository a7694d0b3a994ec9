// Document archives: their pages and settings shown, a page rendered as the printer gets it, pages
// printed on A4 into a PDF file, each fitted to the sheet and turned a quarter when that makes it
// larger; the PDF is replaced only once every page is printed.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageSize>

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "engine/document/bitmap32_page_canvas.h"
#include "engine/document/dtp_document.h"
#include "engine/engine_init.h"
#include "engine/pixels/round_int.h"
#include "engine/raster/png_helpers.h"
#include "engine/storage/xml_values.h"
#include "engine/ui/qt_pdf_file_printer.h"
#include "named_failure.h"
#include "platform/memory_stream.h"
#include "platform/number_text.h"
#include "progress.h"

namespace pbtool {
namespace {

std::unique_ptr<engine::TdtpDocument> OpenDocument(const std::string& fileName) {
  engine::InitEngine();
  auto document = std::make_unique<engine::TdtpDocument>();
  OpenNamed(fileName, [&] { document->LoadFromFile(fileName); });
  return document;
}

// A page number from 1 as the index of a page of the document.
int PageIndex(const engine::TdtpDocument& document, const std::string& text) {
  int32_t number = 0;
  if (!platform::TryParseInt(text, number) || number < 1 || number > document.GetPageCount())
    throw UsageError("no page " + text + " (the document has " +
                     std::to_string(document.GetPageCount()) + ")");
  return number - 1;
}

void Show(const TInvocation& call) {
  const Args& args = call.Operands();
  std::unique_ptr<engine::TdtpDocument> document = OpenDocument(args[0]);
  std::printf("pages: %d\n", document->GetPageCount());
  for (int i = 0; i < document->GetPageCount(); ++i) {
    engine::TdtpPage& page = *document->GetPages(i);
    try {
      page.EnsureLoaded();
      std::printf("  page %d: %g x %g mm, %d shapes\n", i + 1, page.GetPageWidth(),
                  page.GetPageHeight(), page.GetShapeCount());
    } catch (const std::exception& error) {
      std::printf("  page %d: cannot be read: %s\n", i + 1, error.what());
    }
  }
  platform::TMemoryStream index;
  document->Storage()->ReadStream(engine::TdtpDocument::kIndexStream, index);
  pugi::xml_document settings;
  engine::LoadXmlFromString(settings, std::string(index.Bytes().begin(), index.Bytes().end()));
  std::printf("settings:\n");
  for (pugi::xml_node node : settings.document_element().children())
    std::printf("  %s = %s\n", node.name(), node.child_value());
}

void Render(const TInvocation& call) {
  const Args& args = call.Operands();
  double scale = engine::TdtpPage::kPreviewDpm;
  if (args.size() == 4 &&
      (!platform::TryParseFloat(args[3], scale) || !(scale > 0) || !std::isfinite(scale)))
    throw UsageError("the scale is a positive number of dots per millimetre: " + args[3]);
  std::unique_ptr<engine::TdtpDocument> document = OpenDocument(args[0]);
  engine::TdtpPage& page = *document->GetPages(PageIndex(*document, args[1]));
  page.EnsureLoaded();
  const int width = engine::RoundInt(page.GetPageWidth() * scale);
  const int height = engine::RoundInt(page.GetPageHeight() * scale);
  platform::TBitmap32 target(width, height);
  target.Clear(0xFFFFFFFF);
  engine::TBitmap32PageCanvas canvas(target);
  page.PaintToCanvas(canvas, target.BoundsRect(), static_cast<float>(scale), 0, false, false, true);
  engine::SaveBitmap32ToPngFile(target, args[2], true, 6);
  std::printf("%s: %d x %d pixels\n", args[2].c_str(), width, height);
}

void Print(const TInvocation& call) {
  const Args& args = call.Operands();
  std::unique_ptr<engine::TdtpDocument> document = OpenDocument(args[0]);
  std::vector<int> pages;
  for (size_t i = 2; i < args.size(); ++i) pages.push_back(PageIndex(*document, args[i]));
  if (args.size() == 2)
    for (int i = 0; i < document->GetPageCount(); ++i) pages.push_back(i);
  // The PDF writer needs a GUI application; no display is needed for it.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "pbtool";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  engine::TQtPdfFilePrinter output(args[1]);
  output.Printer().setPageSize(QPageSize(QPageSize::A4));
  document->SetPrintQuality(engine::pqMedium);
  document->SetPrinter(&output);
  {
    TProgress progress("printing");
    document->OnProgress = [&progress](engine::TdtpDocument*, engine::TProgressType, int count,
                                       int total, float percent) {
      progress.Show(100.0 * percent,
                    "page " + std::to_string(count) + " of " + std::to_string(total));
    };
    document->Print(pages);
  }
  std::printf("%s: %zu pages\n", args[1].c_str(), pages.size());
}

}  // namespace

const TCommandGroup& DocGroup() {
  static const TCommandGroup group{
      "doc",
      "show a document archive's pages and settings, render a page, print pages to PDF",
      false,
      {{"show",
        "FILE",
        "list the pages (size in millimetres, shape count) and the settings",
        {},
        Show},
       {"render",
        "FILE PAGE OUT.png [SCALE]",
        "render page PAGE (from 1) as the printer gets it at SCALE dots per millimetre (150 dpi)",
        {},
        Render},
       {"print",
        "FILE OUT.pdf [PAGE...]",
        "print the pages (from 1; all by default) on A4 into a PDF file",
        {},
        Print}}};
  return group;
}

}  // namespace pbtool
