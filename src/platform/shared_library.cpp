/*
 * Wraps dlopen, dlsym and dlclose: the handle taken in the constructor serves each Symbol lookup
 * and is closed by the destructor, so resolved functions must not be called after that.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

TSharedLibrary::TSharedLibrary(const std::string& soname, const std::string& what)
    : FName("The " + what + " " + soname), FHandle(dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  // Throwing here means the object never exists, so its destructor cannot hand a null handle to
  // dlclose.
  if (FHandle == nullptr) throw ELibraryUnavailable(FName + " cannot be loaded: " + dlerror());
}

TSharedLibrary::~TSharedLibrary() { dlclose(FHandle); }

void* TSharedLibrary::Symbol(const char* name) const {
  void* const symbol = dlsym(FHandle, name);
  if (symbol == nullptr) throw ELibraryUnavailable(FName + " has no function " + name + ".");
  return symbol;
}

}  // namespace platform
