/*
 * Checks TMRU, which reads two lists of recent paths when created, changes them in memory through
 * Add and writes them back in Save or in its destructor. Tests that look at the saved file
 * therefore end the object first, with an inner scope or reset(). MinimizePathText stands apart:
 * it shortens a path to a width measured by a function the caller passes in.
 */
#include "foundation/settings/mru.h"

#include <gtest/gtest.h>

#include "platform/file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

TEST(MRU, ReadsBothListsTakingTheTextAfterTheFirstEquals) {
  testsupport::TempDir dir;
  // Without a byte order mark the single byte \xE9 is read as "é" and comes back as UTF-8. Files
  // that TMRU writes start with the UTF-8 mark.
  WriteFileBytes(dir / "MRU.dat",
                 "[IMAGES]\r\n0=/fotos/a=b\r\n1=/fotos/c\r\n[PROJECTS]\r\n0=/proy/\xE9t\xE9\r\n");
  const TMRU mru(dir / "MRU.dat");
  EXPECT_EQ(mru.Images, (std::vector<std::string>{"/fotos/a=b", "/fotos/c"}));
  EXPECT_EQ(mru.Projects, (std::vector<std::string>{"/proy/été"}));
}

TEST(MRU, MissingFileGivesEmptyListsAndTheListsReachTheFileAtTheEnd) {
  testsupport::TempDir dir;
  {
    TMRU mru(dir / "MRU.dat");
    EXPECT_TRUE(mru.Images.empty());
    mru.Add(true, "/Fotos/Verano");
    // Differs from the entry before only in case, so it counts as a duplicate and the first
    // spelling stays.
    mru.Add(true, "/fotos/verano");
    mru.Add(false, "/Proyectos/Boda");
    mru.Add(false, "/Proyectos/日本");
    mru.Add(true, "/fotos/invierno");
    // A line break would split the entry in the line-based file; the reloaded list does not
    // contain this path.
    mru.Add(false, "/bad\nname");
    EXPECT_EQ(mru.Images, (std::vector<std::string>{"/Fotos/Verano", "/fotos/invierno"}));
    EXPECT_FALSE(fs::exists(dir / "MRU.dat"));
  }
  const TMRU again(dir / "MRU.dat");
  EXPECT_EQ(again.Images, (std::vector<std::string>{"/Fotos/Verano", "/fotos/invierno"}));
  EXPECT_EQ(again.Projects, (std::vector<std::string>{"/Proyectos/Boda", "/Proyectos/日本"}));
}

TEST(MRU, LaterProgramEndOverwritesTheFileWithItsOwnLists) {
  testsupport::TempDir dir;
  // Both objects read the missing file before either adds a path. The lists are not merged on
  // saving, so the one that ends last drops "/a".
  auto first = std::make_unique<TMRU>(dir / "MRU.dat");
  auto second = std::make_unique<TMRU>(dir / "MRU.dat");
  first->Add(true, "/a");
  second->Add(false, "/b");
  first.reset();
  second.reset();
  EXPECT_EQ(ReadFileBytes(dir / "MRU.dat"), "\xEF\xBB\xBF[IMAGES]\r\n[PROJECTS]\r\n0=/b\r\n");
}

// Fails only the step that would put the newly written file in the place of the old one.
class FailingRename : public platform::TFileOps {
 public:
  void Rename(const fs::path&, const fs::path& to) override {
    throw platform::EFileWriteError("cannot rename to " + to.string());
  }
};

TEST(MRU, FailedSaveKeepsThePreviousFile) {
  testsupport::TempDir dir;
  const std::string old = "[IMAGES]\r\n0=/old\r\n";
  WriteFileBytes(dir / "MRU.dat", old);
  // Declared before the scope object that refers to it, so it is destroyed after it. Both outlive
  // the inner block, so the destructor's save meets the same failure.
  FailingRename ops;
  platform::TScopedFileOps scoped(ops);
  {
    TMRU mru(dir / "MRU.dat");
    mru.Add(true, "/new");
    EXPECT_THROW(mru.Save(), platform::EFileWriteError);
  }  // the destructor's save fails the same way, silently
  EXPECT_EQ(ReadFileBytes(dir / "MRU.dat"), old);
}

// Every character is 10 units wide.
int Width(std::string_view text) {
  int characters = 0;
  // UTF-8 continuation bytes (10xxxxxx) are not counted, so "ñ" is one character wide although it
  // takes two bytes.
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return characters * 10;
}

TEST(MRU, MinimizePathTextKeepsTheLastPart) {
  struct Case {
    std::string path;
    int width;
    std::string expected;
  };
  // A text exactly as wide as the limit still fits: "/home.../verano" has 15 characters, 150
  // units. At 100 the start goes too, and at 70 even the last part loses its beginning.
  const std::vector<Case> cases = {
      {"/home/ana/fotos", 150, "/home/ana/fotos"},
      {"/home/ana/fotos/verano", 150, "/home.../verano"},
      {"/home/ana/fotos/verano", 100, ".../verano"},
      {"/home/ana/fotos/verano", 70, "...rano"},
      {"C:\\Fotos\\Año\\señal", 110, "C:...\\señal"},
      {"nombre_largo", 60, "...rgo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TMRU::MinimizePathText(c.path, Width, c.width), c.expected) << c.path;
}

}  // namespace
}  // namespace foundation
