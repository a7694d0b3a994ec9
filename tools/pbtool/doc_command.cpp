// Document archives: their pages and settings shown, a page rendered as the printer gets it, pages
// printed on A4 into a PDF file, each fitted to the sheet and turned a quarter when that makes it
// larger; the PDF is replaced only once every page is printed.
#include <unistd.h>

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands.h"
#include "doc_document.h"
#include "engine/document/bitmap32_page_canvas.h"
#include "engine/document/dtp_document.h"
#include "engine/pixels/round_int.h"
#include "engine/raster/png_helpers.h"
#include "engine/storage/xml_values.h"
#include "foundation/settings/app_folders.h"
#include "platform/memory_stream.h"
#include "platform/number_text.h"

namespace pbtool {
namespace {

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
  engine::SaveBitmap32ToPngFile(target, args[2], true, engine::kFastPngLevel);
  std::printf("%s: %d x %d pixels\n", args[2].c_str(), width, height);
}

// Printing needs Qt: it runs in the helper beside pbtool, so that the other commands start
// without loading it. The pages are checked here, so that a bad one is a usage error.
void Print(const TInvocation& call) {
  const Args& args = call.Operands();
  const std::unique_ptr<engine::TdtpDocument> document = OpenDocument(args[0]);
  for (size_t i = 2; i < args.size(); ++i) PageIndex(*document, args[i]);
  const std::string helper = (foundation::TAppFolders::ExecutableDir() / kPrintHelper).string();
  std::vector<char*> argv{const_cast<char*>(helper.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  ::execv(helper.c_str(), argv.data());
  throw std::runtime_error("cannot start " + helper + ": " + std::strerror(errno));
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
