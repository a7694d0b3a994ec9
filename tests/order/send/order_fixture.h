/*
 * Supplies what a test needs to send an order: the constructor prepares and logs in a TSendAlbum,
 * and Files, Ids and Account give the arguments of a TOrderDispatch. Preview and Export are the
 * callbacks for its Run; they write into the same temporary directory that Files points to.
 * Afterwards WaitForTheThread pumps the dispatcher until the upload has ended, and Arrived reads
 * the package back from the inbox. The test itself must set ended_ in the dispatch's OnTerminate.
 */
#pragma once

// An order against its real peers: the lab stand-in's order service and its FTP inbox, with
// a customer logged in.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "order/send/order_dispatch.h"
#include "order/send/send_album.h"
#include "platform/queued_dispatcher.h"
#include "send_fixture.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"

namespace order {

// Answers at once so that no test waits for a user: yes to every question and no shop code.
// Notices are kept for the tests to look at.
class NoDialogs : public ISendDialogs {
 public:
  void Show(const TSendNotice& notice) override { Shown.push_back(notice); }
  bool Ask(int) override { return true; }
  std::optional<std::string> AskShopCode(const std::string&) override { return std::nullopt; }
  void ShowInvalidShopCode(const std::string&) override {}
  std::vector<TSendNotice> Shown;
};

inline uint32_t Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

class OrderFixture : public ::testing::Test {
 protected:
  OrderFixture() {
    send_.InitializeSend(true, {});
    // A constructor cannot use the ASSERT macros, which return from the function, so a failure
    // here is recorded and the test body still runs.
    EXPECT_TRUE(dispatcher_.ProcessUntil([&] { return send_.Prepared(); },
                                         std::chrono::milliseconds(20000)));
    send_.SetOrder("ALB2020", "ALB2020-24");
    send_.LoginMail = "lucia.martin@example.com";
    send_.LoginPassword = "Pilar2024";
    EXPECT_TRUE(send_.Login());
    testsupport::WriteFileBytes(files_.path() / "album.def",
                                "<prj>" + std::string(3000, 'd') + "</prj>");
    testsupport::WriteFileBytes(files_.path() / "thumbs.zip", std::string(9000, 't'));
    testsupport::WriteFileBytes(files_.path() / "FONTS.DAT", std::string(2000, 'f'));
    std::filesystem::create_directories(files_.path() / "IMA_SRC");
  }

  // The stand-in serves the orders' FTP inbox itself, so its FTP account names it.
  static std::vector<std::string> LabArgs(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "inbox");
    return {"--hang-ms", "20000", "--ftp-port", "0", "--ftp-root", root.string()};
  }
  std::filesystem::path Inbox() const { return ftpRoot_.path() / "inbox"; }

  TPack2ProdFiles Files() const {
    const std::filesystem::path work = files_.path();
    return {work / "send.nvb3", work / "album.def", work / "thumbs.zip", work / "FONTS.DAT"};
  }

  TOrderFtpAccount Account() { return send_.FtpAccount(); }

  TOrderIds Ids(const std::string& orderNumber) const {
    return {"2051",  orderNumber,  send_.ClientId(), "ALB2020",
            "QUIRN", "ALB2020-24", "alb.nvc",        "3.2.1"};
  }

  // Stands in for the album's production export: writes pages images, each reported as the
  // export reports them; cancel runs after image cancelAt (0: never), as the customer's cancel.
  TOrderDispatch::TExport Export(int pages, std::function<void()> customerCancel = {},
                                 int cancelAt = 0) {
    return [=, this](const persist::TProductionHeader& header,
                     const persist::TProductionEvents& events) {
      headers_.push_back(header);
      for (int page = 1; page <= pages; ++page) {
        const std::filesystem::path image =
            files_.path() / "IMA_SRC" / ("page_" + std::to_string(page) + ".jpg");
        // Length and fill byte both depend on the page, for example 60100 bytes of value 1 for
        // page 1, so no two images are alike.
        testsupport::WriteFileBytes(image,
                                    std::string(60000 + page * 100, static_cast<char>(page)));
        bool cancel = false;
        std::string extension;
        events.OnImageStored(image.string(), "foto.jpg", page, pages, cancel, extension);
        // Pages count from 1, so a cancelAt of 0 never matches and the empty default function is
        // not called.
        if (page == cancelAt) customerCancel();
        bool stop = false;
        events.OnProgress(0, stop, page, pages);
        // Either flag ends the export at once, and the later pages are never written.
        if (cancel || stop) return false;
      }
      return true;
    };
  }

  // Stands in for the facade's web preview: writes the preview archive.
  TOrderDispatch::TWebPreview Preview(const std::string& bytes) {
    // The bytes are captured by copy because the callback runs after Preview has returned.
    return [=, this](const std::function<void(int)>& progress) {
      testsupport::WriteFileBytes(files_.path() / "thumbs.zip", bytes);
      progress(50);
      progress(100);
    };
  }

  // The package as the inbox holds it, every piece and the whole checked against the CRCs
  // sent.
  TReadPackage Arrived(const TOrderDispatch& dispatch, const std::string& orderNumber) {
    const std::filesystem::path folder = Inbox() / ("2051_" + orderNumber);
    std::string joined;
    // Pieces are joined in the order they were sent, which both the total CRC and the parsing
    // depend on.
    for (const TPacket& packet : dispatch.SentFiles()) {
      const std::string bytes = testsupport::ReadFileBytes(folder / packet.Name);
      EXPECT_EQ(packet.Crc, Crc32(bytes)) << packet.Name;
      joined += bytes;
    }
    EXPECT_EQ(dispatch.TotalCrc(), Crc32(joined));
    return TReadPackage::Parse(joined);
  }

  void WaitForTheThread(TOrderDispatch& dispatch) {
    // The flag is never reset, so one fixture can wait for one dispatch only.
    EXPECT_TRUE(dispatcher_.ProcessUntil([&] { return ended_; }, std::chrono::milliseconds(30000)));
    dispatch.WaitFor();
  }

  // The order of these members matters: the dispatcher is in place before send_ uses it, the FTP
  // root exists before the installation is given its path, and send_ comes after the dialogs and
  // the installation it is built from. Destruction runs the other way.
  platform::TQueuedDispatcher dispatcher_;
  platform::TScopedDispatcher scope_{dispatcher_};
  testsupport::TempDir ftpRoot_;
  SendInstallation installation_{LabArgs(ftpRoot_.path())};
  NoDialogs dialogs_;
  TSendAlbum send_{dialogs_, installation_.ConnectFile(), installation_.UserData()};
  testsupport::TempDir files_;
  std::vector<persist::TProductionHeader> headers_;
  bool ended_ = false;
};

}  // namespace order
