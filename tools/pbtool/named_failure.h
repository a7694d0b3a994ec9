#pragma once

#include <stdexcept>
#include <string>

namespace pbtool {

// Runs open(), and when it fails with a text that leaves the file out ("header is corrupted"),
// fails again with the file's name in front, so that every I/O error names its file.
template <class TOpen>
auto OpenNamed(const std::string& file, TOpen&& open) {
  try {
    return open();
  } catch (const std::runtime_error& error) {
    if (std::string(error.what()).find(file) != std::string::npos) throw;
    throw std::runtime_error(file + ": " + error.what());
  }
}

}  // namespace pbtool
