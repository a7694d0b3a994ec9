/*
 * Tests the web photo search against an HTTP server on the loopback: the words are encoded into
 * the feed's address, the Atom answer is read, and its thumbnails are fetched into a cache folder
 * and shown as web photos. The server builds its feed once, from a count and two sets of entry
 * numbers, and records the requests so that a test can check what was sent. Other tests cover the
 * feed address taken from the installation, the argument that switches the web sources on, and
 * which failures raise and which are told.
 */
#include "sources/websearch/frm_picasa.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "installation_fixture.h"
#include "sources/drag/do_bitmap_shape.h"
#include "sources/sources_test_support.h"
#include "sources/websearch/facebook_mode.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

// Each UTF-16 code outside the unescaped characters becomes "%" and its hex digits, two up to FF
// and four above: ñ is F1 and gives %F1, € gives %20AC. The emoji lies beyond 16 bits, so its
// surrogate pair D83D DE00 gives two escapes. Note that "~" is escaped while "-", "_" and "." are
// not.
TEST(FrmPicasaTest, EncodesTheWordsByTheirUtf16Codes) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"niños", "ni%F1os"},   {"a b", "a%20b"}, {"€", "%20AC"},      {"A-z_0.9", "A-z_0.9"},
      {"r&b=1", "r%26b%3D1"}, {"~/", "%7E%2F"}, {"😀", "%D83D%DE00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TFrmPicasa::EncodeWords(c.text), c.expected) << c.text;
}

TEST(FrmPicasaTest, TheFeedComesFromTheInstallation) {
  foundation::TestInstallation installation;
  // No feed is configured yet, which gives an empty string and no error. The second call sees the
  // file written after the first, so the answer is not kept between calls.
  EXPECT_EQ(TFrmPicasa::InstalledFeedBase(), "");
  testsupport::WriteFileBytes(installation.Bin() / "connect.cfg",
                              "[PICASA]\r\nFEED=https://photos.example\r\n");
  EXPECT_EQ(TFrmPicasa::InstalledFeedBase(), "https://photos.example");
}

TEST(FrmPicasaTest, OnlyTheExactFirstArgumentSwitchesTheWebSourcesOn) {
  struct Case {
    std::vector<std::string> arguments;
    bool expected;
  };
  // The match is on case, on the whole text and on the first place; further arguments after it do
  // not matter.
  const Case cases[] = {{{"/FACEBOOK"}, true},
                        {{"/FACEBOOK", "x.nvc2"}, true},
                        {{"/facebook"}, false},
                        {{"/FACEBOOKS"}, false},
                        {{" /FACEBOOK"}, false},
                        {{"x.nvc2", "/FACEBOOK"}, false},
                        {{}, false}};
  // The failure text tests for an empty list first, as front() on an empty vector is undefined.
  for (const Case& c : cases)
    EXPECT_EQ(IsFacebookMode(c.arguments), c.expected)
        << (c.arguments.empty() ? "none" : c.arguments.front());
}

