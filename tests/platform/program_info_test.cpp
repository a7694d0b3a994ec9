/*
 * Checks that the title is the program's name, a space and its version.
 */
#include "platform/program_info.h"

#include <gtest/gtest.h>

#include "platform/build_info.h"

TEST(ProgramInfo, TitleNamesProgramAndVersion) {
  EXPECT_EQ(platform::ProgramTitle(),
            std::string(platform::kProgramName) + " " + platform::kProgramVersion);
}
