// The upload over FTP against its real peers: the lab stand-in's FTP side with its fault
// switches, and Debian's proftpd.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "order/upload/order_error.h"
#include "support/files.h"
#include "support/labsim_ftp.h"
#include "support/proftpd_server.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"

namespace order {
namespace {

namespace fs = std::filesystem;
using testsupport::LabsimFtp;
using testsupport::ReadFileBytes;

// The distributor id and the order id joined by an underscore. The tests use it both as the
// order's folder on the server and as the stem of the stream names, so stream 0 is
// DIST7_4711_0.tmp.
constexpr const char* kFolder = "DIST7_4711";

testsupport::LabsimOptions Lab() {
  testsupport::LabsimOptions options;
  options.executable = PB_LABSIM_EXECUTABLE;
  return options;
}

TOrderFtpAccount InboxAccount(int port) {
  return {"127.0.0.1:" + std::to_string(port), LabsimFtp::kInboxUser, LabsimFtp::kInboxPassword,
          true};
}

// Starts from 0, zlib's initial value, and uses crc32_z because it takes a size_t length, so a
// whole package's size needs no narrowing.
uint32_t Crc32(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The streams the server took, joined in the order they were sent.
std::string Received(const fs::path& folder, const std::vector<TPacket>& sent) {
  // Goes by the names recorded as sent, not by what lies in the folder, so a broken part left
  // there by a dropped transfer does not get into the joined bytes.
  std::string bytes;
  for (const TPacket& packet : sent) bytes += ReadFileBytes(folder / packet.Name);
  return bytes;
}

// Matches by prefix and keeps the order of the session, so a caller can pass a bare verb to count
// commands or look at front() for the first of them.
std::vector<std::string> Commands(const LabsimFtp& lab, const std::string& verb) {
  std::vector<std::string> found;
  for (const std::string& command : lab.FtpCommands())
    if (command.starts_with(verb)) found.push_back(command);
  return found;
}

// The images' bytes as the package must hold them, read before the upload takes them.
std::vector<std::string> ImageBytes(const UploadFixture& f) {
  // Call this before Run: a sent image is deleted from the work folder, and its bytes could not be
  // read for the comparison afterwards.
  std::vector<std::string> bytes;
  for (const auto& [path, folder] : f.PackageFiles())
    if (folder == "IMA_SRC") bytes.push_back(ReadFileBytes(path));
  return bytes;
}

// Checks the joined streams as one package: the CRC over all of them, the record count, the header
// size, then the images in their order. A failed ASSERT here leaves this helper only, and the
// calling test goes on.
void ExpectWholePackage(const std::string& bytes, const std::vector<std::string>& images) {
  // CRC-32 inverts its register at the end, so all ones here is the same condition as a final
  // register of 0, which the first upload test checks through CrcRegister.
  EXPECT_EQ(Crc32(bytes), 0xFFFFFFFFu) << "a good package's CRC-32 is all ones";
  const TReadPackage package = TReadPackage::Parse(bytes);
  // Three fixed files follow the images. 12 images give 15 records and a header of 60 * 15 + 82 =
  // 982 bytes. This has to be an ASSERT, since the indexing below relies on the count.
  ASSERT_EQ(package.Count, static_cast<int64_t>(images.size() + 3));
  EXPECT_EQ(package.HeaderSize, 60 * package.Count + 82);
  // The comparison is wrapped in EXPECT_TRUE so that a mismatch prints the image's index and not
  // two whole images of binary data.
  for (size_t i = 0; i < images.size(); ++i)
    EXPECT_TRUE(package.Records[i].Data == images[i]) << "image " << i;
  EXPECT_EQ(package.Records[images.size()].Name, "album.zef");
}

// The plain run without fault switches, which the other tests vary: one new folder, streams
// numbered from 0 without gaps, one CRC query per stream, and a work folder holding no leftover
// parts.
TEST(Pack2ProdFtp, UploadsTheCompiledPackageAsVerifiedStreamsInANewOrderFolder) {
  LabsimFtp lab(Lab());
  UploadFixture f;
  f.AddImages(12);
  const std::vector<std::string> images = ImageBytes(f);
  const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
  ASSERT_TRUE(result.Success) << result.Log;
  EXPECT_TRUE(result.Errors.empty());
  EXPECT_TRUE(result.VerifiesCrc);
  EXPECT_EQ(result.CrcRegister, 0u);

  const fs::path folder = lab.Inbox() / kFolder;
  ASSERT_GE(result.Sent.size(), 5u) << "at least one batch, three fixed files, the directory";
  // The name's number equals the index in Sent only because no attempt fails here; a retried
  // stream would use up a number. The recorded CRC is compared with the file the server stored,
  // stream by stream.
  for (size_t i = 0; i < result.Sent.size(); ++i) {
    EXPECT_EQ(result.Sent[i].Name, std::string(kFolder) + "_" + std::to_string(i) + ".tmp");
    EXPECT_EQ(result.Sent[i].Crc, Crc32(ReadFileBytes(folder / result.Sent[i].Name))) << i;
  }
  ExpectWholePackage(Received(folder, result.Sent), images);
  EXPECT_EQ(Commands(lab, "MKD").size(), 1u);
  // Equal counts mean that no stream needed a second check.
  EXPECT_EQ(Commands(lab, "XCRC").size(), result.Sent.size());
  EXPECT_FALSE(fs::exists(f.Work() / "HIGHRES" / "page_1.jpg")) << "a sent image is deleted";
  EXPECT_TRUE(fs::exists(f.Work() / "FONTS.DAT"));
  // directory_iterator does not descend, so this looks at files lying directly in the work folder;
  // HIGHRES and other subfolders are left out.
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(f.Work()))
    if (entry.is_regular_file()) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{"FONTS.DAT"}) << "no part is left in the work folder";

