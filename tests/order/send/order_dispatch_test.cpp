// A whole order against its real peers: the lab stand-in's order service and its FTP inbox.
#include "order/send/order_dispatch.h"

#include <gtest/gtest.h>

#include "album/album_init.h"
#include "order/upload/order_error.h"
#include "order_fixture.h"
#include "packages/package.h"
#include "packages/resource_package.h"
#include "support/album_definition.h"
#include "support/jpeg_inspection.h"
#include "support/proftpd_server.h"

namespace order {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using OrderDispatchTest = OrderFixture;

// Apart from the version, which fills both Version and Further, the ids all differ, so two swapped
// fields would show. The numeric client id 101 has to come out as text.
TEST(OrderDispatchHeader, EachInfoValueHasItsSource) {
  const TOrderIds ids{"2051",  "70012",      101,           "ALB2020",
                      "QUIRN", "ALB2020-24", "alb2020.nvc", "3.2.1"};
  const persist::TProductionHeader header = TOrderDispatch::ProductionHeader(ids);
  EXPECT_EQ(header.Product, "ALB2020");
  EXPECT_EQ(header.Collection, "ALB2020-24");
  EXPECT_EQ(header.Job, "70012");
  EXPECT_EQ(header.Producer, "QUIRN");
  EXPECT_EQ(header.Distributor, "2051");
  EXPECT_EQ(header.Client, "101");
  EXPECT_EQ(header.Version, "3.2.1");
  EXPECT_EQ(header.Further, "3.2.1");
  EXPECT_EQ(header.ExternalIP, "");
  EXPECT_EQ(header.SchemaName, "alb2020.nvc");
  const TPackageTexts texts = TOrderDispatch::TrailerTexts(ids);
  EXPECT_EQ(texts.DistributorId, "2051");
  EXPECT_EQ(texts.ClientId, "101");
  EXPECT_EQ(texts.EditionId, "QUIRN");
}

TEST(OrderDispatchHeader, FileListWritesTheCrcUnsigned) {
  // The second CRC has its top bit set: 0xFFFFFFFF must be written as 4294967295, where a signed
  // conversion would give -1.
  EXPECT_EQ(TOrderDispatch::FileList({{"N1", 1}, {"N2", 0xFFFFFFFF}}), "N1-1,N2-4294967295");
  EXPECT_EQ(TOrderDispatch::FileList({}), "");
}

// Follows one order from its registration to the report: Run makes the preview and the export, the
// thread uploads the package, and the list of sent files then goes to the order service.
TEST_F(OrderDispatchTest, WholeOrderIsUploadedAndReportedWithTheInboxCrcs) {
  const std::optional<std::string> number = send_.RegisterOrder({true, true, 24}, 24, 1, "");
  ASSERT_EQ(number, "70012");
  TOrderDispatch dispatch(Files(), Ids(*number), Account(), UploadFixture::FastTimings());
  std::vector<int> messages;
  dispatch.OnPost = [&](int message, int64_t, int64_t) { messages.push_back(message); };
  // Has to be set before Run, because WaitForTheThread waits for this flag and would otherwise run
  // into its time limit.
  dispatch.OnTerminate = [&] { ended_ = true; };
  std::vector<int> percents;
  dispatch.OnPreviewProgress = [&](int percent) { percents.push_back(percent); };
  dispatch.Run(Preview("preview of 70012"), Export(3));
  WaitForTheThread(dispatch);

  const std::vector<TPacket> sent = dispatch.SentFiles();
  ASSERT_FALSE(sent.empty()) << dispatch.LogText();
  // Arrived also compares each piece and the whole with the CRCs of the dispatch, so the checks
  // below deal only with the package's content.
  const TReadPackage package = Arrived(dispatch, *number);
  // The trailer keeps the plain distributor id; texts are filled with zeros.
  EXPECT_STREQ(package.Texts[0].c_str(), "2051");
  EXPECT_STREQ(package.Texts[1].c_str(), "70012");
  EXPECT_STREQ(package.Texts[2].c_str(), "101");
  ASSERT_EQ(package.Records.size(), 6u) << "three pages, the definition, the preview, the fonts";
  // The pages take records 0 to 2 and the definition 3, so the preview is record 4. The fixture
  // first filled thumbs.zip with other bytes; finding these shows that the archive was packed
  // after the preview callback had written it.
  EXPECT_EQ(package.Records[4].Data, "preview of 70012") << "the preview written for this order";
  EXPECT_EQ(percents, (std::vector<int>{50, 100}));
  EXPECT_EQ(headers_.at(0).Job, "70012");
  EXPECT_NE(std::find(messages.begin(), messages.end(), kMsgFinishing), messages.end());

  const std::string list = TOrderDispatch::FileList(sent);
  // The third argument asks the service to check the CRCs, hence the negation: it is asked only
  // when the FTP server has not verified them itself.
  EXPECT_TRUE(send_.ReportSentFiles(*number, list, !dispatch.ServerVerifiesCrc(), ""));
  const nlohmann::json args = installation_.LastArgs("pedidoEnviado");
  EXPECT_EQ(args["id_distribuidor"], "2051");
  EXPECT_EQ(args["id_pedido"], "70012");
  EXPECT_EQ(args["ficheros"], list);
}

// A saved album of three pages, one photo each, goes through the real production export: the
// lab receives the images and the definition that export wrote.
TEST_F(OrderDispatchTest, RealProductionExportIsWhatArrives) {
  album::InitAlbum();
  packages::TPackage::SetWorkDir(files_.path() / "work");
  const fs::path project = files_.path() / "project";
  fs::create_directories(project / "IMA_SRC");
  std::vector<std::string> pages;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    // Every byte of the pixel data is the letter's code, so the three channels are equal and the
    // photo is a flat grey: 97 for a.jpg, 98 for b.jpg and 99 for c.jpg.
    testsupport::TRgbImage photo{640, 480, std::vector<uint8_t>(640 * 480 * 3, name[0])};
    testsupport::WriteFileBytes(project / "IMA_SRC" / name,
                                testsupport::EncodeJpegWithTurbo(photo, 90));
    pages.push_back(testsupport::AlbumPage({{name}}));
  }
  testsupport::WriteFileBytes(project / "album.def", testsupport::AlbumDefinition(pages));
  TPack2ProdFiles files = Files();
  // The real export writes its definition into the packages' work directory, so the fixture's
  // made-up album.def is replaced by that path.
  files.Definition = packages::TNVB::GetWorkDir() / persist::TProductionExport::kDefinitionName;
  const std::optional<std::string> number = send_.RegisterOrder({true, true, 3}, 3, 1, "");
  ASSERT_TRUE(number);
  TOrderDispatch dispatch(files, Ids(*number), Account(), UploadFixture::FastTimings());
  dispatch.OnTerminate = [&] { ended_ = true; };
  persist::TProductionExport production;
  // Adapts the production export to the callback Run expects: header and events are passed on as
  // Run supplies them, and only the success flag comes back.
  dispatch.Run(Preview("preview"), [&](const persist::TProductionHeader& header,
                                       const persist::TProductionEvents& events) {
    return production
        .ExportForProduction(nullptr, {}, {".JPG"}, header, events, project, "recursos", false,
                             true)
        .Success;
  });
  WaitForTheThread(dispatch);

