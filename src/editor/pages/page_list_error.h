#pragma once

#include <stdexcept>

namespace editor {

// A page list asked to fill its pictures before a document was bound to it.
class EPageListError : public std::runtime_error {
 public:
  static constexpr const char* kNoDocument =
      "Abans has d\xC2\xB4"
      "assignar un document";
  EPageListError() : std::runtime_error(kNoDocument) {}
};

}  // namespace editor