  // Progress: each image once, in order, then the fixed files' steps.
  std::vector<int64_t> reported;
  // First is the image number reached and Second the total, which stays at 12. is_sorted accepts
  // equal neighbours, so this part checks that progress does not run backwards.
  for (const TUploadResult::TPost& post : result.Posts)
    if (post.Message == kMsgImage) {
      reported.push_back(post.First);
      EXPECT_EQ(post.Second, 12);
    }
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_FALSE(reported.empty());
  const std::vector<int> messages = result.Messages();
  // If the message was never posted, tail is the end iterator, the copied range is empty and the
  // comparison below fails. 1003 closes the sequence here, and it is also the message that remains
  // when an upload fails early.
  const auto tail = std::find(messages.begin(), messages.end(), kMsgDefinition);
  EXPECT_EQ(std::vector<int>(tail, messages.end()), (std::vector<int>{1005, 1004, 1006, 1003}));
}

TEST(Pack2ProdFtp, LogsTheControlLinesWithoutThePassword) {
  LabsimFtp lab(Lab());
  UploadFixture f;
  f.AddImages(1);
  const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
  ASSERT_TRUE(result.Success) << result.Log;
  EXPECT_EQ(result.Log.find(LabsimFtp::kInboxPassword), std::string::npos);
  // The line break directly after PASS shows that the command is logged with its argument left
  // out, while USER is logged with its own.
  EXPECT_TRUE(result.Logged("->> PASS\n"));
  EXPECT_TRUE(result.Logged("->> USER entrada\n"));
  EXPECT_TRUE(result.Logged("<<- 230 "));
  EXPECT_TRUE(result.Logged("->> XCRC \"DIST7_4711_0.tmp\""));
  EXPECT_TRUE(result.Logged("Execute\n"));
  EXPECT_TRUE(result.Logged("PACKETS COUNT:1\n"));
}

// The folder is found whatever the case of its name and the form of the listing, and is then
// entered under the server's spelling. No second folder may be made beside it.
TEST(Pack2ProdFtp, EntersAnExistingOrderFolderOfAnyCaseInEveryListingStyle) {
  struct Case {
    const char* fault;  // empty: the machine listing
    const char* listed;
  };
  const std::vector<Case> cases = {
      {"", "dist7_4711"},
      {"list-unix", "Dist7_4711"},
      {"list-dos", "DIST7_4711"},
      {"list-link", "dist7_4711"},
  };
  for (const Case& c : cases) {
    // With no fault the list must be empty; a list holding one empty string would still pass a
    // switch to the lab.
    LabsimFtp lab(Lab(), *c.fault ? std::vector<std::string>{c.fault} : std::vector<std::string>{});
    fs::create_directories(lab.Inbox() / c.listed);
    // Two decoys for the search: a folder whose name is only the beginning of the wanted one, and
    // below it a file that begins with the whole name. A match by prefix would pick the wrong
    // entry.
    fs::create_directories(lab.Inbox() / "DIST7_47");
    testsupport::WriteFileBytes(lab.Inbox() / "DIST7_4711.tmp", "a file of the folder's name");
    UploadFixture f;
    f.AddImages(2);
    const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
    ASSERT_TRUE(result.Success) << c.fault << result.Log;
    EXPECT_TRUE(Commands(lab, "MKD").empty()) << c.fault;
    EXPECT_EQ(Commands(lab, *c.fault ? "LIST" : "MLSD").size(), 1u) << c.fault;
    // CWD must repeat the listed spelling: on a server that tells case apart, DIST7_4711 would not
    // open dist7_4711.
    EXPECT_EQ(Commands(lab, "CWD"), std::vector<std::string>{std::string("CWD ") + c.listed})
        << c.fault;
    EXPECT_TRUE(fs::exists(lab.Inbox() / c.listed / "DIST7_4711_0.tmp")) << c.fault;
  }
}

// Each step that comes before the first stream ends the upload with one error event. Nothing has
// been sent by then, so the images must still be on the disk.
TEST(Pack2ProdFtp, ConnectionStepsFailWithTheirTexts) {
  struct Case {
    const char* fault;
    std::string error;  // the error event's beginning
  };
  // A refused login gives the general out-of-service text, without the server's reply. The two
  // folder steps name the order, the command and the reply code; the server's own words may
  // follow, so only the beginning is compared.
  const std::vector<Case> cases = {
      {"refuse-login", "Servidor de envío de ficheros temporalmente fuera de servicio."},
      {"refuse-mkd", "Error de envio (#1): 4711:MKD failed: 550"},
      {"refuse-cwd", "Error de envio (#2): 4711:CWD failed: 550"},
  };
  for (const Case& c : cases) {
    LabsimFtp lab(Lab(), {c.fault});
    UploadFixture f;
    f.AddImages(2);
    const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
    EXPECT_FALSE(result.Success) << c.fault;
    ASSERT_EQ(result.Errors.size(), 1u) << c.fault << result.Log;
    EXPECT_TRUE(result.Errors[0].starts_with(c.error)) << c.fault << ": " << result.Errors[0];
    EXPECT_TRUE(Commands(lab, "APPE").empty()) << c.fault;
    EXPECT_TRUE(result.Sent.empty()) << c.fault;
    EXPECT_EQ(result.Messages(), std::vector<int>{1003}) << c.fault;
    EXPECT_TRUE(fs::exists(f.Work() / "HIGHRES" / "page_1.jpg")) << c.fault << ": nothing lost";
  }
}

// Needs no lab: nothing is expected to listen on port 1 of the loopback address, so the connection
// itself fails. The user sees the same text as for a refused login.
TEST(Pack2ProdFtp, UnreachableServerFailsWithItsText) {
  UploadFixture f;
  const TUploadResult result = f.Run(false, TOrderFtpAccount{"127.0.0.1:1", "u", "p", true});
  EXPECT_FALSE(result.Success);
  EXPECT_EQ(result.Errors, std::vector<std::string>{
                               "Servidor de envío de ficheros temporalmente fuera de servicio."});
}

// The server cuts the first transfer after 100000 bytes. Because APPE appends, sending again under
// the same name would add to the broken part; the retry takes number 1 and leaves file 0 as it
// was.
TEST(Pack2ProdFtp, ADroppedTransferIsSentAgainUnderTheNextName) {
  LabsimFtp lab(Lab(), {"drop-appe:100000"});
  UploadFixture f;
  f.AddImages(4);
  const std::vector<std::string> images = ImageBytes(f);
  const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
  ASSERT_TRUE(result.Success) << result.Log;
  ASSERT_FALSE(result.Sent.empty());
  EXPECT_EQ(result.Sent[0].Name, "DIST7_4711_1.tmp") << "a retried stream takes a new name";
  const fs::path folder = lab.Inbox() / kFolder;
  EXPECT_EQ(fs::file_size(folder / "DIST7_4711_0.tmp"), 100000u) << "the broken part stays";
  ExpectWholePackage(Received(folder, result.Sent), images);
  EXPECT_EQ(Commands(lab, "USER").size(), 2u) << "one reconnection";
}

// The server answers each CRC query wrongly, so no stream ever counts as sent. The six attempts
// use up names 0 to 5, and the last two change the way the data connection is made.
TEST(Pack2ProdFtp, SixFailedAttemptsEndTheUploadAndTheLaterOnesUseActiveMode) {
  LabsimFtp lab(Lab(), {"bad-xcrc"});
  UploadFixture f;
  f.AddImages(2);
  const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
  EXPECT_FALSE(result.Success);
  EXPECT_TRUE(result.ErrorFlag);
  EXPECT_TRUE(result.Sent.empty());
  EXPECT_TRUE(result.Logged("**********PUT STREAM ERROR:crc error*******")) << result.Log;
  // The register reaches 0 only with the end of a good package, so an upload that gave up must not
  // show it.
  EXPECT_NE(result.CrcRegister, 0u);
  // Each APPE with the data command before it: four passive ones, then active ones.
  std::vector<std::string> names, modes;
  std::string mode;
  for (const std::string& command : lab.FtpCommands()) {
    // mode holds the latest data command, so one issued earlier for a listing is overwritten by
    // the stream's own. With EPSV the client opens the data connection, with EPRT the server does.
    // Both are four letters long, hence the substr.
    if (command.starts_with("EPSV") || command.starts_with("EPRT")) mode = command.substr(0, 4);
    if (command.starts_with("APPE")) {
      // Skips "APPE " with its blank, five characters, leaving the file name.
      names.push_back(command.substr(5));
      modes.push_back(mode);
    }
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"DIST7_4711_0.tmp", "DIST7_4711_1.tmp", "DIST7_4711_2.tmp",
                                      "DIST7_4711_3.tmp", "DIST7_4711_4.tmp", "DIST7_4711_5.tmp"}));
  EXPECT_EQ(modes, (std::vector<std::string>{"EPSV", "EPSV", "EPSV", "EPSV", "EPRT", "EPRT"}));
  EXPECT_EQ(Commands(lab, "USER").size(), 6u) << "the first connection and five reconnections";
  EXPECT_TRUE(fs::exists(f.Work() / "HIGHRES" / "page_1.jpg")) << "an unsent image stays";
}

