/*
 * Checks that the run-time binding to libtiff works with the installed library and refuses another
 * library with a message that names it.
 */
#include "engine/raster/tiff_library.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(TiffLibrary, TheInstalledLibraryHasEveryFunction) {
  const TTiffLibrary library(TTiffLibrary::kSoname);
  TIFFOpenOptions* const options = library.OpenOptionsAlloc();
  EXPECT_NE(options, nullptr);
  library.OpenOptionsFree(options);
}

TEST(TiffLibrary, ALibraryThatIsNoLibtiffIsNamed) {
  try {
    // zlib is a real shared library without TIFF functions, so the function lookup fails.
    const TTiffLibrary library("libz.so.1");
    ADD_FAILURE() << "libz.so.1 loaded";
  } catch (const platform::ELibraryUnavailable& error) {
    EXPECT_STREQ(error.what(), "The TIFF library libz.so.1 has no function TIFFClientOpenExt.");
  }
}

}  // namespace
}  // namespace engine
