#include "platform/shared_library.h"

#include <dlfcn.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// A library that is not installed, and one that is but lacks the function, fail with a text
// that names the library and the function.
TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamed) {
  const struct {
    const char* soname;
    const char* function;
    const char* message;
  } cases[] = {
      {"libpb-no-such-library.so.1", "zlibVersion",
       "The test library libpb-no-such-library.so.1 cannot be loaded: "},
      {"libz.so.1", "pb_no_such_function",
       "The test library libz.so.1 has no function "
       "pb_no_such_function."},
  };
  for (const auto& c : cases) {
    try {
      const TSharedLibrary library(c.soname, "test library");
      decltype(&zlibVersion) function = nullptr;
      library.Resolve(function, c.function);
      ADD_FAILURE() << c.soname << " gave " << c.function;
    } catch (const ELibraryUnavailable& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

// The function resolved by name is the library's own, called through its declared type.
TEST(SharedLibrary, AResolvedFunctionIsTheLibrarys) {
  const TSharedLibrary library("libz.so.1", "compression library");
  decltype(&zlibVersion) version = nullptr;
  library.Resolve(version, "zlibVersion");
  EXPECT_STREQ(version(), ZLIB_VERSION);
}

// Whether the process has the library loaded, without loading it.
bool IsLoaded(const char* soname) {
  void* const handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);  // that look-up took a reference of its own
  return handle != nullptr;
}

// The library is closed with its object: one the process had not loaded is gone again.
TEST(SharedLibrary, TheLibraryIsClosedWithIt) {
  constexpr const char* kSoname = "libzip.so.4";
  if (IsLoaded(kSoname)) GTEST_SKIP() << kSoname << " is linked into the tests";
  {
    const TSharedLibrary library(kSoname, "archive library");
    EXPECT_TRUE(IsLoaded(kSoname));
  }
  EXPECT_FALSE(IsLoaded(kSoname));
}

}  // namespace
}  // namespace platform
