#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/memory_stream.h"

namespace engine {

class TzsStorage;

// The byte layout that shape and effect strings share: a count of archive streams, each as its
// 8-bit name and its bytes (none when the archive lacks it), then a complete XML document. All
// integers are 32-bit little-endian, every part length-prefixed.
struct TResourcePackage {
  std::vector<std::pair<std::string, std::unique_ptr<platform::TMemoryStream>>> Streams;
  pugi::xml_document Xml;
};

// Packs the named streams of the archive (none without one) and the document.
std::string PackResources(TzsStorage* storage, const std::vector<std::string>& names,
                          const pugi::xml_document& xml);
// Checks the whole package before anything is applied; raises EShapeStringError when it does not
// hold what its lengths promise and EXmlError for XML that does not parse.
void UnpackResources(std::string_view package, TResourcePackage& out);
// The non-empty streams into the archive, replacing namesakes; nothing without an archive.
void StoreResources(TzsStorage* storage, TResourcePackage& package);

}  // namespace engine
