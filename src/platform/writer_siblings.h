#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace platform {

// The temporaries a safe writer keeps beside its target while it works: "." + the target's
// name + "." + a random suffix of lower-case letters and digits + an extension (".tmp", ".new",
// ...). A live writer holds each of them locked (flock, shared) from shortly after it makes it
// until it is done with it.
std::filesystem::path NewWriterSibling(const std::filesystem::path& target,
                                       std::string_view extension);
// Removes the target's temporaries of these extensions that killed writers left: not locked,
// and older than a writer needs to lock what it has just made. A folder goes with what it holds.
void RemoveStaleWriterSiblings(const std::filesystem::path& target,
                               std::initializer_list<std::string_view> extensions);

}  // namespace platform
