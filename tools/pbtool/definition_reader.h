#pragma once

#include <string>

namespace album {
class TDocument;
}

namespace pbtool {

// Reads an album definition into the document as the program opens a project; its pictures
// are looked up in imagesFolder (none: the definition's own paths).
void ReadDefinitionInto(album::TDocument& document, const std::string& definition,
                        const std::string& imagesFolder = {});

}  // namespace pbtool
