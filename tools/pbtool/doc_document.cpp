/*
 * Opens document archives and turns the page numbers typed for them into indexes, throwing when
 * either can't be done.
 */
#include "doc_document.h"

#include "engine/engine_init.h"
#include "named_failure.h"
#include "platform/number_text.h"
#include "usage_error.h"

namespace pbtool {

std::unique_ptr<engine::TdtpDocument> OpenDocument(const std::string& fileName) {
  engine::InitEngine();
  auto document = std::make_unique<engine::TdtpDocument>();
  OpenNamed(fileName, [&] { document->LoadFromFile(fileName); });
  return document;
}

int PageIndex(const engine::TdtpDocument& document, const std::string& text) {
  int32_t number = 0;
  // With 3 pages, "1" gives index 0 and "3" gives 2, while "0", "4" and "x" are refused; an empty
  // document refuses every number.
  if (!platform::TryParseInt(text, number) || number < 1 || number > document.GetPageCount())
    throw UsageError("no page " + text + " (the document has " +
                     std::to_string(document.GetPageCount()) + ")");
  return number - 1;
}

}  // namespace pbtool
