/*
 * Builds an order's files in a temporary folder, runs one upload over them and reads the finished
 * package back without the project's package readers. The constructor writes the fixed files,
 * AddImages adds images and records them in images_, and PackageFiles and Run both work from that
 * list. Run gathers the upload's callbacks and final state into a TUploadResult. Parse and
 * ZippedDefinition then take the package bytes apart for the tests.
 */
#include "upload_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/settings/settings.h"
#include "packages/zip_archive.h"
#include "support/files.h"

namespace order {
namespace {

namespace fs = std::filesystem;

// Reads eight bytes, lowest first, by starting at the highest: 0D followed by seven zero bytes
// gives 13. The cast to unsigned char stops bytes from 0x80 up from being sign-extended into the
// value.
int64_t Int64At(const std::string& bytes, size_t at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int64_t>(value);
}

// Cuts the text at its first zero byte. A field filled to its full width has none, and find's npos
// then keeps all of it.
std::string Field(const std::string& bytes, size_t at, size_t width) {
  const std::string field = bytes.substr(at, width);
  return field.substr(0, field.find('\0'));
}

// Gives the same bytes for the same size and seed, so contents can be repeated. With seed 1, byte
// 0 is 7 and byte 1 is 38. The i / 97 term keeps the pattern from simply repeating every 256
// bytes.
std::string Varied(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 31 + seed * 7 + i / 97) & 0xFF);
  return bytes;
}

}  // namespace

std::vector<int> TUploadResult::Messages() const {
  std::vector<int> messages;
  for (const TPost& post : Posts) messages.push_back(post.Message);
  return messages;
}

UploadFixture::UploadFixture() {
  // AddImages writes into this folder, so it is made first.
  fs::create_directories(work_ / "HIGHRES");
  testsupport::WriteFileBytes(work_ / "album.def",
                              "<album prod=\"P12\">" + Varied(3000, 1) + "</album>");
  testsupport::WriteFileBytes(work_ / "thumbs.zip", Varied(20000, 2));
  testsupport::WriteFileBytes(work_ / "FONTS.DAT", Varied(5000, 3));
}

TPack2ProdFiles UploadFixture::Files() const {
  return {Joined(), work_ / "album.def", work_ / "thumbs.zip", work_ / "FONTS.DAT"};
}

TPackageTexts UploadFixture::Texts(const std::string& orderNumber) const {
  return {kDistributor, orderNumber, "815", "P12", "ED3", "COL-A4"};
}

// Numbering continues over calls: after three images, two more become page_4 and page_5. Sizes
// start again at size in each call and grow by 1000 bytes.
void UploadFixture::AddImages(int n, size_t size) {
  const int first = static_cast<int>(images_.size());
  for (int i = 0; i < n; ++i) {
    const fs::path path = work_ / "HIGHRES" / ("page_" + std::to_string(first + i + 1) + ".jpg");
    testsupport::WriteFileBytes(path, Varied(size + static_cast<size_t>(i) * 1000, first + i));
    images_.push_back({path, first + i + 1, 0});
  }
  // Sets the new total on the earlier images too, replacing the 0 given above.
  for (TFileSaved& image : images_) image.ImageCount = static_cast<int32_t>(images_.size());
}

// This order is what the tests compare the records with. "album.zef" is listed although the
// fixture never writes it.
std::vector<std::pair<fs::path, std::string>> UploadFixture::PackageFiles() const {
  std::vector<std::pair<fs::path, std::string>> files;
  for (const TFileSaved& image : images_) files.emplace_back(image.Path, "IMA_SRC");
  files.emplace_back(work_ / "album.zef", "");
  files.emplace_back(work_ / "thumbs.zip", "");
  files.emplace_back(work_ / "FONTS.DAT", "");
  return files;
}

TUploadTimings UploadFixture::FastTimings() {
  TUploadTimings timings;
  timings.GoPoll = std::chrono::milliseconds(5);
  timings.BatchWait = std::chrono::milliseconds(20);
  timings.CrcRecheck = std::chrono::milliseconds(10);
  timings.RetryPause = std::chrono::milliseconds(10);
  timings.ErrorPause = std::chrono::milliseconds(1);
  timings.FtpTimeoutMs = 5000;
  return timings;
}

