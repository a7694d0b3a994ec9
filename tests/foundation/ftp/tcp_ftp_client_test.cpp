// The FTP client against its real peers: the lab stand-in's FTP side and Debian's proftpd.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ftp/ftp_error.h"
#include "foundation/ftp/ftp_listing.h"
#include "foundation/ftp/tcp_ftp_client.h"
#include "support/files.h"
#include "support/labsim_ftp.h"
#include "support/proftpd_server.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

using testsupport::LabsimFtp;

testsupport::LabsimOptions Lab() {
  testsupport::LabsimOptions options;
  options.executable = PB_LABSIM_EXECUTABLE;
  return options;
}

// Starts zlib's CRC-32 at 0 and narrows its wider result to 32 bits, so it compares directly with
// what Crc returns.
uint32_t Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Some bytes of every value, more than one transfer chunk.
std::string TemplateBytes() {
  std::string bytes;
  // The i / 251 term shifts the pattern as it goes on, so it does not simply repeat after 256
  // bytes: byte 0 is 0, byte 256 is (1792 + 1) & 0xFF = 1. A lost, doubled or swapped chunk
  // therefore changes the content and not just the length.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 251) & 0xFF));
  return bytes;
}

// A client together with the record of its control lines. The log is declared before the client,
// so it exists before OnLine can write to it and outlives the client on destruction. The callback
// holds this, so a Session must stay where it was built and not be copied or moved.
struct Session {
  std::vector<std::string> log;
  TTcpFtpClient ftp;
  Session(int port, const char* user, const char* password, TFtpDataMode mode)
      : ftp({.Host = "127.0.0.1",
             .Port = port,
             .User = user,
             .Password = password,
             .DataMode = mode,
             .TimeoutMs = 5000,
             .OnLine = [this](TFtpLineDirection d, std::string_view line) {
               // The "> " and "< " marks keep the two directions apart; Sent relies on them so
               // that a server reply cannot pass for a command.
               log.push_back((d == TFtpLineDirection::Sent ? "> " : "< ") + std::string(line));
             }}) {}
  bool Sent(const std::string& prefix) const {
    for (const std::string& line : log)
      if (line.starts_with("> " + prefix)) return true;
    return false;
  }
  // Joins the chunks in the order Retrieve hands them over. If the transfer fails, the exception
  // passes through and the bytes gathered so far are dropped.
  std::string Fetch(const std::string& name) {
    std::string bytes;
    ftp.Retrieve(name, [&](const char* data, size_t size) { bytes.append(data, size); });
    return bytes;
  }
};

TEST(TcpFtpClient, OpensDataConnectionsInEveryModeAndFallsBack) {
  struct Case {
    const char* name;
    TFtpDataMode mode;
    std::vector<std::string> faults;
    const char* command;  // the data command that must have been used
  };
  // The "no-extended" rows make the server refuse EPSV or EPRT, so the client has to try the older
  // command on the same session. The last column is looked up in the log, which shows that the
  // intended path ran and not merely that the bytes arrived.
  const std::vector<Case> cases = {
      {"EPSV", TFtpDataMode::Passive, {}, "EPSV"},
      {"PASV after a refused EPSV", TFtpDataMode::Passive, {"no-extended"}, "PASV"},
      {"EPRT", TFtpDataMode::Active, {}, "EPRT"},
      {"PORT after a refused EPRT", TFtpDataMode::Active, {"no-extended"}, "PORT"},
  };
  const std::string bytes = TemplateBytes();
  for (const Case& c : cases) {
    LabsimFtp lab(Lab(), c.faults);
    lab.AddTemplate("libros/a.nvt2", bytes);
    Session s(lab.FtpPort(), LabsimFtp::kAlbumsUser, LabsimFtp::kAlbumsPassword, c.mode);
    s.ftp.Connect();
    // Binary comes before Size and Fetch, because a server may refuse SIZE in ASCII mode, as
    // proftpd does further down, and the fetched bytes must match exactly.
    s.ftp.SetBinary();
    s.ftp.ChangeDir("libros");
    EXPECT_EQ(s.ftp.Size("a.nvt2"), static_cast<int64_t>(bytes.size())) << c.name;
    EXPECT_EQ(s.Fetch("a.nvt2"), bytes) << c.name;
    EXPECT_EQ(s.ftp.Crc("a.nvt2"), Crc32(bytes)) << c.name;
    // A second transfer on the same session still works.
    EXPECT_EQ(s.ftp.List(true).size(), 1u) << c.name;
    EXPECT_TRUE(s.Sent(c.command)) << c.name;
    s.ftp.Disconnect();
    EXPECT_FALSE(s.ftp.Connected()) << c.name;
  }
}

