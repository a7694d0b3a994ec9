#include "foundation/soap/curl_library.h"

#include <gtest/gtest.h>

#include <string>

namespace foundation {
namespace {

// A library that is not installed, and one that is but is no libcurl, fail with a text that
// names what is missing; the transfer that needed it reports that text.
TEST(CurlLibrary, AMissingLibraryOrFunctionIsNamed) {
  const struct {
    const char* soname;
    const char* message;
  } cases[] = {
      {"libpb-no-such-curl.so.4", "The network library libpb-no-such-curl.so.4 cannot be loaded: "},
      {"libz.so.1", "The network library libz.so.1 has no function curl_global_init."},
  };
  for (const auto& c : cases) {
    try {
      const TCurlLibrary library(c.soname);
      ADD_FAILURE() << c.soname << " loaded";
    } catch (const ECurlUnavailable& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

TEST(CurlLibrary, TheInstalledLibraryHasEveryFunction) {
  const TCurlLibrary library(TCurlLibrary::kSoname);
  EXPECT_STREQ(library.EasyStrerror(CURLE_OK), "No error");
}

}  // namespace
}  // namespace foundation
