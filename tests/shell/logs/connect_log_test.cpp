/*
 * Follows one connection log through its life: closed, opened, written, closed again. The file is
 * read back with the independent decoder, which also checks that each line ends in CR LF.
 */
#include "foundation/soap/connect_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_decoder.h"
#include "shell_fixture.h"
#include "support/files.h"

namespace shell {
namespace {

TEST(ConnectLog, WritesOneEncipheredLinePerEntry) {
  ShellInstallation installation;
  const auto file = installation.Bin() / "connect.log";
  // Content of an earlier run, there to show that opening starts the file afresh and that a closed
  // log leaves it alone.
  testsupport::WriteFileBytes(file, "old run\r\n");
  foundation::TConnectLog log(file);
  log.Log("before opening");
  EXPECT_EQ(testsupport::ReadFileBytes(file), "old run\r\n") << "a closed log writes nothing";
  log.Open();
  // Opening an open log again must do no harm; the three entries below still arrive once each.
  log.Open();
  for (const char* text :
       {"Checking ServerOnline", "Conexi\xC3\xB3n establecida", "Checking ServerOnline"})
    log.Log(text);
  log.Close();
  log.Log("after closing");
  EXPECT_EQ(DecodeLog(file, ShellInstallation::kPass),
            (std::vector<std::string>{"Checking ServerOnline", "Conexi\xF3n establecida",
                                      "Checking ServerOnline"}))
      << "Windows-1252 text; the old file is gone";
  const std::vector<std::string> raw = RawLogLines(file);
  ASSERT_EQ(raw.size(), 3u);
  // Holds because the cipher restarts on every line; a key stream running on would make the third
  // line differ from the first.
  EXPECT_EQ(raw[0], raw[2]) << "equal texts give equal lines";
  EXPECT_NE(raw[0], raw[1]);
}

}  // namespace
}  // namespace shell
