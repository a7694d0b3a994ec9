#pragma once

#include <memory>
#include <string>

#include "engine/document/dtp_document.h"

namespace pbtool {

// The helper program that prints documents to PDF ("pbtool doc print"), beside pbtool.
inline constexpr const char* kPrintHelper = "pbtool-print";

// The document archive, with the engine's registries filled first; a failure names the file.
std::unique_ptr<engine::TdtpDocument> OpenDocument(const std::string& fileName);

// A page number from 1 as the index of a page of the document; UsageError for another text.
int PageIndex(const engine::TdtpDocument& document, const std::string& text);

}  // namespace pbtool
