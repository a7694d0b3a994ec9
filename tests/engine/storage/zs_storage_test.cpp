#include "engine/storage/zs_storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using engine::EzsStorageError;
using engine::TzsStorage;
using engine::TzsStreamEntry;
using platform::TMemoryStream;
namespace fs = std::filesystem;

// --- an independent reader and writer of the byte layout ---

int64_t Get(const std::string& b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b.at(at + i));
  return bytes == 4 ? static_cast<int32_t>(v) : static_cast<int64_t>(v);
}

void Put(std::string& b, int64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    b += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
}

struct Entry {
  int64_t offset;
  int64_t size;
  std::string name;
};

struct Parsed {
  int64_t indexOffset;
  std::vector<Entry> entries;
};

Parsed Parse(const std::string& b) {
  EXPECT_EQ(b.substr(0, 4), "STOR");
  EXPECT_EQ(b[4], 1);
  Parsed p;
  p.indexOffset = Get(b, 6, 8);
  size_t at = static_cast<size_t>(p.indexOffset);
  const int32_t n = static_cast<int32_t>(Get(b, at, 4));
  at += 4;
  for (int32_t i = 0; i < n; ++i) {
    Entry e{Get(b, at, 8), Get(b, at + 8, 8), ""};
    const size_t m = static_cast<size_t>(Get(b, at + 16, 4));
    e.name = b.substr(at + 20, m);
    at += 20 + m;
    p.entries.push_back(e);
  }
  return p;
}

std::map<std::string, std::string> Contents(const std::string& b) {
  std::map<std::string, std::string> out;
  for (const Entry& e : Parse(b).entries) out[e.name] = b.substr(e.offset, e.size);
  return out;
}

// A working-form archive: index at 14, blocks placed where the caller says.
std::string WorkingForm(const std::vector<std::pair<Entry, std::string>>& streams, int version = 1,
                        int second = 1) {
  std::string b = "STOR";
  b += static_cast<char>(version);
  b += static_cast<char>(second);
  Put(b, 14, 8);
  Put(b, static_cast<int64_t>(streams.size()), 4);
  for (const auto& [e, data] : streams) {
    Put(b, e.offset, 8);
    Put(b, e.size, 8);
    Put(b, static_cast<int64_t>(e.name.size()), 4);
    b += e.name;
  }
  for (const auto& [e, data] : streams) {
    if (b.size() < static_cast<size_t>(e.offset + e.size)) b.resize(e.offset + e.size, '\xEE');
    b.replace(e.offset, data.size(), data);
  }
  return b;
}

TMemoryStream Bytes(const std::string& s) {
  return TMemoryStream(std::vector<uint8_t>(s.begin(), s.end()));
}

std::string Text(TMemoryStream& m) { return std::string(m.Bytes().begin(), m.Bytes().end()); }

std::string Read(TzsStorage& storage, const std::string& name) {
  TMemoryStream out;
  storage.ReadStream(name, out);
  EXPECT_EQ(out.Position(), 0);
  return Text(out);
}

void Write(TzsStorage& storage, const std::string& name, const std::string& data) {
  TMemoryStream in = Bytes(data);
  in.SetPosition(static_cast<int64_t>(data.size()) / 2);  // the whole stream counts, not the rest
  storage.WriteStream(name, in);
}

std::string Saved(TzsStorage& storage) {
  TMemoryStream out;
  storage.SaveToStream(out);
  return Text(out);
}

TzsStreamEntry EntryOf(TzsStorage& storage, const std::string& name) {
  TzsStreamEntry e;
  EXPECT_TRUE(storage.GetStreamEntry(storage.IndexOfStream(name), e));
  return e;
}

std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// --- the compact form ---

