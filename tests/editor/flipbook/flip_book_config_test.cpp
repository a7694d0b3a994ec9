/*
 * Checks the page-flip book's configuration as text and as parsed data. The expected text is put
 * together from a fixed head, the page lines and a fixed tail, so a change of wording, order or
 * line ending in the writer shows up. Further tests cover the page file names derived from an
 * album's page count, a round trip through ToText and Parse, and the texts that Parse must refuse
 * with EFlipBookError.
 */
#include "editor/flipbook/flip_book_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/flipbook/flip_book_error.h"

namespace editor {
namespace {

// The lines the viewer reads, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Only the size and the first page vary between books; the other settings are constants of the
// format, so a change to one in the writer has to be made here as well.
std::vector<std::string> Head(const std::string& width, const std::string& height,
                              const std::string& first) {
  return {"<FlippingBook>",
          "<width>" + width + "</width>",
          "<height>" + height + "</height>",
          "<scaleContent>true</scaleContent>",
          "<firstPage>" + first + "</firstPage>",
          "<alwaysOpened>false</alwaysOpened>",
          "<autoFlip>50</autoFlip>",
          "<flipOnClick>true</flipOnClick>",
          "<staticShadowsDepth>1</staticShadowsDepth>",
          "<dynamicShadowsDepth>2</dynamicShadowsDepth>",
          "<moveSpeed>2</moveSpeed>",
          "<closeSpeed>2</closeSpeed>",
          "<gotoSpeed>3</gotoSpeed>",
          "<flipSound />",
          "<pageBack>0x496118</pageBack>",
          "<loadOnDemand>true</loadOnDemand>",
          "<cachePages>true</cachePages>",
          "<cacheSize>1</cacheSize>",
          "<preloaderType>Round</preloaderType>",
          "<userPreloaderId />",
          "<pages>"};
}

std::vector<std::string> Tail() { return {"</pages>", "</FlippingBook>"}; }

// The first list is taken by value and extended, so the caller's own list stays as it was and
// calls can be nested: head with pages, then tail.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(FlipBookConfig, WritesTheViewersLinesInOrder) {
  // Three album pages are the cover and two spreads. Each gives two halves, so six files are
  // listed, with BODY_0 to BODY_3 between the cover halves.
  const TFlipBookConfig config{800, 566, 4, TFlipBookConfig::PageFilesOf(3)};
  const std::vector<std::string> pages{"<page>COVER_0.jpg</page>", "<page>BODY_0.jpg</page>",
                                       "<page>BODY_1.jpg</page>",  "<page>BODY_2.jpg</page>",
                                       "<page>BODY_3.jpg</page>",  "<page>COVER_1.jpg</page>"};
  EXPECT_EQ(config.ToText(), Lines(Join(Join(Head("800", "566", "4"), pages), Tail())));
}

// A cover without inner pages is a book of its two covers, the file complete.
TEST(FlipBookConfig, ACoverAloneIsABookOfBothCovers) {
  // With one album page there are no body files, and the list goes straight from COVER_0 to
  // COVER_1.
  const TFlipBookConfig config{300, 200, 1, TFlipBookConfig::PageFilesOf(1)};
  const std::vector<std::string> pages{"<page>COVER_0.jpg</page>", "<page>COVER_1.jpg</page>"};
  EXPECT_EQ(config.ToText(), Lines(Join(Join(Head("300", "200", "1"), pages), Tail())));
}

TEST(FlipBookConfig, ListsTwoHalvesOfEachInnerPageBetweenTheCovers) {
  for (int pageCount : {1, 2, 11, 41}) {
    const std::vector<std::string> files = TFlipBookConfig::PageFilesOf(pageCount);
    // This has to stop the test on a wrong size, since front() and back() below need a list that
    // is not empty.
    ASSERT_EQ(files.size(), static_cast<size_t>(2 * pageCount)) << pageCount;
    EXPECT_EQ(files.front(), "COVER_0.jpg");
    EXPECT_EQ(files.back(), "COVER_1.jpg");
    // Position k holds BODY_(k - 1), because COVER_0 takes position 0. For 11 pages there are 22
    // files, and k runs from 1 to 20 over BODY_0 to BODY_19. For one page the loop does not run.
    for (size_t k = 1; k + 1 < files.size(); ++k)
      EXPECT_EQ(files[k], "BODY_" + std::to_string(k - 1) + ".jpg") << pageCount;
  }
}

TEST(FlipBookConfig, ReadsBackWhatItWrites) {
  // Eleven album pages list 22 files, so first page 10 lies inside the book and Parse has no
  // reason to refuse it.
  const TFlipBookConfig written{767, 575, 10, TFlipBookConfig::PageFilesOf(11)};
  const TFlipBookConfig read = TFlipBookConfig::Parse(written.ToText());
  EXPECT_EQ(read.Width, 767);
  EXPECT_EQ(read.Height, 575);
  EXPECT_EQ(read.FirstPage, 10);
  EXPECT_EQ(read.Pages, written.Pages);
}

TEST(FlipBookConfig, RefusesFilesThatAreNoBookOfThisFolder) {
  // A list of a single page, shared by the cases whose fault lies elsewhere. It also makes a first
  // page of 2 lie past the end in the last case.
  const std::string pages = "<pages><page>COVER_0.jpg</page></pages>";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not XML", "<FlippingBook><width>"},
      {"another root", "<Book><width>1</width><height>1</height>" + pages + "</Book>"},
      {"no width", "<FlippingBook><height>1</height>" + pages + "</FlippingBook>"},
      {"width not a number", "<FlippingBook><width>8x</width><height>1</height>" + pages +
                                 "<firstPage>1</firstPage></FlippingBook>"},
      {"height zero", "<FlippingBook><width>8</width><height>0</height>" + pages +
                          "<firstPage>1</firstPage></FlippingBook>"},
      {"width too large", "<FlippingBook><width>99999999</width><height>1</height>" + pages +
                              "<firstPage>1</firstPage></FlippingBook>"},
      {"no pages",
       "<FlippingBook><width>8</width><height>1</height><firstPage>1</firstPage>"
       "</FlippingBook>"},
      {"page outside the folder",
       "<FlippingBook><width>8</width><height>1</height><firstPage>1</firstPage><pages><page>"
       "../x.jpg</page></pages></FlippingBook>"},
      {"page with a backslash",
       "<FlippingBook><width>8</width><height>1</height><firstPage>1</firstPage><pages><page>"
       "a\\x.jpg</page></pages></FlippingBook>"},
      {"first page past the last", "<FlippingBook><width>8</width><height>1</height>" + pages +
                                       "<firstPage>2</firstPage></FlippingBook>"},
  };
  // The case name is printed on failure, as the loop alone would not tell which text was accepted.
  for (const auto& c : cases)
    EXPECT_THROW(TFlipBookConfig::Parse(c.text), EFlipBookError) << c.name;
}

}  // namespace
}  // namespace editor
