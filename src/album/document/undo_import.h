#pragma once

#include <string>

namespace album {

class TDocument;

// The working name of the picture's undo copy, imported into the document's working folder;
// empty when the undo folder holds no copy of it (or no name is given).
std::string ImportUndoCopy(TDocument& document, const std::string& fileName);

}  // namespace album