TEST(ZsStorage, CompactFormFollowsTheByteTables) {
  TzsStorage storage;
  Write(storage, "alpha", "0123456789");
  Write(storage, "b\xC3\xA9ta", std::string(70000, 'x'));  // "béta": 8-bit in the file
  Write(storage, "empty", "");
  const std::string b = Saved(storage);
  const Parsed p = Parse(b);
  const std::string banner = b.substr(14, p.indexOffset - 14);
  EXPECT_EQ(banner.substr(0, 30), "\r\nCreated with Layara - Info: ");
  EXPECT_EQ(banner.substr(banner.size() - 3), std::string("\r\n\0", 3));
  ASSERT_EQ(p.entries.size(), 3u);
  EXPECT_EQ(p.entries[1].name, "b\xE9ta");
  // Data blocks follow the index in index order, without gaps, up to the end of the file.
  int64_t at = p.indexOffset + 4;
  for (const Entry& e : p.entries) at += 20 + static_cast<int64_t>(e.name.size());
  for (const Entry& e : p.entries) {
    EXPECT_EQ(e.offset, at) << e.name;
    at += e.size;
  }
  EXPECT_EQ(at, static_cast<int64_t>(b.size()));
  EXPECT_EQ(Contents(b)["alpha"], "0123456789");
  EXPECT_EQ(Contents(b)["b\xE9ta"], std::string(70000, 'x'));
}

TEST(ZsStorage, HandBuiltWorkingFormsReadEveryWay) {
  testsupport::TempDir dir;
  const std::string b = WorkingForm({{{300, 3, "one"}, "abc"}, {{100, 5, "Two"}, "hello"}}, 1, 7);
  const fs::path file = dir / "hand.stor";
  testsupport::WriteFileBytes(file, b);
  TzsStorage viaOpen, viaDirect, viaStream;
  viaOpen.Open(file);
  viaDirect.OpenDirect(file);
  TMemoryStream in = Bytes(b);
  viaStream.LoadFromStream(in);
  for (TzsStorage* s : {&viaOpen, &viaDirect, &viaStream}) {
    EXPECT_EQ(s->GetStreamCount(), 2);
    EXPECT_EQ(Read(*s, "one"), "abc");
    EXPECT_EQ(Read(*s, "two"), "hello");
  }
  EXPECT_EQ(testsupport::ReadFileBytes(file), b);  // reading changed nothing
}

TEST(ZsStorage, RefusesWhatIsNotAnArchive) {
  struct Case {
    std::string bytes;
    const char* message;
  };
  const std::string good = WorkingForm({{{40, 2, "n"}, "ok"}});
  std::string version2 = good;
  version2[4] = 2;
  auto patched = [&](size_t at, int64_t v, int bytes) {
    std::string b = good;
    for (int i = 0; i < bytes; ++i)
      b[at + i] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return b;
  };
  const Case cases[] = {
      {"", "File is not a storage file"},
      {"PK\3\4 not an archive", "File is not a storage file"},
      {version2, "File is wrong (future) version"},
      {good.substr(0, 10), "Storage file is damaged"},
      {patched(6, 1 << 30, 8), "Storage file is damaged"},            // index offset past the end
      {patched(14, 0x7FFFFFFF, 4), "Storage file is damaged"},        // count
      {patched(18, good.size() - 1, 8), "Storage file is damaged"},   // data past the end
      {patched(26, -5, 8), "Storage file is damaged"},                // negative size
      {patched(26, int64_t(1) << 62, 8), "Storage file is damaged"},  // huge size
      {patched(34, 1 << 20, 4), "Storage file is damaged"},           // name length
      {WorkingForm({{{100, 5, "a"}, "hello"}, {{104, 3, "b"}, "abc"}}),
       "Storage file is damaged"},  // blocks sharing a byte
      {WorkingForm({{{100, 5, "a"}, "hello"}, {{90, 20, "b"}, std::string(20, 'b')}}),
       "Storage file is damaged"},  // one block inside another
  };
  for (const Case& c : cases) {
    TzsStorage storage;
    Write(storage, "kept", "x");
    TMemoryStream in = Bytes(c.bytes);
    EXPECT_EQ(Message([&] { storage.LoadFromStream(in); }), c.message) << c.bytes.size();
    EXPECT_EQ(storage.GetStreamCount(), 0);  // reset before the error passed on
  }
}

TEST(ZsStorage, MissingStreamsAndNamesWithoutCase) {
  TzsStorage storage;
  Write(storage, "Page1.xml", "first");
  Write(storage, "PAGE1.XML", "second");
  EXPECT_EQ(storage.GetStreamCount(), 1);
  EXPECT_EQ(Read(storage, "page1.xml"), "second");
  EXPECT_EQ(storage.GetStreamName(0), "Page1.xml");
  EXPECT_EQ(storage.GetStreamName(5), "");
  EXPECT_EQ(Message([&] { Read(storage, "nothing"); }),
            "Stream \"nothing\" not found in the storage");
  storage.DeleteStream("nothing");
  storage.RenameStream("nothing", "x");
  EXPECT_EQ(storage.GetStreamCount(), 1);
}