TUploadResult UploadFixture::Run(bool localMode, std::optional<TOrderFtpAccount> account,
                                 const TPackageTexts& texts, TAbortAt abort,
                                 const TUploadTimings& timings) {
  // Declared before the upload, so the dispatcher and the results its handlers write to outlive
  // it.
  platform::TQueuedDispatcher dispatcher;
  platform::TScopedDispatcher scoped(dispatcher);
  TUploadResult result;
  bool ended = false;
  auto queue = std::make_shared<TPacketQueue>();
  TPack2Prod upload(localMode, Files(), texts, std::move(account), queue, timings);
  // The handlers are set before Start, so that no early message is missed.
  upload.OnPost = [&](int message, int64_t first, int64_t second) {
    result.Posts.push_back({message, first, second});
    if (message == kMsgImage && abort == TAbortAt::FirstImage) upload.Abort();
  };
  upload.OnError = [&](const std::string& text) { result.Errors.push_back(text); };
  upload.OnTerminate = [&] { ended = true; };
  upload.Start();
  // The export queues its images one by one while the upload runs.
  for (const TFileSaved& image : images_) {
    queue->Add(image);
    dispatcher.ProcessPending();
  }
  // Passes true only for an abort at the finishing call; FirstImage aborts from the handler above
  // instead.
  upload.FinishUpload(abort == TAbortAt::Finish);
  EXPECT_TRUE(dispatcher.ProcessUntil([&] { return ended; }, std::chrono::seconds(120)))
      << "the upload does not end";
  // Once the thread has ended, ProcessPending delivers what is still queued. Only then are Posts
  // and Errors complete and the state below final.
  upload.WaitFor();
  dispatcher.ProcessPending();
  result.Success = upload.Success();
  result.ErrorFlag = upload.ErrorFlag();
  result.CrcRegister = upload.CrcRegister();
  result.VerifiesCrc = upload.ServerVerifiesCrc();
  result.Sent = upload.SentFiles();
  result.Log = upload.LogText();
  return result;
}

// Works back from the end. The trailer is 8 bytes of count, six texts of 11, 8 bytes of header
// size and 4 of register: 86 in all. A record is 8 bytes of size and two texts of 26. The header
// size and register are returned unchecked, for the tests to judge.
TReadPackage TReadPackage::Parse(const std::string& bytes) {
  constexpr size_t kTrailer = 86, kRecord = 60;
  if (bytes.size() < kTrailer) throw std::runtime_error("shorter than a trailer");
  TReadPackage package;
  const size_t trailer = bytes.size() - kTrailer;
  package.Count = Int64At(bytes, trailer);
  for (size_t i = 0; i < 6; ++i) package.Texts.push_back(bytes.substr(trailer + 8 + 11 * i, 11));
  package.HeaderSize = Int64At(bytes, trailer + 74);
  for (int i = 0; i < 4; ++i)
    package.StoredRegister |=
        static_cast<uint32_t>(static_cast<unsigned char>(bytes[trailer + 82 + i])) << (8 * i);
  if (package.Count < 0 || static_cast<size_t>(package.Count) * kRecord > trailer)
    throw std::runtime_error("count beyond the file");
  // The records stand directly before the trailer: 13 of them take the 780 bytes ahead of it.
  const size_t records = trailer - static_cast<size_t>(package.Count) * kRecord;
  // Records hold no offsets, so each file's start is the sum of the sizes before it.
  size_t data = 0;
  for (int64_t i = 0; i < package.Count; ++i) {
    const size_t at = records + static_cast<size_t>(i) * kRecord;
    TRecord record{Int64At(bytes, at), Field(bytes, at + 8, 26), Field(bytes, at + 34, 26), {}};
    if (record.Size < 0 || data + static_cast<size_t>(record.Size) > records)
      throw std::runtime_error("record beyond the data");
    record.Data = bytes.substr(data, static_cast<size_t>(record.Size));
    data += static_cast<size_t>(record.Size);
    package.Records.push_back(std::move(record));
  }
  // The sizes must add up to exactly where the records begin; a gap is an error as well.
  if (data != records) throw std::runtime_error("data and records do not meet");
  return package;
}

// The definition inside "album.zef", through the package password.
std::string ZippedDefinition(const std::string& zef, const fs::path& folder) {
  const fs::path file = folder / "read.zef";
  // The archive class opens a path, so the record's bytes go to a file first.
  testsupport::WriteFileBytes(file, zef);
  packages::TZipArchive zip(file, packages::TZipArchive::omRead);
  zip.SetPassword(foundation::PackagePassword());
  const std::vector<packages::TZipEntry> entries = zip.Entries();
  EXPECT_EQ(entries.size(), 1u);
  // at() throws on an empty list, which the non-fatal check above would let through.
  EXPECT_EQ(entries.at(0).Name, "album.def");
  return zip.ReadBytes(entries.at(0), 1 << 20);
}

}  // namespace order