// A server that does not offer XCRC leaves the upload nothing to compare with, so streams are
// accepted on the transfer's reply. The CRCs in Sent are then the locally computed ones, and the
// test itself compares them with the stored files.
TEST(Pack2ProdFtp, WithoutXcrcTheLocalCrcsAreRecorded) {
  LabsimFtp lab(Lab(), {"no-xcrc"});
  UploadFixture f;
  f.AddImages(3);
  const std::vector<std::string> images = ImageBytes(f);
  const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
  ASSERT_TRUE(result.Success) << result.Log;
  EXPECT_FALSE(result.VerifiesCrc);
  EXPECT_TRUE(Commands(lab, "XCRC").empty());
  const fs::path folder = lab.Inbox() / kFolder;
  for (const TPacket& packet : result.Sent)
    EXPECT_EQ(packet.Crc, Crc32(ReadFileBytes(folder / packet.Name))) << packet.Name;
  ExpectWholePackage(Received(folder, result.Sent), images);
}

TEST(Pack2ProdFtp, AnAbortedOrderSendsNothing) {
  LabsimFtp lab(Lab());
  UploadFixture f;
  f.AddImages(3);
  const TUploadResult result =
      f.Run(false, InboxAccount(lab.FtpPort()), f.Texts(), TAbortAt::Finish);
  EXPECT_FALSE(result.Success);
  EXPECT_TRUE(result.Sent.empty());
  EXPECT_TRUE(Commands(lab, "APPE").empty());
  // The closing message is posted for an aborted order too, so whoever waits for it is not left
  // hanging.
  EXPECT_EQ(result.Messages(), std::vector<int>{1003});
}

