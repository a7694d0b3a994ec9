#include <string>
#include <vector>

#include "document_fuzz.h"
#include "engine/document/bitmap32_page_canvas.h"
#include "engine/document/dtp_document.h"
#include "engine/engine_init.h"
#include "fuzz_reader.h"
#include "platform/bitmap32.h"
#include "platform/memory_stream.h"

namespace {

using documentfuzz::Require;

// Renders the current page into a small bitmap, as a page list's preview would.
void RenderCurrentPage(engine::TdtpDocument& document) {
  engine::TdtpPage* page = document.GetCurrentPage();
  if (!page) return;
  platform::TBitmap32 target(32, 24);
  engine::TBitmap32PageCanvas canvas(target);
  page->PaintToCanvas(canvas, target.BoundsRect(), 0, 0, false, false, true);
}

// Saves the document and opens what was saved: a document that opened saves into one that opens.
void RequireSavesAndReopens(engine::TdtpDocument& document) {
  platform::TMemoryStream saved;
  document.SaveToStream(saved);
  saved.SetPosition(0);
  engine::TdtpDocument reopened;
  reopened.LoadFromStream(saved);
  Require(reopened.GetPageCount() == document.GetPageCount(), "the saved pages did not reopen");
}

}  // namespace

// Opens the bytes as a document archive; when that works, renders the first page and saves it
// back. Only engine errors may come out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::InitEngine();
  engine::TdtpDocument document;
  platform::TMemoryStream input(std::vector<uint8_t>(data, data + size));
  try {
    document.LoadFromStream(input);
  } catch (const std::runtime_error& error) {
    documentfuzz::RequireEngineError(error);
    return 0;
  }
  try {
    RenderCurrentPage(document);
  } catch (const std::runtime_error& error) {
    documentfuzz::RequireEngineError(error);
  }
  RequireSavesAndReopens(document);
  return 0;
}
