#pragma once

#include <filesystem>
#include <string>

namespace sources {

// Whether the file ends with the signature; when the signature is the package password, a
// picture signed with the derived marker counts as well. An unreadable file carries none.
bool FileCarriesSignature(const std::filesystem::path& file, const std::string& signature);

}  // namespace sources

namespace sources {

// Whether a resource picture is a collection item: it ends with the package password or the
// marker derived from it. An unreadable file is none.
bool FileCarriesItemSignature(const std::filesystem::path& file);

}  // namespace sources