// The abort comes with the first image's progress, while a stream is on its way. It must end the
// upload without a retry, a CRC query or any of the fixed files.
TEST(Pack2ProdFtp, AbortDuringATransferStopsItAndSendsNothingFurther) {
  LabsimFtp lab(Lab(), {"slow-appe:20"});
  UploadFixture f;
  // 40 images of 200000 bytes are 8,000,000 bytes. At 64 KB per 20 ms the server would need about
  // 123 reads, some 2.4 seconds, which leaves time for the abort to arrive in mid-transfer.
  f.AddImages(40, 200000);
  const TUploadResult result =
      f.Run(false, InboxAccount(lab.FtpPort()), f.Texts(), TAbortAt::FirstImage);
  EXPECT_FALSE(result.Success);
  EXPECT_TRUE(result.Sent.empty());
  EXPECT_TRUE(result.Logged("**********PUT STREAM ERROR:force end*******")) << result.Log;
  EXPECT_EQ(Commands(lab, "APPE").size(), 1u);
  EXPECT_TRUE(Commands(lab, "XCRC").empty()) << "an aborted transfer is not checked again";
  // An abort before the server took the data connection leaves no file at all.
  const fs::path partial = lab.Inbox() / kFolder / "DIST7_4711_0.tmp";
  // exists is asked first because file_size throws for a missing file. The size must stay below
  // that of the images alone, 8,000,000 bytes.
  EXPECT_TRUE(!fs::exists(partial) || fs::file_size(partial) < 40u * 200000u);
  const std::vector<int> messages = result.Messages();
  EXPECT_EQ(messages.back(), 1003);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), 1005), 0) << "no fixed file follows";
}

