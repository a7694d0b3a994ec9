#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A shared library or one of its functions that cannot be loaded; the text names the library,
// and the function when the library loaded without it.
class ELibraryUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A shared library opened by its soname while the program runs instead of recorded as needed at
// link time: the dynamic loader loads, relocates and searches every needed library at each start,
// whether the user reaches the feature or not. Functions are resolved by name into pointers of
// their declared types (decltype(&function)), so the library's header gives the types and the
// calls keep them. The library is closed with this.
class TSharedLibrary {
 public:
  // Opens the library with every symbol bound now and none made global. What names it in the
  // errors ("network library"). Raises ELibraryUnavailable when it cannot be loaded.
  TSharedLibrary(const std::string& soname, const std::string& what);
  ~TSharedLibrary();
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;

  // Points function at the library's function of that name; raises ELibraryUnavailable naming
  // both when the library has none.
  template <class TFunction>
  void Resolve(TFunction& function, const char* name) const {
    function = reinterpret_cast<TFunction>(Symbol(name));
  }

 private:
  void* Symbol(const char* name) const;

  std::string FName;  // what and soname, as the errors give them
  void* FHandle;
};

// The process's table of a library's functions (TTable::Shared()) for an operation whose failures
// raise TError: a library that cannot be loaded fails as that operation, and the caller tells the
// user as it does of any other failure.
template <class TTable, class TError>
const TTable& LoadedFor() {
  try {
    return TTable::Shared();
  } catch (const ELibraryUnavailable& unavailable) {
    throw TError(unavailable.what());
  }
}

}  // namespace platform
