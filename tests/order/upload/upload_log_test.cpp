/*
 * Checks how TUploadLog turns FTP control lines into log lines. Each case feeds one line to a new
 * log, then compares what Lines() and Text() return, so no case sees another's entries.
 */
#include "order/upload/upload_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace order {
namespace {

using foundation::TFtpLineDirection;

TEST(UploadLog, LogsControlLinesByDirectionLengthAndPassword) {
  struct Case {
    TFtpLineDirection direction;
    std::string line;
    std::string logged;  // empty: left out
  };
  // With the four characters of "CWD " these make lines of 50 and 51 characters. The sent line of
  // 51 is left out, while a received line of 51 is kept.
  const std::string fifty(46, 'x'), fiftyOne(47, 'x');
  const std::vector<Case> cases = {
      {TFtpLineDirection::Received, "230 User entrada logged in", "<<- 230 User entrada logged in"},
      {TFtpLineDirection::Sent, "USER entrada", "->> USER entrada"},
      {TFtpLineDirection::Sent, "PASS ***", "->> PASS"},
      {TFtpLineDirection::Sent, "PASS Entrada-2051", "->> PASS"},
      {TFtpLineDirection::Sent, "CWD " + fifty, "->> CWD " + fifty},
      {TFtpLineDirection::Sent, "CWD " + fiftyOne, ""},
      {TFtpLineDirection::Received, "250 " + fiftyOne, "<<- 250 " + fiftyOne},
  };
  for (const Case& c : cases) {
    TUploadLog log;
    log.AddFtpLine(c.direction, c.line);
    const std::vector<std::string> lines = log.Lines();
    if (c.logged.empty()) {
      EXPECT_TRUE(lines.empty()) << c.line;
      continue;
    }
    // Stops here on a wrong count, as the checks below index lines[0].
    ASSERT_EQ(lines.size(), 1u) << c.line;
    // "hh:mm:ss.zzz " comes first.
    EXPECT_EQ(lines[0].substr(13), c.logged) << c.line;
    EXPECT_EQ(lines[0][2], ':') << lines[0];
    EXPECT_EQ(log.Text(), lines[0] + "\n");
  }
}

}  // namespace
}  // namespace order
