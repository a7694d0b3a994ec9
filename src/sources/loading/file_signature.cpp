/*
 * Answers whether a file carries a signature and turns a std::exception from the checks into
 * false, so that one unreadable file does not stop its caller.
 */
#include "sources/loading/file_signature.h"

#include <exception>

#include "foundation/settings/settings.h"

namespace sources {

bool FileCarriesSignature(const std::filesystem::path& file, const std::string& signature) {
  try {
    if (foundation::FileEndsWithSignature(file, signature)) return true;
    // Reached only when the plain ending did not match.
    return signature == foundation::PackagePassword() && foundation::FileHasPictureSignature(file);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace sources

namespace sources {

bool FileCarriesItemSignature(const std::filesystem::path& file) {
  try {
    return foundation::FileHasPictureSignature(file);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace sources