  ASSERT_FALSE(dispatch.SentFiles().empty()) << dispatch.LogText();
  const TReadPackage package = Arrived(dispatch, *number);
  ASSERT_EQ(package.Records.size(), 6u);
  // Each page's photo, whole (it fills its frame, so the export keeps its blocks): the grey of
  // its file's first letter.
  for (int i = 0; i < 3; ++i) {
    const testsupport::TRgbImage image = testsupport::DecodeJpegWithTurbo(package.Records[i].Data);
    EXPECT_EQ(image.Width, 640) << package.Records[i].Name;
    EXPECT_EQ(image.Height, 480) << package.Records[i].Name;
    // JPEG is lossy, so the decoded grey may be up to two levels away from the value that was
    // encoded.
    EXPECT_NEAR(image.At(200, 150)[0], 'a' + i, 2) << package.Records[i].Name;
  }
  ASSERT_EQ(package.Records[3].Name, "album.zef");
  const std::string definition = ZippedDefinition(package.Records[3].Data, files_.path());
  // The order number gets into the definition through the header's Job, so finding it here shows
  // that the header given by Run reached the export.
  EXPECT_NE(definition.find("<idjob>" + *number + "</idjob>"), std::string::npos);
  // The definition refers to its images by file name, and each name must be that of a record in
  // the package, or the page could not find its photo.
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(definition.find("fitxer=\"" + package.Records[i].Name + "\""), std::string::npos)
        << package.Records[i].Name;
}