// The photo feed on a free loopback port: an Atom answer of `count` entries whose thumbnails
// it serves too; the entries in `withoutContent` lack their "content" element and those in
// `brokenThumbs` point at a thumbnail that answers 404.
class TFeedServer {
 public:
  TFeedServer(const fs::path& picture, int count, std::set<int> withoutContent,
              std::set<int> brokenThumbs)
      : picture_(testsupport::ReadFileBytes(picture)) {
    // The port is bound before the feed is built, because the addresses inside the feed contain
    // it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    const std::string base = "http://127.0.0.1:" + std::to_string(port_);
    feed_ =
        "<?xml version='1.0' encoding='UTF-8'?>\n<feed xmlns='http://www.w3.org/2005/Atom' "
        "xmlns:media='http://search.yahoo.com/mrss/'>";
    for (int i = 0; i < count; ++i) {
      // No route serves "/gone/", so the server answers 404 for a broken thumbnail.
      const std::string thumb =
          base + (brokenThumbs.contains(i) ? "/gone/" : "/thumb/") + std::to_string(i) + ".jpg";
      feed_ += "<entry><title>" + std::to_string(i) + "</title>";
      if (!withoutContent.contains(i))
        feed_ +=
            "<content type='image/jpeg' src='" + base + "/photo/" + std::to_string(i) + ".jpg'/>";
      // The second thumbnail of an entry can never be fetched, so a search that took it instead of
      // the first would lose its results.
      feed_ += "<media:group><media:thumbnail url='" + thumb +
               "' height='72' width='96'/><media:thumbnail url='" + base +
               "/gone/big.jpg'/></media:group></entry>";
    }
    feed_ += "</feed>";
    server_.Get(TFrmPicasa::kFeedPath,
                [this](const httplib::Request& request, httplib::Response& response) {
                  // Handlers run on the server's threads while the test reads the targets from its
                  // own, hence the lock here and in Targets. The target is recorded before the
                  // status is looked at, so refused requests count too.
                  std::lock_guard lock(mutex_);
                  targets_.push_back(request.target);
                  if (status_ != 200) {
                    response.status = status_;
                    return;
                  }
                  // An empty body_ stands for the built feed, so a test cannot serve an empty
                  // answer with status 200.
                  response.set_content(body_.empty() ? feed_ : body_, "application/atom+xml");
                });
    server_.Get(R"(/thumb/(\d+)\.jpg)", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(picture_, "image/jpeg");
    });
    // listen_after_bind blocks until the server is stopped, so it needs its own thread. The
    // constructor returns only once the server is running, so a test's first request finds it
    // listening.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TFeedServer() {
    // Stopping comes first: it makes the listening call return, without which join would wait for
    // ever.
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Targets() {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  void SetStatus(int status) { status_ = status; }
  void SetBody(std::string body) { body_ = std::move(body); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string picture_;
  std::string feed_;
  std::string body_;
  int status_ = 200;
  std::mutex mutex_;
  std::vector<std::string> targets_;
};

class FrmPicasaSearchTest : public ::testing::Test {
 protected:
  // The picture is written here because TFeedServer reads its bytes on construction, at the start
  // of a test.
  FrmPicasaSearchTest() { WritePicture(dir_ / "thumb.jpg", 96, 72); }
  std::vector<std::string> Shown(TFrmPicasa& search) {
    std::vector<std::string> names;
    for (auto& viewer : search.FrameEntradaSingle1().GetViewers())
      names.push_back(fs::path(viewer->FileName()).filename().string());
    return names;
  }
  testsupport::TempDir dir_;
};

TEST_F(FrmPicasaSearchTest, ShowsTheResultsWithThumbnailsAsWebPhotosInRankOrder) {
  TFeedServer feed(dir_ / "thumb.jpg", 30, {4, 17}, {});
  TFrmPicasa search(feed.Base(), dir_ / "work.tmp");
  std::vector<bool> busy;
  search.OnBusy = [&busy](bool on) { busy.push_back(on); };
  search.BPicasaSearchClick("niños");
  // Comparing the whole list also proves that one search asks for the feed exactly once.
  EXPECT_EQ(feed.Targets(),
            std::vector<std::string>{"/data/feed/api/all?q=ni%F1os&max-results=30"});
  std::vector<std::string> expected;
  // Entries 4 and 17 have no content element, so 28 of the 30 remain, still in the feed's order.
  for (int i = 0; i < 30; ++i)
    if (i != 4 && i != 17) expected.push_back(std::to_string(i) + ".jpg");
  EXPECT_EQ(Shown(search), expected);
  for (auto& viewer : search.FrameEntradaSingle1().GetViewers()) {
    const auto* photo = dynamic_cast<TDOBitmapShape*>(viewer.get());
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->WebPhoto());
    // The viewer's file is the cached thumbnail, while the address is that of the full photo, from
    // the content element of the same entry.
    EXPECT_EQ(photo->PhotoAddress(),
              feed.Base() + "/photo/" + fs::path(viewer->FileName()).filename().string());
    EXPECT_EQ(fs::path(viewer->FileName()).parent_path(), search.CacheFolder());
  }
  EXPECT_EQ(search.CacheFolder().parent_path(), dir_ / "work.tmp" / "PICASA");
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST_F(FrmPicasaSearchTest, AThumbnailThatCannotBeFetchedLeavesItsResultOut) {
  // Entry 1 has a content element but its thumbnail answers 404; the loss stays with that entry
  // and the search goes on to entry 2.
  TFeedServer feed(dir_ / "thumb.jpg", 3, {}, {1});
  TFrmPicasa search(feed.Base(), dir_ / "work.tmp");
  search.BPicasaSearchClick("mar");
  EXPECT_EQ(Shown(search), (std::vector<std::string>{"0.jpg", "2.jpg"}));
}

TEST_F(FrmPicasaSearchTest, ASecondSearchRemovesTheFirstOnesThumbnails) {
  TFeedServer feed(dir_ / "thumb.jpg", 2, {}, {});
  TFrmPicasa search(feed.Base(), dir_ / "work.tmp");
  search.BPicasaSearchClick("uno");
  // A copy of the path, because the second search works in another folder and CacheFolder then
  // names that one.
  const fs::path first = search.CacheFolder();
  ASSERT_TRUE(fs::exists(first / "0.jpg"));
  search.BPicasaSearchClick("dos");
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(search.CacheFolder() / "1.jpg"));
  EXPECT_EQ(Shown(search).size(), 2u);
}

TEST_F(FrmPicasaSearchTest, AnEmptySearchAsksForAWordAndSendsNothing) {
  TFeedServer feed(dir_ / "thumb.jpg", 2, {}, {});
  TFrmPicasa search(feed.Base(), dir_ / "work.tmp");
  std::vector<std::string> messages;
  search.OnMessage = [&messages](const std::string& text) { messages.push_back(text); };
  // The missing word is told through OnMessage, and the check comes before any request: the
  // server's list stays empty.
  search.BPicasaSearchClick("");
  EXPECT_EQ(messages, std::vector<std::string>{"Introduce primero un término a buscar"});
  EXPECT_TRUE(feed.Targets().empty());
}

TEST_F(FrmPicasaSearchTest, AFailingOrUnreadableAnswerRaisesAndShowsNothing) {
  TFeedServer feed(dir_ / "thumb.jpg", 2, {}, {});
  TFrmPicasa search(feed.Base(), dir_ / "work.tmp");
  // A good search first fills the list, so the zero count after the first failure shows that old
  // results are cleared and not left on screen.
  search.BPicasaSearchClick("uno");
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // The feed cut off after its opening tags cannot be parsed; the last body is one byte longer
  // than the cap.
  const Case cases[] = {
      {"server error", 500, ""},
      {"not XML", 200, "<feed><entry>"},
      {"larger than the cap", 200, std::string(TFrmPicasa::kMaxFeedBytes + 1, ' ')},
  };
  for (const Case& c : cases) {
    feed.SetStatus(c.status);
    feed.SetBody(c.body);
    std::vector<bool> busy;
    // Set anew in each round, since it refers to that round's own vector. The expected true and
    // false show that the busy state is ended even when the search throws.
    search.OnBusy = [&busy](bool on) { busy.push_back(on); };
    EXPECT_ANY_THROW(search.BPicasaSearchClick("dos")) << c.name;
    EXPECT_EQ(search.FrameEntradaSingle1().GetViewerCount(), 0) << c.name;
    EXPECT_EQ(busy, (std::vector<bool>{true, false})) << c.name;
  }
}

// An unreachable service raises; an installation without one tells the user so, plainly.
TEST_F(FrmPicasaSearchTest, AnUnreachableServiceRaisesAndAMissingOneIsToldAsUnavailable) {
  TFrmPicasa search("http://127.0.0.1:1", dir_ / "work.tmp");
  EXPECT_ANY_THROW(search.BPicasaSearchClick("uno"));
  // None of these is a usable web address: one is empty, one has no host and one has another
  // scheme. They are told through OnMessage without a throw, unlike the well-formed address above
  // that nobody answers.
  for (const char* base : {"", "file://", "ftp://127.0.0.1"}) {
    TFrmPicasa unset(base, dir_ / "work.tmp");
    std::vector<std::string> told;
    unset.OnMessage = [&told](const std::string& text) { told.push_back(text); };
    EXPECT_NO_THROW(unset.BPicasaSearchClick("uno")) << base;
    EXPECT_EQ(told, std::vector<std::string>{TFrmPicasa::kUnavailable}) << base;
  }
}

}  // namespace
}  // namespace sources
