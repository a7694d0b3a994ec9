#include <gtest/gtest.h>

#include <string>

#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using platform::EStreamError;
using platform::TFileMode;
using platform::TFileStream;
using platform::TMemoryStream;
using platform::TSeekOrigin;

TEST(MemoryStream, GrowsOnWriteAndFillsGapsWithZeros) {
  TMemoryStream stream;
  stream.WriteBuffer("ab", 2);
  stream.Seek(2, TSeekOrigin::soCurrent);
  stream.WriteBuffer("c", 1);
  EXPECT_EQ(stream.Size(), 5);
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), std::string("ab\0\0c", 5));
  stream.SetPosition(3);
  char buffer[4] = {};
  EXPECT_EQ(stream.Read(buffer, 4), 2u);
  EXPECT_EQ(stream.Read(buffer, 4), 0u);
  EXPECT_EQ(stream.Remaining(), 0);
  EXPECT_THROW(stream.ReadBuffer(buffer, 1), EStreamError);
  EXPECT_THROW(stream.Seek(-6, TSeekOrigin::soEnd), EStreamError);
  stream.SetSize(1);
  EXPECT_EQ(stream.Position(), 1);
}

TEST(FileStream, CreatesReadsAndReportsOpenFailures) {
  testsupport::TempDir dir;
  {
    TFileStream out(dir / "f.bin", TFileMode::fmCreate);
    out.WriteBuffer("hello", 5);
  }
  TFileStream in(dir / "f.bin", TFileMode::fmOpenRead);
  EXPECT_EQ(in.Size(), 5);
  in.SetPosition(1);
  TMemoryStream copy;
  EXPECT_EQ(copy.CopyFrom(in, 0), 4);
  EXPECT_EQ(std::string(copy.Bytes().begin(), copy.Bytes().end()), "ello");
  EXPECT_EQ(in.Write("x", 1), 0u) << "read-only";
  try {
    TFileStream missing(dir / "none", TFileMode::fmOpenRead);
    FAIL();
  } catch (const platform::EFOpenError& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind("Cannot open file \"" + (dir / "none").string() + "\". ", 0),
        0u);
  }
}

}  // namespace
