#pragma once

#include <stdexcept>
#include <string>

namespace sources {

// Raised for a download that cannot be a collection: not a ".zip" or a name that is not a
// plain XML name.
class ECollectionName : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A collection's name becomes a folder and an element of "index.rec": at most 64 ASCII
// letters, digits, "_", "-" and ".", beginning with a letter or "_", and not "xml...".
bool IsValidCollectionName(const std::string& name);
// Raises ECollectionName unless the name is valid.
void CheckCollectionName(const std::string& name);

// The collection of a download address: its last path segment without ".zip" (query and
// fragment ignored). Raises ECollectionName for anything else.
std::string CollectionNameFromAddress(const std::string& address);

}  // namespace sources