TEST(TcpFtpClient, NeverLogsThePassword) {
  LabsimFtp lab(Lab());
  Session s(lab.FtpPort(), LabsimFtp::kAlbumsUser, LabsimFtp::kAlbumsPassword,
            TFtpDataMode::Passive);
  s.ftp.Connect();
  s.ftp.Features();
  s.ftp.Disconnect();
  // Finding the masked line shows that the login did reach the log; without it the search below
  // would also succeed on an empty log.
  EXPECT_TRUE(s.Sent("PASS ***"));
  for (const std::string& line : s.log)
    EXPECT_EQ(line.find(LabsimFtp::kAlbumsPassword), std::string::npos) << line;
}

TEST(TcpFtpClient, RefusesLineBreaksInArgumentsBeforeSending) {
  LabsimFtp lab(Lab());
  lab.AddTemplate("a.nvt2", "x");
  Session s(lab.FtpPort(), LabsimFtp::kInboxUser, LabsimFtp::kInboxPassword, TFtpDataMode::Passive);
  s.ftp.Connect();
  // Taken after the login, so the count covers its lines and any growth comes from the calls
  // below.
  const size_t logged = s.log.size();
  // Sent as it stands, the first name would put a second command, DELE, on the control connection.
  // The other two show that a lone line feed or carriage return is refused as well.
  for (const std::string bad : {"a\r\nDELE b", "a\nMKD b", "a\rb"}) {
    EXPECT_THROW(s.ftp.ChangeDir(bad), EFtpError);
    EXPECT_THROW(s.ftp.MakeDir(bad), EFtpError);
    EXPECT_THROW(s.ftp.Crc(bad), EFtpError);
    // The source reports its end at once, so an accepted name could at most create an empty file,
    // which the inbox check at the end would notice.
    EXPECT_THROW(s.ftp.Append(bad, [](char*, size_t) { return size_t{0}; }), EFtpError);
  }
  EXPECT_EQ(s.log.size(), logged) << "nothing may be sent";
  EXPECT_TRUE(std::filesystem::is_empty(lab.Inbox()));
}

TEST(TcpFtpClient, AppendsIntoTheInboxWhichTheTemplateAccountCannot) {
  LabsimFtp lab(Lab());
  Session inbox(lab.FtpPort(), LabsimFtp::kInboxUser, LabsimFtp::kInboxPassword,
                TFtpDataMode::Passive);
  inbox.ftp.Connect();
  inbox.ftp.SetBinary();
  inbox.ftp.MakeDir("pedido");
  inbox.ftp.ChangeDir("pedido");
  // Two uploads to one name: the second must continue the file and not replace it, so 6 + 6 bytes
  // give the size 12 checked below.
  for (const std::string part : {"first-", "second"}) {
    size_t offset = 0;
    // The client asks this source for bytes until it returns 0. It copies no more than the buffer
    // takes and keeps its place in offset: a 4-byte buffer would get 4, 2 and then 0 bytes.
    inbox.ftp.Append("order.zip", [&](char* buffer, size_t size) {
      const size_t n = std::min(size, part.size() - offset);
      part.copy(buffer, n, offset);
      offset += n;
      return n;
    });
  }
  EXPECT_EQ(inbox.ftp.Size("order.zip"), 12);
  inbox.ftp.ChangeDirUp();
  // Back in the parent folder, the plain listing must show the new folder; the upper-case spelling
  // matches because HasFolder ignores case.
  EXPECT_TRUE(TFtpListing::HasFolder(inbox.ftp.List(false), "PEDIDO", false));
  // Reads the file from the server's own disk folder, so the check does not depend on the client.
  EXPECT_EQ(testsupport::ReadFileBytes(lab.Inbox() / "pedido" / "order.zip"), "first-second");

  Session albums(lab.FtpPort(), LabsimFtp::kAlbumsUser, LabsimFtp::kAlbumsPassword,
                 TFtpDataMode::Passive);
  albums.ftp.Connect();
  // Written out as try and catch because the reply code matters too. ADD_FAILURE records the
  // failure without throwing, so the handler does not swallow it.
  try {
    albums.ftp.MakeDir("x");
    ADD_FAILURE() << "the template tree is read-only";
  } catch (const EFtpError& e) {
    EXPECT_EQ(e.Code(), 550);
  }
  EXPECT_THROW(albums.ftp.ChangeDir(".."), EFtpError) << "no path leaves the account's root";
}

