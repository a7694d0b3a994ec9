/*
 * Exercises the directory layer of a container: items are created, looked up by path, searched,
 * renamed, moved and removed. The item number ties the calls together: CreateFileItem and
 * ResolvePath return it, and reading, writing, opening and closing an item take it, with -1 as the
 * answer for the root. Several tests reopen the container midway, so what they check afterwards
 * comes from the stored pages and not from memory. Two helpers wrap the sequences that recur, a
 * search run from start to close and the marking of an item as deleted.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "container_fixture.h"
#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_str_func.h"

namespace packages {
namespace {

// Runs one search to its end and collects the names; a set makes the order of the items
// irrelevant. The loop stops at the first code other than sfsOk, so a search that fails outright
// looks the same as one that finds nothing.
std::set<std::string> List(TDIRManager& dirs, const std::string& mask, int32_t attributes) {
  std::set<std::string> names;
  TSFSSearchRec rec;
  for (int code = dirs.FindFirst(mask, attributes, rec); code == sfsOk; code = dirs.FindNext(rec))
    names.insert(rec.Name);
  // Closed even when nothing was found: an open search holds a numbered slot, and a later test
  // relies on slot 0 having been given back.
  dirs.FindClose(rec);
  return names;
}

// Marks the item in place by reading it, setting the flag and writing it back. The record stays
// where it was, which is what lets a later item take over its number.
void Delete(TDIRManager& dirs, int32_t itemNo) {
  TDirItem item = dirs.ReadItem(itemNo);
  item.SetDeleted(true);
  dirs.WriteItem(itemNo, item);
}

TEST(DirManager, ItemsFillChainedDirectoryPages) {
  ContainerFixture c;
  // Eight items are one more than a page holds, so item 7 must open a second directory page.
  ASSERT_EQ(c.dirs->ItemsPerPage(), 7);
  for (int i = 0; i < 8; ++i)
    ASSERT_EQ(c.dirs->CreateFileItem("f" + std::to_string(i), "", "", ""), i);
  EXPECT_EQ(c.pages->FirstDirPage(), 4);
  EXPECT_EQ(c.pages->DirPageCount(), 2);
  EXPECT_EQ(c.pages->DirItemCount(), 8);
  ASSERT_EQ(c.dirs->DirPages().size(), 2u);
  TPageRecord page = c.pages->InitPageRecord();
  // Page 4 is read directly, 7 * 512 = 3584 bytes for its seven items, to compare the link stored
  // in it with the page list the manager keeps.
  ASSERT_TRUE(c.pages->ReadPage(page, 4, false, {}, 7 * 512));
  EXPECT_EQ(page.NextPage, c.dirs->DirPages()[1]);
  EXPECT_EQ(page.PageType, ptDirectory);

  c.Reopen();
  EXPECT_EQ(c.dirs->ItemCount(), 8);
  EXPECT_EQ(c.dirs->ResolvePath("f7"), 7);
  // Item 7 is the last one and nobody has it open; 8 is one past the end and answers -1 instead of
  // failing.
  EXPECT_EQ(c.dirs->GetOpenCount(7), 0);
  EXPECT_EQ(c.dirs->GetOpenCount(8), -1);
}

TEST(DirManager, ADeletedItemIsReusedWithItsNumber) {
  ContainerFixture c;
  for (const char* name : {"a", "b", "c"}) c.dirs->CreateFileItem(name, "", "", "");
  Delete(*c.dirs, 1);
  EXPECT_EQ(c.dirs->ResolvePath("b"), sfsNotFound);
  // The new item takes the freed number 1 rather than 3, so the stored count remains at three.
  EXPECT_EQ(c.dirs->CreateFileItem("d", "", "", ""), 1);
  EXPECT_EQ(c.pages->DirItemCount(), 3);
  c.Reopen();
  EXPECT_EQ(c.dirs->ResolvePath("d"), 1);
}

TEST(DirManager, NamesCompareWithoutRegardToCase) {
  ContainerFixture c;
  const int32_t item = c.dirs->CreateFileItem("CONFIG.TXT", "", "", "");
  // A leading separator of either kind changes nothing at the root, and neither does the case of
  // any letter.
  for (const char* spelling : {"config.txt", "Config.Txt", "\\CONFIG.txt", "/config.TXT"})
    EXPECT_EQ(c.dirs->ResolvePath(spelling), item) << spelling;
  const int32_t accented = c.dirs->CreateFileItem("\xC3\x89t\xC3\xA9.jpg", "", "", "");  // Été
  EXPECT_EQ(c.dirs->ResolvePath("\xC3\xA9T\xC3\x89.JPG"), accented);                     // éTÉ
  // SameName gets one byte per letter here, in Windows-1252, while the paths above are UTF-8. Case
  // pairs have no fixed distance in that code: 0x8A and 0x9A lie 16 apart, 0x9F and 0xFF lie 96
  // apart, so flipping one bit would not do.
  EXPECT_TRUE(SameName("\x8A\x9F", "\x9A\xFF"));  // Šÿ / šŸ
  // The sharp s is not expanded to two letters, so names of different length stay different.
  EXPECT_FALSE(SameName("\xDF", "SS"));
}

TEST(DirManager, AFolderSharesAFilesNameOnlyWhenMadeAfterIt) {
  ContainerFixture c;
  ASSERT_TRUE(c.dirs->MkDir("Thumbs"));
  EXPECT_FALSE(c.dirs->MkDir("THUMBS")) << "a folder of that name exists";
  ASSERT_GE(c.dirs->CreateFileItem("pic", "", "", ""), 0);
  // A file already has this name, yet MkDir succeeds: only a folder of the same name stands in its
  // way. DirectoryExists must then find the folder and not stop at the file.
  EXPECT_TRUE(c.dirs->MkDir("PIC"));
  EXPECT_TRUE(c.dirs->DirectoryExists("pic"));
}

TEST(DirManager, PathsResolveByTheRules) {
  ContainerFixture c;
  ASSERT_TRUE(c.dirs->ForceDirectories("\\IMA_HIGHRES\\sub"));
  const int32_t file = c.dirs->CreateFileItem("\\IMA_HIGHRES\\a.jpg", "", "", "");
  const int32_t folder = c.dirs->ResolvePath("IMA_HIGHRES");
  struct Case {
    const char* path;
    int32_t expected;
  };
  // Three answers are kept apart: -1 is the root, sfsInvalidPath a malformed path and sfsNotFound
  // a well-formed one that leads nowhere. An empty name between separators is malformed, a single
  // trailing separator is accepted, and ".." at the root stays there. A lone "." has no special
  // meaning and ends as not found.
  for (const Case& t : std::vector<Case>{{"\\", -1},
                                         {"/", -1},
                                         {"", sfsInvalidPath},
                                         {"IMA_HIGHRES\\\\a.jpg", sfsInvalidPath},
                                         {"\\\\", sfsInvalidPath},
                                         {"..", -1},
                                         {"IMA_HIGHRES\\missing", sfsNotFound},
                                         {"IMA_HIGHRES/", folder},
                                         {"IMA_HIGHRES\\sub\\..\\a.jpg", file},
                                         {".", sfsNotFound}})
    EXPECT_EQ(c.dirs->ResolvePath(t.path), t.expected) << t.path;
  EXPECT_EQ(c.dirs->GetFullPath(file), "\\IMA_HIGHRES\\a.jpg");
  ASSERT_TRUE(c.dirs->ChDir("IMA_HIGHRES"));
  EXPECT_EQ(c.dirs->GetCurrentDir(), "\\IMA_HIGHRES");
  // The bare name resolves now because lookups start from the current directory.
  EXPECT_EQ(c.dirs->ResolvePath("a.jpg"), file);
  EXPECT_FALSE(c.dirs->ChDir("a.jpg")) << "a file is no folder to enter";
  // This leads to the root only because the refused ChDir before it left the current directory
  // alone.
  EXPECT_TRUE(c.dirs->ChDir(".."));
  EXPECT_EQ(c.dirs->GetCurrentDir(), "\\");
}

TEST(DirManager, SearchesFilterByAttributesAndMask) {
  ContainerFixture c;
  EXPECT_EQ(List(*c.dirs, "*.*", faAnyFile), std::set<std::string>{});
  TSFSSearchRec rec;
  EXPECT_EQ(c.dirs->FindFirst("*.*", faAnyFile, rec), sfsNoMoreFiles);
  c.dirs->FindClose(rec);
  c.dirs->MkDir("folder");
  for (const char* name : {"a.jpg", "b.JPG", "c.png", "hidden.jpg", "system.jpg"})
    c.dirs->CreateFileItem(name, "", "", "");
  // The files are made without attributes, so these are set afterwards by rewriting the stored
  // items.
  for (auto [name, attr] : {std::pair{"hidden.jpg", faHidden}, {"system.jpg", faSysFile}}) {
    TDirItem item = c.dirs->ReadItem(c.dirs->ResolvePath(name));
    item.SetAttributes(attr);
    c.dirs->WriteItem(c.dirs->ResolvePath(name), item);
  }
  // With no attributes asked for, hidden files, system files and folders are all left out.
  EXPECT_EQ(List(*c.dirs, "*.*", 0), (std::set<std::string>{"a.jpg", "b.JPG", "c.png"}));
  EXPECT_EQ(List(*c.dirs, "*.jpg", faAnyFile),
            (std::set<std::string>{"a.jpg", "b.JPG", "hidden.jpg", "system.jpg"}));
  // Asking for folders adds them to the plain files instead of replacing these. The mask wants a
  // name of one character before the dot, which rules "folder" out.
  EXPECT_EQ(List(*c.dirs, "\\?.*", faDirectory),
            (std::set<std::string>{"a.jpg", "b.JPG", "c.png"}));
  EXPECT_EQ(List(*c.dirs, "*", faDirectory).count("folder"), 1u);
  // A missing folder in the path is an error of its own, unlike a mask without matches, which
  // gives sfsNoMoreFiles.
  EXPECT_EQ(c.dirs->FindFirst("missing\\*.*", faAnyFile, rec), sfsInvalidPath);
  // A handle that was never given out reads as a finished search, whereas one whose search was
  // closed reports sfsNoSearch.
  rec.FindHandle = 99;
  EXPECT_EQ(c.dirs->FindNext(rec), sfsNoMoreFiles);
  rec.FindHandle = 0;
  EXPECT_EQ(c.dirs->FindNext(rec), sfsNoSearch) << "slot 0 was closed";
}

TEST(MatchesMask, FollowsTheMaskRulesAndTheirQuirk) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  // Without regard to case, two characters also count as equal when they differ by 32 and their
  // AND is above 64. "{" is 123 and "[" is 91, whose AND is 91, so they match though neither is a
  // letter; "@" is 64 and "`" is 96, whose AND is 64, so they do not. "*.*" accepts a name without
  // a dot.
  for (const Case& t : std::vector<Case>{{"noext", "*.*", true},
                                         {"a.jpg", "*.JPG", true},
                                         {"a.jpg", "?.jpg", true},
                                         {"ab.jpg", "?.jpg", false},
                                         {"a.jpeg", "*.jpg", false},
                                         {"abc", "abc*", true},
                                         {"abc", "abcd", false},
                                         {"abcd", "abc", false},
                                         {"x.tar.gz", "*.gz", true},
                                         {"{", "[", true},   // differ by 32, AND above 64
                                         {"@", "`", false},  // AND is exactly 64
                                         {"\xE9", "\xC9", true}})
    EXPECT_EQ(MatchesMask(t.name, t.mask, true), t.matches) << t.name << " " << t.mask;
  EXPECT_FALSE(MatchesMask("A", "a", false));
}

TEST(DirManager, LongNamesAreCutAndForeignNamesRefused) {
  ContainerFixture c;
  const std::string longName(300, 'n');
  const int32_t item = c.dirs->CreateFileItem(longName, "", "", "");
  EXPECT_EQ(c.dirs->ReadItem(item).Name(), std::string(259, 'n'));
  // The lookup has to cut the name to 259 characters just as the creation did, or the full name
  // would never find its own item.
  EXPECT_EQ(c.dirs->ResolvePath(longName), item);
  EXPECT_THROW(c.dirs->CreateFileItem("\xE6\x97\xA5.jpg", "", "", ""), ESFSError);  // 日
  EXPECT_THROW(c.dirs->MkDir("\xE6\x97\xA5"), ESFSError);
  // Creating such a name throws, but looking it up is harmless and simply finds nothing.
  EXPECT_EQ(c.dirs->ResolvePath("\xE6\x97\xA5.jpg"), sfsNotFound);
}

TEST(DirManager, RenamingAndMoving) {
  ContainerFixture c;
  c.dirs->CreateFileItem("a.txt", "", "", "");
  c.dirs->CreateFileItem("b.txt", "", "", "");
  // A change of case alone must not be refused because the item itself already answers to the new
  // name.
  EXPECT_TRUE(c.dirs->RenameItem("a.txt", "A.TXT"));
  EXPECT_EQ(c.dirs->ReadItem(0).Name(), "A.TXT");
  EXPECT_FALSE(c.dirs->RenameItem("A.TXT", "b.txt"));
  std::string key;
  ASSERT_EQ(c.dirs->OpenItem("b.txt", "", key), 1);
  EXPECT_EQ(c.dirs->GetOpenCount(1), 1);
  EXPECT_FALSE(c.dirs->RenameItem("b.txt", "c.txt")) << "open";
  c.dirs->CloseItem(1);
  EXPECT_TRUE(c.dirs->RenameItem("b.txt", "new\\deep\\c.txt")) << "folders are made";
  EXPECT_EQ(c.dirs->GetFullPath(1), "\\new\\deep\\c.txt");

  // A folder moved below itself would be cut off from the root together with all it holds.
  EXPECT_FALSE(c.dirs->RenameItem("new", "new\\deep\\new")) << "into its own descendant";
  EXPECT_FALSE(c.dirs->RenameItem("new", "new\\new"));
  EXPECT_TRUE(c.dirs->RenameItem("new\\deep", "deep"));
  // The file was not touched by the move: its path follows because an item stores only the number
  // of its parent.
  EXPECT_EQ(c.dirs->GetFullPath(1), "\\deep\\c.txt");
  EXPECT_EQ(c.dirs->OpenItem("deep", "", key), -1) << "a folder does not open";
}

TEST(DirManager, FoldersAreRemovedOnlyWhenEmpty) {
  ContainerFixture c;
  ASSERT_TRUE(c.dirs->ForceDirectories("x/y/"));
  EXPECT_FALSE(c.dirs->RemoveDir("x"));
  EXPECT_TRUE(c.dirs->RemoveDir("x\\y"));
  EXPECT_FALSE(c.dirs->DirectoryExists("x\\y"));
  EXPECT_TRUE(c.dirs->RemoveDir("x\\"));
  EXPECT_FALSE(c.dirs->RemoveDir("\\"));
  c.Reopen();
  // Removed folders keep their two slots for reuse, so the count stays at 2 while no item is live.
  EXPECT_EQ(c.dirs->ItemCount(), 2);
  EXPECT_EQ(c.dirs->Items().LiveItemCount(), 0);
}

TEST(DirManager, ACycleOfParentsCannotLoopPathBuilding) {
  ContainerFixture c;
  c.dirs->MkDir("a");
  c.dirs->MkDir("a\\b");
  TDirItem a = c.dirs->ReadItem(0);
  a.SetParentID(1);  // a damaged file: a below b below a
  c.dirs->WriteItem(0, a);
  // Reopening makes the path come from the stored parent numbers, in which items 0 and 1 name each
  // other.
  c.Reopen();
  EXPECT_EQ(c.dirs->GetFullPath(1), "\\a\\b") << "each item named once, then the walk ends";
}

TEST(DirManager, FilePasswordsAndAPasswordedDirectory) {
  ContainerFixture c(4096, 8, -1, "container");
  const int32_t item = c.dirs->CreateFileItem("secret.txt", "own", "", "");
  EXPECT_TRUE(c.dirs->ReadItem(item).HasOwnPassword());
  EXPECT_TRUE(c.dirs->CheckFilePassword("secret.txt", "own"));
  EXPECT_FALSE(c.dirs->CheckFilePassword("secret.txt", "other"));
  std::string key;
  ASSERT_EQ(c.dirs->OpenItem("secret.txt", "own", key), item);
  EXPECT_EQ(key.size(), 33u);
  TPageRecord page = c.pages->InitPageRecord();
  ASSERT_TRUE(c.pages->ReadPage(page, c.pages->FirstDirPage(), true, {}, 7 * 512));
  // The container's password covers the directory page itself, separately from the password the
  // file was given.
  EXPECT_EQ(page.Cipher, pcRijndael);
  c.Reopen();
  EXPECT_EQ(c.dirs->ResolvePath("SECRET.TXT"), item);
}

}  // namespace
}  // namespace packages
