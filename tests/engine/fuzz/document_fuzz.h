#pragma once

// Checks shared by the document's fuzz targets: the engine's own errors may come out of bad
// input; anything else (a bare library error, a broken invariant) stops the run as a finding.

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeinfo>

namespace documentfuzz {

[[noreturn]] inline void Finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

inline void Require(bool condition, const char* what) {
  if (!condition) Finding(what);
}

// The engine raises its own classes; the standard library's generic ones mean an unchecked path.
inline void RequireEngineError(const std::runtime_error& error) {
  const std::type_info& type = typeid(error);
  if (type == typeid(std::runtime_error) || type == typeid(std::range_error) ||
      type == typeid(std::overflow_error) || type == typeid(std::underflow_error) ||
      type == typeid(std::system_error))
    Finding(std::string("not an engine error: ") + type.name() + ": " + error.what());
}

}  // namespace documentfuzz