// --- placement ---

TEST(ZsStorage, FirstFitInPlaceRewritesAndReusableGaps) {
  TzsStorage storage;
  Write(storage, "a", std::string(100, 'a'));
  EXPECT_EQ(EntryOf(storage, "a").Offset, 524);
  Write(storage, "b", std::string(100, 'b'));
  EXPECT_EQ(EntryOf(storage, "b").Offset, 624);

  Write(storage, "a", std::string(50, 'A'));  // shorter: in place
  EXPECT_EQ(EntryOf(storage, "a").Offset, 524);
  EXPECT_EQ(EntryOf(storage, "a").Size, 50);

  Write(storage, "c", std::string(100, 'c'));
  EXPECT_EQ(EntryOf(storage, "c").Offset, 724);

  Write(storage, "b", std::string(200, '2'));  // larger: after the last block
  EXPECT_EQ(EntryOf(storage, "b").Offset, 824);
  // The rest of the shortened "a" and the old block of "b": the first gap that fits.
  Write(storage, "d", std::string(100, 'd'));
  EXPECT_EQ(EntryOf(storage, "d").Offset, 574);

  // The space between the index and the lowest block stays free for the index to grow.
  Write(storage, "a", std::string(300, '1'));
  EXPECT_EQ(EntryOf(storage, "a").Offset, 1024);
  Write(storage, "e", std::string(10, 'e'));
  EXPECT_EQ(EntryOf(storage, "e").Offset, 674);

  const std::map<std::string, std::string> expected{{"a", std::string(300, '1')},
                                                    {"b", std::string(200, '2')},
                                                    {"c", std::string(100, 'c')},
                                                    {"d", std::string(100, 'd')},
                                                    {"e", std::string(10, 'e')}};
  for (const auto& [name, data] : expected) EXPECT_EQ(Read(storage, name), data);
  EXPECT_EQ(Contents(Saved(storage)), expected);
}

TEST(ZsStorage, GrowingIndexMovesTheBlockInItsWay) {
  testsupport::TempDir dir;
  const fs::path file = dir / "direct.stor";
  std::map<std::string, std::string> expected;
  {
    TzsStorage storage;
    storage.OpenDirect(file);
    for (int i = 0; i < 40; ++i) {
      const std::string name = std::string(60, 'n') + std::to_string(i);
      expected[name] = std::string(static_cast<size_t>(10 + i), static_cast<char>('A' + i % 26));
      Write(storage, name, expected[name]);
    }
    // The first block (at 524) lay where the index of 40 long names now is.
    EXPECT_GT(EntryOf(storage, std::string(60, 'n') + "0").Offset, 524);
    for (const auto& [name, data] : expected) EXPECT_EQ(Read(storage, name), data);
  }
  const std::string b = testsupport::ReadFileBytes(file);
  EXPECT_EQ(Parse(b).indexOffset, 14);
  std::map<std::string, std::string> onDisk = Contents(b);
  EXPECT_EQ(onDisk, expected);
}

TEST(ZsStorage, DeletingTheOnlyStreamLeavesAnEmptyIndex) {
  TzsStorage storage;
  Write(storage, "only", std::string(1000, 'o'));
  storage.DeleteStream("ONLY");
  EXPECT_EQ(storage.GetStreamCount(), 0);
  TMemoryStream copy = Bytes(Saved(storage));
  TzsStorage reread;
  reread.LoadFromStream(copy);
  EXPECT_EQ(reread.GetStreamCount(), 0);
}

TEST(ZsStorage, RenameKeepsTheDataAndRefusesATakenName) {
  TzsStorage storage;
  Write(storage, "old", "data");
  Write(storage, "other", "more");
  storage.RenameStream("OLD", "new name");
  EXPECT_FALSE(storage.StreamExists("old"));
  EXPECT_EQ(Read(storage, "new name"), "data");
  EXPECT_EQ(Message([&] { storage.RenameStream("new name", "OTHER"); }),
            "Stream \"OTHER\" already exists in the storage");
  EXPECT_EQ(Read(storage, "other"), "more");
}