// The server answers the first APPE with 426 although the bytes have arrived. The CRC decides, not
// the reply: a match makes the stream count as sent under its first name, and the session goes on.
TEST(Pack2ProdFtp, AFailedTransferWhoseCrcMatchesCountsAsSent) {
  LabsimFtp lab(Lab(), {"appe-426:1"});
  UploadFixture f;
  f.AddImages(3);
  const std::vector<std::string> images = ImageBytes(f);
  const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
  ASSERT_TRUE(result.Success) << result.Log;
  ASSERT_GE(result.Sent.size(), 2u);
  EXPECT_EQ(result.Sent[0].Name, "DIST7_4711_0.tmp");
  EXPECT_EQ(result.Sent[1].Name, "DIST7_4711_1.tmp") << "the next stream takes the next name";
  EXPECT_EQ(Commands(lab, "USER").size(), 1u) << "no reconnection";
  // The refused APPE is not sent again: its CRC, asked once more, matched.
  const std::vector<std::string> appe = Commands(lab, "APPE");
  EXPECT_EQ(std::count(appe.begin(), appe.end(), "APPE DIST7_4711_0.tmp"), 1);
  EXPECT_EQ(Commands(lab, "XCRC").front(), "XCRC \"DIST7_4711_0.tmp\"");
  ExpectWholePackage(Received(lab.Inbox() / kFolder, result.Sent), images);
}

// The server takes each stream in more slowly than the time-out allows for the bytes still in
// flight when the last one is written: its reply is awaited while it keeps taking them in, and
// every stream is verified once, never sent again.
TEST(Pack2ProdFtp, AServerSlowerThanTheTimeOutGetsEveryStreamOnce) {
  LabsimFtp lab(Lab(), {"slow-appe:400"});
  UploadFixture f;
  f.AddImages(4, 200000);
  const std::vector<std::string> images = ImageBytes(f);
  TUploadTimings timings = UploadFixture::FastTimings();
  // Each pause of 400 ms is well within the time-out, but four reads of 64 KB already take 1600
  // ms. A wait that counted from the last written byte, without regard to the server's progress,
  // could therefore run out.
  timings.FtpTimeoutMs = 1500;
  const TUploadResult result =
      f.Run(false, InboxAccount(lab.FtpPort()), f.Texts(), TAbortAt::Never, timings);
  ASSERT_TRUE(result.Success) << result.Log;
  EXPECT_FALSE(result.Logged("timed out")) << result.Log;
  EXPECT_EQ(Commands(lab, "APPE").size(), result.Sent.size()) << "no stream is sent twice";
  EXPECT_EQ(Commands(lab, "XCRC").size(), result.Sent.size());
  EXPECT_EQ(Commands(lab, "USER").size(), 1u) << "no reconnection";
  ExpectWholePackage(Received(lab.Inbox() / kFolder, result.Sent), images);
}

