// One stream through the upload's FTP protocol against the lab stand-in's FTP side.
#include "order/upload/order_ftp.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "order/upload/upload_log.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/labsim_ftp.h"

namespace order {
namespace {

using testsupport::LabsimFtp;

testsupport::LabsimOptions Lab() {
  testsupport::LabsimOptions options;
  options.executable = PB_LABSIM_EXECUTABLE;
  return options;
}

size_t Count(const std::vector<std::string>& commands, const std::string& verb) {
  size_t n = 0;
  for (const std::string& command : commands) n += command.starts_with(verb) ? 1 : 0;
  return n;
}

uint32_t Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The upload's protocol for order 4711 of distributor DIST7 into the lab's inbox.
struct TInboxFtp {
  TInboxFtp(const LabsimFtp& lab, const TUploadTimings& timings)
      : Ftp({"127.0.0.1:" + std::to_string(lab.FtpPort()), LabsimFtp::kInboxUser,
             LabsimFtp::kInboxPassword, true},
            "DIST7", "4711", Log, timings, Abort) {}
  TUploadLog Log;
  const std::atomic<bool> Abort{false};
  TOrderFtp Ftp;
};

// The server reads each part of the stream only after a pause longer than the time-out, so the
// transfer's reply comes too late and would answer the next command: the session is given up,
// and the stream's CRC is asked on a new one, where the whole stream counts as sent.
TEST(OrderFtp, AStreamWhoseReplyCameTooLateIsCheckedOnANewSession) {
  LabsimFtp lab(Lab(), {"slow-appe:500"});
  TUploadTimings timings;
  timings.FtpTimeoutMs = 300;
  timings.CrcRecheck = std::chrono::milliseconds(1500);
  timings.RetryPause = std::chrono::milliseconds(10);
  TInboxFtp inbox(lab, timings);
  TOrderFtp& ftp = inbox.Ftp;
  ASSERT_TRUE(ftp.Open(false)) << inbox.Log.Text();
  ASSERT_TRUE(ftp.VerifiesCrc());
  const std::string bytes(3000, 'x');
  platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  const uint32_t crc = Crc32(bytes);

  const TPacket sent = ftp.PutStream(stream, crc);
  EXPECT_EQ(sent.Name, "DIST7_4711_0.tmp");
  EXPECT_EQ(sent.Crc, crc);
  const std::vector<std::string> commands = lab.FtpCommands();
  EXPECT_EQ(Count(commands, "APPE"), 1u) << "the stream is not sent again";
  EXPECT_EQ(Count(commands, "USER"), 2u) << "a new session for the check";
  EXPECT_EQ(commands.back(), "XCRC \"DIST7_4711_0.tmp\"");
  EXPECT_EQ(testsupport::ReadFileBytes(lab.Inbox() / "DIST7_4711" / sent.Name), bytes);
}

// The server's features hold for a whole session: they are asked once, and every stream of the
// session is still checked by its CRC.
TEST(OrderFtp, ASessionAsksItsFeaturesOnceAndChecksEveryStream) {
  LabsimFtp lab(Lab());
  const TUploadTimings timings;
  TInboxFtp inbox(lab, timings);
  TOrderFtp& ftp = inbox.Ftp;
  ASSERT_TRUE(ftp.Open(false)) << inbox.Log.Text();
  const std::string parts[] = {std::string(5000, 'a'), std::string(7000, 'b')};
  for (const std::string& bytes : parts) {
    platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ftp.PutStream(stream, Crc32(bytes));
  }
  ftp.Close();

  const std::vector<std::string> commands = lab.FtpCommands();
  EXPECT_EQ(Count(commands, "FEAT"), 1u);
  EXPECT_EQ(Count(commands, "XCRC \"DIST7_4711_0.tmp\""), 1u);
  EXPECT_EQ(Count(commands, "XCRC \"DIST7_4711_1.tmp\""), 1u);
  EXPECT_EQ(testsupport::ReadFileBytes(lab.Inbox() / "DIST7_4711" / "DIST7_4711_1.tmp"), parts[1]);
}

}  // namespace
}  // namespace order
