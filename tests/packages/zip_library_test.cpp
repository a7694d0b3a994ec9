/*
 * Checks that TZipLibrary finds its functions in a shared library at run time and refuses a
 * library that lacks them.
 */
#include "packages/zip_library.h"

#include <gtest/gtest.h>

#include <string>

namespace packages {
namespace {

TEST(ZipLibrary, TheInstalledLibraryHasEveryFunction) {
  const TZipLibrary library(TZipLibrary::kSoname);
  zip_error_t error;
  library.ErrorInitWithCode(&error, ZIP_ER_WRONGPASSWD);
  EXPECT_STREQ(library.ErrorStrerror(&error), "Wrong password provided");
  library.ErrorFini(&error);
}

TEST(ZipLibrary, ALibraryThatIsNoLibzipIsNamed) {
  try {
    // This library loads but has no zip_open, so the constructor itself must throw.
    const TZipLibrary library("libz.so.1");
    ADD_FAILURE() << "libz.so.1 loaded";
  } catch (const platform::ELibraryUnavailable& error) {
    EXPECT_STREQ(error.what(), "The archive library libz.so.1 has no function zip_open.");
  }
}

}  // namespace
}  // namespace packages
