/*
 * Checks the XML index that records which pictures belong to which collection, both through its
 * queries and through the text it saves. Opening an index where no file exists scans the folder
 * for signed pictures and writes them as the predefined collection; later additions go to the
 * section chosen by a flag. Several tests open a second index on the same file to prove that a
 * change reached the disk.
 */
#include "sources/clipart/clips_index.h"

#include <gtest/gtest.h>

#include "installation_fixture.h"
#include "sources/clipart/clipart_test_support.h"
#include "support/failing_file_ops.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

using testsupport::ReadFileBytes;

class ClipsIndexTest : public ::testing::Test {
 protected:
  std::filesystem::path Index() const { return folder_ / TClipsIndex::kFileName; }

  foundation::TestInstallation installation_;
  testsupport::TempDir folder_;
};

TEST_F(ClipsIndexTest, AFirstOpenListsTheSignedPicturesExtensionByExtension) {
  WriteItem(folder_ / "rosa.png", true);
  WriteItem(folder_ / "sin_firma.png", false);
  WriteItem(folder_ / "marco.jng", true);
  // These are the unsigned picture's bytes plus a trailer, so the trailer alone makes this file
  // count while sin_firma.png stays out.
  testsupport::WriteFileBytes(folder_ / "antigua.png",
                              ReadFileBytes(folder_ / "sin_firma.png") + "VELQOR_MARK");
  TClipsIndex index(Index(), {".JNG", ".PNG"});
  const std::string text = ReadFileBytes(Index());
  const std::string head =
      "<?xml version = \"1.0\"?>\r\n<index>\r\n<predef>\r\n<predefinidos>\r\n"
      "<item file=\"marco.jng\"/>\r\n";
  const std::string tail =
      "</predefinidos>\r\n</predef>\r\n<downloaded>\r\n</downloaded>\r\n</index>\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // The PNG files in enumeration order: the two signed ones, the old trailer counting too.
  const std::string middle = text.substr(head.size(), text.size() - head.size() - tail.size());
  // Directory iteration has no fixed order, so both orders of the PNG files are accepted.
  EXPECT_TRUE(middle == "<item file=\"rosa.png\"/>\r\n<item file=\"antigua.png\"/>\r\n" ||
              middle == "<item file=\"antigua.png\"/>\r\n<item file=\"rosa.png\"/>\r\n")
      << middle;
  EXPECT_EQ(index.ListCollections(true), std::vector<std::string>{"predefinidos"});
  EXPECT_TRUE(index.ListCollections(false).empty());
}

TEST_F(ClipsIndexTest, AddsOnlyNewItemsAndRemovesCollections) {
  TClipsIndex index(Index(), {".PNG"});
  std::vector<std::string> files = {"a.png", "b.png"};
  index.AddCollectionItems("flores", false, files);
  EXPECT_EQ(files, (std::vector<std::string>{"a.png", "b.png"}));
  // Added from the last to the first.
  EXPECT_EQ(index.ListCollectionFiles("flores"), (std::vector<std::string>{"b.png", "a.png"}));
  // The vector is both input and result: a.png is already indexed, so only c.png remains in it
  // after the call.
  files = {"a.png", "c.png"};
  index.AddCollectionItems("flores", false, files);
  EXPECT_EQ(files, std::vector<std::string>{"c.png"});
  EXPECT_TRUE(index.HasCollection(false, "flores"));
  EXPECT_FALSE(index.HasCollection(true, "flores"));
  // An unknown collection gives an empty list, not an exception.
  EXPECT_TRUE(index.ListCollectionFiles("nada").empty());
  TClipsIndex reopened(Index(), {".PNG"});
  EXPECT_EQ(reopened.ListCollectionFiles("flores").size(), 3u);
  reopened.RemoveCollection("flores");
  EXPECT_FALSE(TClipsIndex(Index(), {".PNG"}).HasCollection(false, "flores"));
}

TEST_F(ClipsIndexTest, SectionsAreFoundIgnoringCase) {
  testsupport::WriteFileBytes(Index(),
                              "<index><PREDEF><base><item file=\"x.png\"/></base></PREDEF>"
                              "<Downloaded/></index>");
  TClipsIndex index(Index(), {".PNG"});
  EXPECT_EQ(index.ListCollectionFiles("base"), std::vector<std::string>{"x.png"});
  // Only section names ignore case; a collection's name must match exactly.
  EXPECT_TRUE(index.ListCollectionFiles("BASE").empty());
}

TEST_F(ClipsIndexTest, AFailedSaveLeavesTheOldIndex) {
  TClipsIndex index(Index(), {".PNG"});
  const std::string before = ReadFileBytes(Index());
  // The loop ends at the first n for which no operation fails, which means the save ran through.
  for (int n = 0;; ++n) {
    testsupport::TFailingNth ops(n);
    // Refilled in each round because AddCollectionItems edits the vector it is given.
    std::vector<std::string> files = {"a.png"};
    bool threw = false;
    try {
      platform::TScopedFileOps scoped(ops);
      index.AddCollectionItems("flores", false, files);
    } catch (const platform::EFileWriteError&) {
      threw = true;
    }
    if (!ops.Failed()) break;
    EXPECT_TRUE(threw) << n;
    EXPECT_EQ(ReadFileBytes(Index()), before) << n;
    // The index in memory must drop the item too, or the next round would find a.png already
    // present and no longer test the same addition.
    EXPECT_FALSE(index.HasCollection(false, "flores")) << n;
    EXPECT_EQ(FolderNames(folder_.path()), std::vector<std::string>{"index.rec"}) << n;
  }
}

}  // namespace
}  // namespace sources