TEST(ZsStorage, NamesOutsideTheCodePageAreRefused) {
  TzsStorage storage;
  EXPECT_THROW(Write(storage, "\xE2\x82\xAC\xE4\xB8\xAD", "x"), std::runtime_error);  // "€中"
  EXPECT_EQ(storage.GetStreamCount(), 0);
}

TEST(ZsStorage, UniqueTemporaryNames) {
  TzsStorage storage;
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    const std::string name = storage.GetUniqueStreamName(".bmp");
    ASSERT_EQ(name.size(), 14u);
    EXPECT_EQ(name.substr(0, 3), "TMP");
    EXPECT_EQ(name.find_first_not_of("0123456789", 3), 10u);
    EXPECT_EQ(name.substr(10), ".bmp");
    EXPECT_TRUE(TzsStorage::IsTempStreamName(name));
    EXPECT_FALSE(storage.StreamExists(name));
    Write(storage, name, "x");
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 50u);
  EXPECT_FALSE(TzsStorage::IsTempStreamName("tmp123"));
}

// --- files ---

TEST(ZsStorage, ReadOnlySourceStaysUntouchedUntilSaved) {
  testsupport::TempDir dir;
  const fs::path file = dir / "doc.stor";
  {
    TzsStorage writer;
    Write(writer, "keep", "kept bytes");
    Write(writer, "change", "old");
    writer.SaveToFile(file);
  }
  const std::string before = testsupport::ReadFileBytes(file);
  TzsStorage storage;
  storage.Open(file);
  EXPECT_EQ(storage.FileName(), fs::absolute(file).string());
  Write(storage, "change", "new value");
  Write(storage, "added", "added");
  Write(storage, "dropped", "x");
  storage.DeleteStream("dropped");
  storage.RenameStream("keep", "Kept");  // still in the source file
  EXPECT_EQ(testsupport::ReadFileBytes(file), before);
  // Saving over the source first takes its streams into the working stream.
  storage.SaveToFile(file);
  const std::map<std::string, std::string> expected{
      {"Kept", "kept bytes"}, {"change", "new value"}, {"added", "added"}};
  EXPECT_EQ(Contents(testsupport::ReadFileBytes(file)), expected);
  EXPECT_EQ(Read(storage, "kept"), "kept bytes");
}

TEST(ZsStorage, SavedArchiveOpensDirectAndTurnsIntoTheWorkingForm) {
  testsupport::TempDir dir;
  const fs::path file = dir / "doc.stor";
  {
    TzsStorage writer;
    Write(writer, "one", "1111");
    Write(writer, "two", "22");
    writer.SaveToFile(file);
  }
  {
    TzsStorage direct;
    direct.OpenDirect(file);
    EXPECT_EQ(direct.FileName(), fs::absolute(file).string());
    Write(direct, "three", "333");
    const std::string b = testsupport::ReadFileBytes(file);
    EXPECT_EQ(Parse(b).indexOffset, 14);
    EXPECT_EQ(b.find("Created with"), std::string::npos);
    // Saving to the directly opened file itself writes nothing.
    direct.SaveToFile(file);
    EXPECT_EQ(testsupport::ReadFileBytes(file), b);
  }
  const std::map<std::string, std::string> expected{
      {"one", "1111"}, {"two", "22"}, {"three", "333"}};
  TzsStorage reader, direct;
  reader.Open(file);
  direct.OpenDirect(file);
  for (TzsStorage* s : {&reader, &direct})
    for (const auto& [name, data] : expected) EXPECT_EQ(Read(*s, name), data);
}

TEST(ZsStorage, MissingFilesOpenEmptyOrAreCreated) {
  testsupport::TempDir dir;
  TzsStorage storage;
  storage.Open(dir / "none.stor");
  EXPECT_EQ(storage.GetStreamCount(), 0);
  EXPECT_FALSE(fs::exists(dir / "none.stor"));
  storage.SetAutoSave(true);
  storage.SetFileName((dir / "new.stor").string());
  Write(storage, "s", "direct");
  TzsStorage reader;
  reader.Open(dir / "new.stor");
  EXPECT_EQ(Read(reader, "s"), "direct");
}