// The same order through Debian's proftpd, which verifies every file by XCRC itself: the lab is
// told not to check the CRCs again.
TEST_F(OrderDispatchTest, OrderThroughARealFtpServerAsksNoCrcCheck) {
  if (!testsupport::ProftpdServer::Available())
    GTEST_SKIP() << "proftpd is not installed (Debian package proftpd-core)";
  // Declared before the server, so the directory it serves is removed only after the server object
  // is gone.
  testsupport::TempDir home;
  testsupport::ProftpdServer proftpd(home.path());
  const std::optional<std::string> number = send_.RegisterOrder({true, true, 24}, 24, 1, "");
  ASSERT_TRUE(number);
  const TOrderFtpAccount account{"127.0.0.1:" + std::to_string(proftpd.port()),
                                 testsupport::ProftpdServer::kUser,
                                 testsupport::ProftpdServer::kPassword, true};
  TOrderDispatch dispatch(Files(), Ids(*number), account, UploadFixture::FastTimings());
  dispatch.OnTerminate = [&] { ended_ = true; };
  dispatch.Run(Preview("preview"), Export(3));
  WaitForTheThread(dispatch);

  const std::vector<TPacket> sent = dispatch.SentFiles();
  ASSERT_FALSE(sent.empty()) << dispatch.LogText();
  // This server's root is the temporary home itself, so the order's folder lies directly in it and
  // not under an inbox; that is why Arrived is not used here.
  for (const TPacket& packet : sent)
    EXPECT_EQ(packet.Crc,
              Crc32(testsupport::ReadFileBytes(home.path() / ("2051_" + *number) / packet.Name)))
        << packet.Name;
  EXPECT_TRUE(dispatch.ServerVerifiesCrc());
  EXPECT_TRUE(send_.ReportSentFiles(*number, TOrderDispatch::FileList(sent),
                                    !dispatch.ServerVerifiesCrc(), ""));
  // ServerVerifiesCrc is true here, so its negation passes false and the service receives checkCrc
  // as "false".
  EXPECT_EQ(installation_.LastArgs("pedidoEnviado")["checkCrc"], "false");
}

TEST_F(OrderDispatchTest, CancelDuringTheExportStopsTheUploadAndStillReports) {
  const std::optional<std::string> number = send_.RegisterOrder({true, true, 24}, 24, 1, "");
  ASSERT_TRUE(number);
  TOrderDispatch dispatch(Files(), Ids(*number), Account(), UploadFixture::FastTimings());
  dispatch.OnTerminate = [&] { ended_ = true; };
  // The cancel comes from inside the export, after image 2 of 5 has been reported and before its
  // progress call. The export then stops, and Run answers with an exception instead of returning.
  EXPECT_THROW(dispatch.Run(Preview("p"), Export(
                                              5, [&] { dispatch.Cancel(); }, 2)),
               EOrderError);
  EXPECT_EQ(headers_.size(), 1u);
  // The exception does not end the upload thread, which was already started, so it still has to be
  // waited for before its results are read.
  WaitForTheThread(dispatch);
  EXPECT_TRUE(dispatch.Cancelled());
  EXPECT_TRUE(dispatch.SentFiles().empty());
  EXPECT_EQ(dispatch.TotalCrc(), 0u);
  EXPECT_FALSE(fs::exists(Inbox() / ("2051_" + *number) / "page_3.jpg"));
  // A cancelled order is reported too: with nothing sent, FileList gives an empty string, and that
  // is what the service receives.
  EXPECT_TRUE(
      send_.ReportSentFiles(*number, TOrderDispatch::FileList(dispatch.SentFiles()), true, ""));
  const nlohmann::json args = installation_.LastArgs("pedidoEnviado");
  EXPECT_EQ(args["ficheros"], "");
  EXPECT_EQ(args["checkCrc"], "true");
}

// The preview comes first in Run, so its exception leaves no header recorded by the export and no
// folder in the inbox. No thread is waited for, as none was started.
TEST_F(OrderDispatchTest, FailedPreviewStartsNoUpload) {
  TOrderDispatch dispatch(Files(), Ids("70011"), Account(), UploadFixture::FastTimings());
  const auto failing = [](const std::function<void(int)>&) {
    throw EOrderError("Generando previsualización");
  };
  EXPECT_THROW(dispatch.Run(failing, Export(2)), EOrderError);
  EXPECT_TRUE(headers_.empty()) << "no export";
  EXPECT_FALSE(fs::exists(Inbox() / "2051_70011"));
}

TEST_F(OrderDispatchTest, FailedReportShowsTheServiceError) {
  installation_.Lab().SetFault("http500", "pedidoEnviado", 5);
  EXPECT_THROW(send_.ReportSentFiles("70011", "a-1", true, ""), EOrderError);
  // back() on an empty vector is undefined, so the test must stop here if no notice was shown.
  ASSERT_FALSE(dialogs_.Shown.empty());
  EXPECT_EQ(dialogs_.Shown.back().Ids, 38);
}

}  // namespace
}  // namespace order
