// The FTP client's text rules: reply framing, server addresses and listing lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/ftp/ftp_error.h"
#include "foundation/ftp/ftp_host.h"
#include "foundation/ftp/ftp_listing.h"
#include "foundation/ftp/ftp_reply.h"

namespace foundation {
namespace {

struct ReplyCase {
  const char* name;
  std::vector<std::string> lines;
  // Counts from 1 because the test raises its own counter before it calls Add.
  size_t completeAt;  // 1-based line that completes the reply
  int code;
  std::string text;
};

TEST(FtpReplyParser, FramesSingleAndMultiLineReplies) {
  const std::vector<ReplyCase> cases = {
      {"single", {"220 ready"}, 1, 220, "ready"},
      {"code alone", {"200"}, 1, 200, ""},
      {"multi-line feature list",
       {"211-Features:", " XCRC", "211-not the end", "211 End"},
       4,
       211,
       "End"},
      {"proftpd's XCRC", {"250-Computing CRC32 digest", "250 C782E87D"}, 2, 250, "C782E87D"},
      {"inner line with another code", {"250-a", "226 inner", "250 last"}, 3, 250, "last"},
  };
  for (const ReplyCase& c : cases) {
    TFtpReplyParser parser;
    std::optional<TFtpReply> reply;
    size_t at = 0;
    // Lines go in singly until Add gives a reply. In the feature list "211-Features:" opens the
    // block, and neither " XCRC" nor "211-not the end" closes it; "211 End", the same code
    // followed by a space, does, so at stops at 4.
    for (const std::string& line : c.lines) {
      ++at;
      reply = parser.Add(line);
      if (reply) break;
    }
    // An assertion that ends the test, because the lines below dereference reply.
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(at, c.completeAt) << c.name;
    EXPECT_EQ(reply->Code, c.code) << c.name;
    // Text is the last line without its code: "250 C782E87D" gives "C782E87D", and the "250-" line
    // before it does not show up.
    EXPECT_EQ(reply->Text(), c.text) << c.name;
    EXPECT_EQ(reply->Lines.size(), c.completeAt) << c.name;
  }
}

TEST(FtpReplyParser, RefusesAReplyWithoutCode) {
  TFtpReplyParser parser;
  EXPECT_THROW(parser.Add("hello"), EFtpError);
}

TEST(FtpHost, ParsesHostAndOptionalPort) {
  struct Case {
    const char* text;
    std::string host;
    int port;
  };
  // Without a port the result is 21. The brackets keep the colons of an IPv6 address apart from
  // the one before the port, and Host comes without them.
  const Case cases[] = {{"ftp.lab.invalid", "ftp.lab.invalid", 21},
                        {"127.0.0.1:2121", "127.0.0.1", 2121},
                        {"[::1]:2100", "::1", 2100},
                        {"[::1]", "::1", 21}};
  for (const Case& c : cases) {
    const TFtpHost host = TFtpHost::Parse(c.text);
    EXPECT_EQ(host.Host, c.host) << c.text;
    EXPECT_EQ(host.Port, c.port) << c.text;
  }
  // Ports 0 and 70000 lie outside 1 to 65535, "21x" has a trailing letter and "[::1" lacks its
  // closing bracket.
  for (const char* bad : {"", ":21", "host:0", "host:70000", "host:21x", "[::1"})
    EXPECT_THROW(TFtpHost::Parse(bad), EFtpError) << bad;
}

TEST(FtpListing, ReadsFolderNamesOfEveryForm) {
  struct Case {
    const char* line;
    bool machine;
    std::optional<std::string> folder;
  };
  // "cdir" is the listed folder itself and so gives no name. A link counts as a folder under its
  // own name, cut before " -> ". Spaces inside a name survive in both forms.
  const Case cases[] = {
      {"type=dir;modify=20240101000000; Plantillas 2024", true, "Plantillas 2024"},
      {"type=cdir;perm=fl; .", true, std::nullopt},
      {"type=file;size=10; a.nvt2", true, std::nullopt},
      {"drwxr-xr-x   2 lab  lab  4096 Jan  1 10:00 my folder", false, "my folder"},
      {"-rw-r--r--   1 lab  lab  4096 Jan  1 10:00 file.nvt2", false, std::nullopt},
      {"lrwxrwxrwx   1 lab  lab     9 Jan  1 10:00 link -> target", false, "link"},
      {"01-01-24  10:00AM       <DIR>          Albums", false, "Albums"},
      {"01-01-24  10:00AM              1234 file.nvt2", false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TFtpListing::FolderName(c.line, c.machine), c.folder) << c.line;
  // Names compare without regard to case, and a file of the same name is no match.
  EXPECT_TRUE(TFtpListing::HasFolder({"type=file; x", "type=dir; ALBUMES"}, "albumes", true));
  EXPECT_FALSE(TFtpListing::HasFolder({"type=file; albumes"}, "albumes", true));
}

}  // namespace
}  // namespace foundation