TEST(TcpFtpClient, ReportsRefusedLoginsAndBrokenTransfers) {
  {
    LabsimFtp lab(Lab());
    // The user exists but the password is wrong, so Connect must throw with the server's 530 and
    // leave the client unconnected.
    Session s(lab.FtpPort(), LabsimFtp::kAlbumsUser, "wrong", TFtpDataMode::Passive);
    try {
      s.ftp.Connect();
      ADD_FAILURE() << "a wrong password logs in";
    } catch (const EFtpError& e) {
      EXPECT_EQ(e.Code(), 530);
    }
    EXPECT_FALSE(s.ftp.Connected());
  }
  LabsimFtp lab(Lab(), {"short-retr"});
  lab.AddTemplate("a.nvt2", TemplateBytes());
  Session s(lab.FtpPort(), LabsimFtp::kAlbumsUser, LabsimFtp::kAlbumsPassword,
            TFtpDataMode::Passive);
  s.ftp.Connect();
  s.ftp.SetBinary();
  EXPECT_THROW(s.Fetch("a.nvt2"), EFtpError);
  EXPECT_TRUE(s.ftp.Connected()) << "the session survives a broken transfer";
  // A command on the same control connection shows that replies are still in step: one left over
  // from the broken transfer would be read here as the answer to SIZE.
  EXPECT_EQ(s.ftp.Size("a.nvt2"), 200000);
}

TEST(TcpFtpClient, TakesTheCrcFromOneOrSeveralReplyLines) {
  const std::string bytes = TemplateBytes();
  for (const char* fault : {"", "multiline-xcrc"}) {
    // Tests the first character, so an empty name yields an empty fault list and not a list with
    // one nameless fault.
    LabsimFtp lab(Lab(), *fault ? std::vector<std::string>{fault} : std::vector<std::string>{});
    lab.AddTemplate("a.nvt2", bytes);
    Session s(lab.FtpPort(), LabsimFtp::kAlbumsUser, LabsimFtp::kAlbumsPassword,
              TFtpDataMode::Passive);
    s.ftp.Connect();
    const std::vector<std::string> features = s.ftp.Features();
    EXPECT_NE(std::find(features.begin(), features.end(), "XCRC \"filename\""), features.end())
        << "feature lines come without the reply code";
    EXPECT_EQ(s.ftp.Crc("a.nvt2"), Crc32(bytes)) << fault;
    // A file the server does not have gives no value and no exception, unlike a name with a line
    // break, which throws.
    EXPECT_EQ(s.ftp.Crc("missing.nvt2"), std::nullopt) << fault;
  }
}

TEST(TcpFtpClient, WorksWithProftpd) {
  if (!testsupport::ProftpdServer::Available())
    GTEST_SKIP() << "proftpd is not installed (Debian package proftpd-core)";
  testsupport::TempDir home;
  const std::string bytes = TemplateBytes();
  std::filesystem::create_directories(home / "uno" / "dos");
  testsupport::WriteFileBytes(home / "uno" / "dos" / "a.nvt2", bytes);
  testsupport::ProftpdServer proftpd(home.path());
  // Both passes work in the same home folder, so the first has to leave it as it found it.
  for (const TFtpDataMode mode : {TFtpDataMode::Passive, TFtpDataMode::Active}) {
    Session s(proftpd.port(), testsupport::ProftpdServer::kUser,
              testsupport::ProftpdServer::kPassword, mode);
    s.ftp.Connect();
    bool xcrc = false;
    for (const std::string& feature : s.ftp.Features()) xcrc = xcrc || feature == "XCRC";
    EXPECT_TRUE(xcrc) << "mod_digest offers XCRC";
    // Has to stay ahead of SetBinary: it checks the ASCII mode a new session starts in.
    EXPECT_THROW(s.ftp.Size("uno/dos/a.nvt2"), EFtpError) << "proftpd refuses SIZE in ASCII";
    s.ftp.SetBinary();
    EXPECT_TRUE(TFtpListing::HasFolder(s.ftp.List(true), "uno", true));
    EXPECT_TRUE(TFtpListing::HasFolder(s.ftp.List(false), "uno", false));
    s.ftp.ChangeDir("uno");
    s.ftp.ChangeDir("dos");
    EXPECT_EQ(s.ftp.Size("a.nvt2"), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(s.Fetch("a.nvt2"), bytes);
    EXPECT_EQ(s.ftp.Crc("a.nvt2"), Crc32(bytes));
    // Goes from uno/dos up to uno, so the new folder becomes uno/nueva, the path removed at the
    // end of the pass.
    s.ftp.ChangeDirUp();
    s.ftp.MakeDir("nueva");
    s.ftp.ChangeDir("nueva");
    const std::string part = "appended";
    bool done = false;
    s.ftp.Append("x.bin", [&](char* buffer, size_t) {
      // The second call returns 0, which ends the upload; without the flag the same eight bytes
      // would be handed over again and again.
      if (done) return size_t{0};
      done = true;
      part.copy(buffer, part.size());
      return part.size();
    });
    EXPECT_EQ(s.ftp.Size("x.bin"), 8);
    s.ftp.Disconnect();
    // Left in place, the folder would already exist when the active pass calls MakeDir.
    std::filesystem::remove_all(home / "uno" / "nueva");
  }
}

}  // namespace
}  // namespace foundation
