/*
 * Checks the loading of the disc burning and disc image libraries at run time, against the ones
 * installed on the machine. The constructor takes both library names and throws when either cannot
 * be used, so the tests need only construct the object and look at the error.
 */
#include "order/burn/burn_libraries.h"

#include <gtest/gtest.h>

#include <string>

namespace order {
namespace {

TEST(BurnLibraries, TheInstalledLibrariesHaveEveryFunction) {
  const TBurnLibraries libraries(TBurnLibraries::kBurnSoname, TBurnLibraries::kIsoSoname);
  EXPECT_STREQ(libraries.IsoErrorToMsg(ISO_CANCELED), "Operation canceled");
}

// Either library missing, or one that is not what it should be, is named with what it lacks.
TEST(BurnLibraries, AMissingLibraryOrFunctionIsNamed) {
  // The last two cases name zlib, which loads but has none of the wanted functions, so they get
  // past loading and fail at the lookup.
  const struct {
    const char* burn;
    const char* iso;
    const char* message;
  } cases[] = {
      {"libpb-no-such-burn.so.4", TBurnLibraries::kIsoSoname,
       "The disc burning library libpb-no-such-burn.so.4 cannot be loaded: "},
      {TBurnLibraries::kBurnSoname, "libpb-no-such-isofs.so.6",
       "The disc image library libpb-no-such-isofs.so.6 cannot be loaded: "},
      {"libz.so.1", TBurnLibraries::kIsoSoname,
       "The disc burning library libz.so.1 has no function burn_disc_add_session."},
      {TBurnLibraries::kBurnSoname, "libz.so.1",
       "The disc image library libz.so.1 has no function iso_error_to_msg."},
  };
  for (const auto& c : cases) {
    try {
      const TBurnLibraries libraries(c.burn, c.iso);
      ADD_FAILURE() << c.burn << " and " << c.iso << " loaded";
    } catch (const platform::ELibraryUnavailable& error) {
      // Finding the text at position 0 compares only the start, as the system's own reason may
      // follow the colon.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

}  // namespace
}  // namespace order