TEST(ZsStorage, FailedSaveKeepsTheOldArchive) {
  testsupport::TempDir dir;
  const fs::path source = dir / "source.stor";
  const fs::path target = dir / "target.stor";
  {
    TzsStorage writer;
    Write(writer, "big", std::string(200000, 'b'));
    writer.SaveToFile(source);
    Write(writer, "old", "old target");
    writer.SaveToFile(target);
  }
  const std::string oldTarget = testsupport::ReadFileBytes(target);
  TzsStorage storage;
  storage.Open(source);
  fs::resize_file(source, 1000);  // the source's data vanishes under the open storage
  EXPECT_THROW(storage.SaveToFile(target), std::runtime_error);
  EXPECT_EQ(testsupport::ReadFileBytes(target), oldTarget);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_TRUE(entry.path() == source || entry.path() == target) << entry.path();
}

// The temporary file has no name: nothing of it is left in the temporary folder, also when the
// process is killed.
TEST(ZsStorage, LargeWorkingStreamsMoveToAnUnnamedTemporaryFile) {
  testsupport::TempDir temp;
  const char* previous = std::getenv("TMPDIR");
  const std::string kept = previous ? previous : "";
  ::setenv("TMPDIR", temp.path().c_str(), 1);
  TzsStorage storage;
  storage.SetMemoryCache(4096);
  Write(storage, "small", "s");
  Write(storage, "large", std::string(10000, 'L'));
  if (previous)
    ::setenv("TMPDIR", kept.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  EXPECT_EQ(storage.WorkingFileName(), "");
  EXPECT_TRUE(fs::is_empty(temp.path()));
  EXPECT_EQ(storage.FileName(), "");  // the storage's own file is not its name
  EXPECT_EQ(Read(storage, "small"), "s");
  EXPECT_EQ(Read(storage, "large"), std::string(10000, 'L'));
  Write(storage, "larger", std::string(20000, 'M'));
  EXPECT_EQ(Read(storage, "larger"), std::string(20000, 'M'));
  storage.Clear();
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

// --- locking ---

// Bytes in memory that the storage must read through Read (not as a memory stream).
class SourceStream : public platform::TStream {
 public:
  explicit SourceStream(TMemoryStream bytes) : FBytes(std::move(bytes)) {}
  size_t Read(void* buffer, size_t count) override { return FBytes.Read(buffer, count); }
  size_t Write(const void* buffer, size_t count) override { return FBytes.Write(buffer, count); }
  int64_t Seek(int64_t offset, platform::TSeekOrigin origin) override {
    return FBytes.Seek(offset, origin);
  }

 protected:
  TMemoryStream FBytes;
};

// A source stream that calls back into the storage while being read, as an event handler would.
class ReentrantStream : public SourceStream {
 public:
  ReentrantStream(TzsStorage& storage, std::vector<uint8_t> bytes)
      : SourceStream(TMemoryStream(std::move(bytes))), FStorage(storage) {}
  size_t Read(void* buffer, size_t count) override {
    FStorage.GetStreamCount();
    return SourceStream::Read(buffer, count);
  }

 private:
  TzsStorage& FStorage;
};

TEST(ZsStorage, NestedCallsAreRefusedAndReleaseTheLock) {
  TzsStorage storage;
  ReentrantStream source(storage, {1, 2, 3});
  EXPECT_EQ(Message([&] { storage.WriteStream("x", source); }),
            "Warning: recursive call to zsStorage from event");
  // Neither this thread nor another is locked out afterwards.
  Write(storage, "after", "ok");
  std::thread other([&] { Write(storage, "other", "thread"); });
  other.join();
  EXPECT_EQ(storage.GetStreamCount(), 2);
}

TEST(ZsStorage, ThreadsShareOneStorage) {
  TzsStorage storage;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&storage, t] {
      for (int i = 0; i < 50; ++i)
        Write(storage, "t" + std::to_string(t) + "_" + std::to_string(i % 10),
              std::string(100 + i, 'a' + t));
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(storage.GetStreamCount(), 40);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(Read(storage, "t" + std::to_string(t) + "_9"), std::string(149, 'a' + t));
}

// --- updates ---

// Gives its bytes up to failAt, then fails the read: a write that breaks off halfway.
class BreakingStream : public SourceStream {
 public:
  BreakingStream(const std::string& bytes, int64_t failAt)
      : SourceStream(Bytes(bytes)), FFailAt(failAt) {}
  size_t Read(void* buffer, size_t count) override {
    if (FBytes.Position() >= FFailAt) throw platform::EStreamError("Stream read error");
    return SourceStream::Read(buffer, count);
  }

 private:
  int64_t FFailAt;
};

const std::map<std::string, std::string> kBeforeUpdate{{"Index", std::string(70000, 'i')},
                                                       {"Page", std::string(65000, 'p')},
                                                       {"Thumb", std::string(90000, 't')},
                                                       {"Gone", std::string(50, 'g')}};
// The update: one stream shorter (rewritten in place outside an update), one longer, one new.
const std::vector<std::pair<std::string, std::string>> kUpdateWrites{
    {"Index", std::string(69000, 'I')},
    {"Page", std::string(130000, 'P')},
    {"Added", std::string(62000, 'A')}};

fs::path ArchiveBeforeUpdate(const testsupport::TempDir& dir) {
  const fs::path file = dir / "update.stor";
  fs::remove(file);
  TzsStorage storage;
  storage.OpenDirect(file);
  for (const auto& [name, data] : kBeforeUpdate) Write(storage, name, data);
  return file;
}

// The working index is written once, at the end: the file on disk holds the archive as it was
// before the update up to then, whichever write the process dies after.
TEST(ZsStorage, UpdateLeavesTheOldArchiveUntilItEnds) {
  testsupport::TempDir dir;
  const fs::path file = ArchiveBeforeUpdate(dir);
  std::map<std::string, std::string> after = kBeforeUpdate;
  {
    TzsStorage storage;
    storage.OpenDirect(file);
    TzsStorage::TUpdate update(storage);
    for (const auto& [name, data] : kUpdateWrites) {
      Write(storage, name, data);
      after[name] = data;
      EXPECT_EQ(Contents(testsupport::ReadFileBytes(file)), kBeforeUpdate) << name;
    }
    storage.DeleteStream("Gone");
    after.erase("Gone");
    EXPECT_EQ(Contents(testsupport::ReadFileBytes(file)), kBeforeUpdate);
    EXPECT_THROW(storage.Clear(), EzsStorageError);
    for (const auto& [name, data] : after) EXPECT_EQ(Read(storage, name), data);
    update.Commit();
    EXPECT_EQ(Contents(testsupport::ReadFileBytes(file)), after);
  }
  TzsStorage reader;
  reader.Open(file);
  for (const auto& [name, data] : after) EXPECT_EQ(Read(reader, name), data);
}

// Each write of an update breaks off halfway in turn: the streams written before it are kept,
// the rest are the old ones, and no stream is damaged.
TEST(ZsStorage, UpdateBrokenOffAtEachWriteKeepsEveryStreamWhole) {
  testsupport::TempDir dir;
  for (size_t broken = 0; broken < kUpdateWrites.size(); ++broken) {
    const fs::path file = ArchiveBeforeUpdate(dir);
    std::map<std::string, std::string> expected = kBeforeUpdate;
    {
      TzsStorage storage;
      storage.OpenDirect(file);
      TzsStorage::TUpdate update(storage);
      for (size_t k = 0; k < broken; ++k) {
        Write(storage, kUpdateWrites[k].first, kUpdateWrites[k].second);
        expected[kUpdateWrites[k].first] = kUpdateWrites[k].second;
      }
      const auto& [name, data] = kUpdateWrites[broken];
      BreakingStream source(data, static_cast<int64_t>(TzsStorage::kCopyBufferSize));
      EXPECT_THROW(storage.WriteStream(name, source), platform::EStreamError);
    }
    EXPECT_EQ(Contents(testsupport::ReadFileBytes(file)), expected) << "write " << broken;
    TzsStorage reader;
    reader.Open(file);
    for (const auto& [name, data] : expected) EXPECT_EQ(Read(reader, name), data) << name;
  }
}

// An update never rewrites in place, so its blocks take turns in the space freed before rather
// than moving further up with every save.
TEST(ZsStorage, RepeatedUpdatesReuseTheFreedSpace) {
  testsupport::TempDir dir;
  const fs::path file = dir / "repeated.stor";
  TzsStorage storage;
  storage.OpenDirect(file);
  uintmax_t settled = 0;
  for (int round = 0; round < 50; ++round) {
    if (round == 5) settled = fs::file_size(file);
    TzsStorage::TUpdate update(storage);
    Write(storage, "Index", std::string(1000, static_cast<char>('a' + round % 26)));
    Write(storage, "Page", std::string(3000, 'p'));
    Write(storage, "Thumb", std::string(14000, 't'));
    update.Commit();
  }
  EXPECT_EQ(fs::file_size(file), settled);
  EXPECT_LT(settled, 3 * (1000 + 3000 + 14000) + 1024);
  EXPECT_EQ(Read(storage, "Index"), std::string(1000, static_cast<char>('a' + 49 % 26)));
}

// Two writes of an update that both fit the gap a deleted stream left: the second goes after the
// first, never over it.
TEST(ZsStorage, WritesOfAnUpdateShareAGapWithoutOverlapping) {
  TzsStorage storage;
  for (const char* name : {"A", "B", "C"}) Write(storage, name, std::string(1000, name[0]));
  {
    TzsStorage::TUpdate update(storage);
    storage.DeleteStream("B");
    update.Commit();
  }
  TzsStorage::TUpdate update(storage);
  Write(storage, "X", std::string(400, 'x'));
  Write(storage, "Y", std::string(400, 'y'));
  update.Commit();
  const std::map<std::string, std::string> expected{{"A", std::string(1000, 'A')},
                                                    {"C", std::string(1000, 'C')},
                                                    {"X", std::string(400, 'x')},
                                                    {"Y", std::string(400, 'y')}};
  for (const auto& [name, data] : expected) EXPECT_EQ(Read(storage, name), data) << name;
  EXPECT_EQ(Contents(Saved(storage)), expected);
}

// Updates of random writes, deletions and renames, one in three with a write broken off, against
// a model of the streams: every stream reads back as written, during an update and after it, and
// the file on disk, read anew, holds no two streams in one block.
TEST(ZsStorage, RandomUpdatesMatchAModel) {
  testsupport::TempDir dir;
  const fs::path file = dir / "random.stor";
  std::mt19937 random(7);
  std::map<std::string, std::string> model;
  TzsStorage storage;
  storage.OpenDirect(file);
  for (int round = 0; round < 60; ++round) {
    std::map<std::string, std::string> changed = model;
    {
      TzsStorage::TUpdate update(storage);
      for (int step = 0; step < 12; ++step) {
        if (step == 6 && round % 3 == 0) {
          // Broken off halfway: its space stays free for the writes after it.
          BreakingStream source(std::string(70000, 'x'), TzsStorage::kCopyBufferSize);
          EXPECT_THROW(storage.WriteStream("Broken", source), platform::EStreamError);
          continue;
        }
        const std::string name = "S" + std::to_string(random() % 9);
        const int choice = static_cast<int>(random() % 10);
        if (choice < 6) {
          const std::string data(random() % 5000, static_cast<char>('a' + random() % 26));
          Write(storage, name, data);
          changed[name] = data;
        } else if (choice < 8) {
          storage.DeleteStream(name);
          changed.erase(name);
        } else if (changed.count(name) != 0) {
          const std::string other = "R" + std::to_string(random() % 9);
          if (changed.count(other) != 0) continue;
          storage.RenameStream(name, other);
          changed[other] = changed[name];
          changed.erase(name);
        }
      }
      for (const auto& [name, data] : changed) ASSERT_EQ(Read(storage, name), data) << name;
      update.Commit();
    }
    model = changed;
    ASSERT_EQ(storage.GetStreamCount(), static_cast<int>(model.size())) << round;
    for (const auto& [name, data] : model) ASSERT_EQ(Read(storage, name), data) << name;
  }
  TzsStorage reader;
  reader.Open(file);
  for (const auto& [name, data] : model) EXPECT_EQ(Read(reader, name), data) << name;
  EXPECT_EQ(Contents(testsupport::ReadFileBytes(file)), model);
}

}  // namespace