// The ids become part of the folder and file names in the FTP commands. A CR or LF would end the
// control line early, and a quote would end the quoted name of XCRC. The constructor refuses them,
// so no server is needed here.
TEST(Pack2ProdFtp, RefusesIdsThatWouldBreakTheCommands) {
  UploadFixture f;
  for (const std::string bad : {"47\r\n11", "47\n11", "47\"11", ""}) {
    TPackageTexts texts = f.Texts(bad);
    EXPECT_THROW(
        TPack2Prod(false, f.Files(), texts, InboxAccount(21), std::make_shared<TPacketQueue>()),
        EOrderError);
    // Starts again from good texts, so that the distributor id is the only bad one and the order
    // id cannot cause the exception.
    texts = f.Texts();
    texts.DistributorId = bad;
    EXPECT_THROW(
        TPack2Prod(false, f.Files(), texts, InboxAccount(21), std::make_shared<TPacketQueue>()),
        EOrderError);
  }
  // An account left at its defaults is refused in the constructor as well, with good ids.
  EXPECT_THROW(TPack2Prod(false, f.Files(), f.Texts(), {}, std::make_shared<TPacketQueue>()),
               EOrderError);
}

// The speed is that of the bytes the server took, not of those the socket buffers swallowed:
// on a server that reads 64 KB every 20 ms no report is far above what the whole upload
// achieved, none is 0, and there is one per stream at most.
TEST(Pack2ProdFtp, TheSpeedIsThatOfWhatTheServerTook) {
  LabsimFtp lab(Lab(), {"slow-appe:20"});
  UploadFixture f;
  f.AddImages(8, 200000);
  const auto start = std::chrono::steady_clock::now();
  const TUploadResult result = f.Run(false, InboxAccount(lab.FtpPort()));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(result.Success) << result.Log;
  // 8 * 200000 / 1024 is 1562.5 KB; a run of 2 seconds would give about 781 KB/s and a limit of
  // about 1562. The time covers the whole run with its connection and checks, so the true transfer
  // rate lies higher, and the factor 2 below leaves room for that.
  const double achieved = 8.0 * 200000 / 1024 / seconds;
  std::vector<int64_t> speeds;
  for (const auto& post : result.Posts)
    if (post.Message == kMsgSpeed) speeds.push_back(post.First);
  ASSERT_FALSE(speeds.empty());
  EXPECT_LE(speeds.size(), result.Sent.size());
  for (const int64_t speed : speeds) {
    EXPECT_GT(speed, 0);
    EXPECT_LT(double(speed), 2 * achieved) << "KB/s, of " << achieved << " achieved";
  }
}

// A cancel does not wait for a slow server to read what it holds of the stream: the session is
// given up at once.
TEST(Pack2ProdFtp, ACancelDoesNotWaitForTheServerToFinishTheStream) {
  LabsimFtp lab(Lab(), {"slow-appe:2000"});
  UploadFixture f;
  f.AddImages(20, 200000);
  const auto start = std::chrono::steady_clock::now();
  const TUploadResult result =
      f.Run(false, InboxAccount(lab.FtpPort()), f.Texts(), TAbortAt::FirstImage);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(result.Success);
  EXPECT_TRUE(result.Logged("**********PUT STREAM ERROR:force end*******")) << result.Log;
  // The server reads one 64 KB block every 2 s of what the buffers hold, and the read of its
  // reply waits 5 s at most.
  EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST(Pack2ProdFtp, UploadsToProftpdVerifiedByItsSeveralLineXcrc) {
  if (!testsupport::ProftpdServer::Available())
    GTEST_SKIP() << "proftpd is not installed (Debian package proftpd-core)";
  // Declared before the server, so it is destroyed after it: the folder must outlive the process
  // that serves it.
  testsupport::TempDir home;
  testsupport::ProftpdServer proftpd(home.path());
  UploadFixture f;
  f.AddImages(6);
  const std::vector<std::string> images = ImageBytes(f);
  const TOrderFtpAccount account{"127.0.0.1:" + std::to_string(proftpd.port()),
                                 testsupport::ProftpdServer::kUser,
                                 testsupport::ProftpdServer::kPassword, true};
  const TUploadResult result = f.Run(false, account);
  ASSERT_TRUE(result.Success) << result.Log;
  EXPECT_TRUE(result.VerifiesCrc);
  // The order folder lies directly in the temporary folder here, since that is the directory the
  // server was given, and not in an inbox as with the lab.
  ExpectWholePackage(Received(home / kFolder, result.Sent), images);
}

}  // namespace
}  // namespace order
