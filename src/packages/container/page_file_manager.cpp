/*
 * Reads and writes the fixed-size pages of a container, each a page header followed by data, and
 * keeps the container's own header at the start of the file. The constructor creates or opens the
 * file and obtains the key text used when a page call brings none. Data is enciphered before its
 * check value is computed, so reading checks first and deciphers afterwards. Single pages pass
 * through FScratch and runs through FRun, both reused by later calls. Failed page transfers set
 * FLastError and return false or a short count, while an unfit data buffer in a single-page call
 * throws.
 */
#include "packages/container/page_file_manager.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "packages/container/le_bytes.h"
#include "packages/container/rijndael_cipher.h"
#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/volume_part_size.h"

namespace packages {
namespace {

constexpr char kSignature[8] = {'A', 'A', 'S', 'F', 'S', 'S', 'G', 'N'};
// The check value lies between the signature and the fields it covers, which begin at
// kVersionOffset.
constexpr size_t kCheckOffset = 8;
constexpr size_t kVersionOffset = 12;
// Directly behind the page count, a 4-byte field at 48.
constexpr size_t kPasswordHeaderOffset = 52;
constexpr size_t kPageCountOffset = 48;
constexpr char kCorrupted[] =
    "TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted.";

}  // namespace

// kModeCreate is compared as a whole value before single bits of `mode` are looked at, and gives a
// writable, exclusive file. In other modes, no access bit set means read-only.
TPageFileManager::TPageFileManager(std::filesystem::path fileName, uint32_t mode,
                                   const std::string& password, const std::string& hintQuestion,
                                   const std::string& hintAnswer, bool inMemory, int32_t pageSize,
                                   int32_t extentSize, int64_t partSize, int32_t minPageSize)
    : FFileName(std::move(fileName)),
      FInMemory(inMemory),
      FReadOnly(mode != kModeCreate && (mode & kModeAccessMask) == 0),
      FExclusive(mode == kModeCreate || (mode & kModeExclusive) != 0) {
  if (mode == kModeCreate)
    CreateNew(password, hintQuestion, hintAnswer, pageSize, extentSize, partSize, minPageSize);
  else
    OpenExisting(password, minPageSize);
  // Comes last because the page size is known only once the header has been filled or loaded. One
  // page is the most ReadPage and WritePage move at a time.
  FScratch.resize(static_cast<size_t>(PageSize()));
}

void TPageFileManager::CreateNew(const std::string& password, const std::string& hintQuestion,
                                 const std::string& hintAnswer, int32_t pageSize,
                                 int32_t extentSize, int64_t partSize, int32_t minPageSize) {
  if (pageSize < minPageSize)
    throw ESFSError("TPageFileManager.Create - page size should be >= " +
                    std::to_string(minPageSize) + "bytes .");
  if (pageSize > kMaxPageSize)
    throw ESFSError("TPageFileManager.Create - page size should be <= " +
                    std::to_string(kMaxPageSize) + " bytes.");
  if (extentSize < 1)
    throw ESFSError("TPageFileManager.Create - extent page count should be >= 1 Page.");
  // The password header is made before anything is written, so its errors leave no file behind.
  TPasswordHeader passwordHeader{};
  if (!password.empty()) MakePasswordHeader(passwordHeader, password, hintQuestion, hintAnswer);

  FFile = std::make_unique<TSFSHugeFile>(FFileName, partSize, FInMemory, true, false);
  FFile->Open(true, false);
  // From here on the header is built up in memory and written once, at the end, so that the check
  // value covers all fields.
  std::memcpy(FHeader.data(), kSignature, sizeof kSignature);
  PutLE<float>(FHeader.data() + kVersionOffset, kFormatVersion);
  SetField(16, pageSize);
  SetField(20, extentSize);
  SetField(24, 1);
  // One page so far, the header's own. Map pages come with the first allocation.
  SetField(kPageCountOffset, 1);
  if (!password.empty()) {
    SetPasswordFlag(true);
    SetPasswordHeader(passwordHeader);
    // Called here for its output: it fills FKeyText, which later page calls need when they
    // encipher without a key text of their own.
    CheckPasswordHeader(passwordHeader, password, FKeyText);
  }
  SaveHeader();
}

void TPageFileManager::OpenExisting(const std::string& password, int32_t minPageSize) {
  // With an error code passed in, a path that cannot be examined counts as not found instead of
  // raising a filesystem exception.
  std::error_code error;
  if (!std::filesystem::exists(FFileName, error))
    throw ESFSError("File '" + FFileName.string() + "' not found");
  // A save killed half-way left its journal: the container is put back as it was before it.
  if (!FInMemory) TSFSHugeFile::RecoverJournal(FFileName);
  FFile = std::make_unique<TSFSHugeFile>(FFileName, -1, FInMemory, FExclusive, FReadOnly);
  if (!FFile->Open(false, true))
    throw ESFSError("File " + FFileName.filename().string() + " has corrupted header.");
  // Must come before the password test, which takes the password header out of FHeader.
  LoadHeader(minPageSize);
  // A key decoded with a wrong password would decipher every page into noise.
  if (IsPasswordProtected() && !CheckPasswordHeader(PasswordHeader(), password, FKeyText))
    throw ESFSInvalidPassword(
        "TSingleFileSystem.Create - invalid password specified, file name = \"" +
        FFileName.string() + "\"");
}

// Signature and check value are compared before any field is used. The fields are then held
// against ranges as well, since a matching check value does not show that they make sense
// together.
void TPageFileManager::LoadHeader(int32_t minPageSize) {
  if (FFile->GetSize() < static_cast<int64_t>(kContainerHeaderSize)) throw ESFSError(kCorrupted);
  FFile->SetPosition(0);
  FFile->ReadBuffer(FHeader.data(), FHeader.size());
  if (std::memcmp(FHeader.data(), kSignature, sizeof kSignature) != 0 ||
      GetLE<uint32_t>(FHeader.data() + kCheckOffset) != HeaderCheckValue())
    throw ESFSError(kCorrupted);
  // Counts that later steps allocate by must fit the geometry and the pages present.
  const int64_t pagesPresent =
      PageSize() > 0 ? (FFile->GetSize() + PageSize() - 1) / PageSize() : 0;
  // pagesPresent rounds up, so a last page cut short counts: 10000 bytes in pages of 4096 give 3.
  // PageCount() is not held against it, because FreePages shortens the file without lowering that
  // count. FirstExtentPage() must be 1, as TFreeSpaceManager places its first map pages at fixed
  // numbers from 1 on.
  const bool sane = PageSize() >= std::min(minPageSize, kMinPageSize) &&
                    PageSize() <= kMaxPageSize && ExtentSize() >= 1 && FirstExtentPage() == 1 &&
                    PageCount() >= 1 && GAMPageCount() >= 0 && GAMPageCount() <= pagesPresent &&
                    PFSPageCount() >= 0 && PFSPageCount() <= pagesPresent && DirPageCount() >= 0 &&
                    DirPageCount() <= pagesPresent && DirItemCount() >= 0;
  if (!sane) throw ESFSError(kCorrupted);
}

int32_t TPageFileManager::Field(size_t offset) const {
  return GetLE<int32_t>(FHeader.data() + offset);
}

// Changes only the header in memory; it reaches the file with the next SaveHeader.
void TPageFileManager::SetField(size_t offset, int32_t value) {
  PutLE<int32_t>(FHeader.data() + offset, value);
}

float TPageFileManager::Version() const { return GetLE<float>(FHeader.data() + kVersionOffset); }

TPasswordHeader TPageFileManager::PasswordHeader() const {
  TPasswordHeader header;
  std::copy_n(FHeader.begin() + kPasswordHeaderOffset, header.size(), header.begin());
  return header;
}

void TPageFileManager::SetPasswordHeader(const TPasswordHeader& header) {
  std::copy(header.begin(), header.end(), FHeader.begin() + kPasswordHeaderOffset);
}

// XOR of the 32-bit words from the version to the end of the header. The check value itself is
// left out, so storing the result does not alter it.
uint32_t TPageFileManager::HeaderCheckValue() const {
  uint32_t value = 0;
  for (size_t i = kVersionOffset; i < kContainerHeaderSize; i += 4)
    value ^= GetLE<uint32_t>(FHeader.data() + i);
  return value;
}

// The check value is computed anew each time, so code that sets fields need not care for it. On a
// read-only container nothing is written and nothing is reported.
void TPageFileManager::SaveHeader() {
  if (FReadOnly) return;
  PutLE<uint32_t>(FHeader.data() + kCheckOffset, HeaderCheckValue());
  FFile->SetPosition(0);
  FFile->WriteBuffer(FHeader.data(), FHeader.size());
}

// Data gets the full data size of a page, the most ReadPage and WritePage accept, so one record
// serves for shorter lengths too.
TPageRecord TPageFileManager::InitPageRecord() const {
  TPageRecord page;
  page.Data.assign(static_cast<size_t>(PageDataSize()), 0);
  return page;
}

// Returns false so that a caller can record the code and leave in one statement.
bool TPageFileManager::Fail(int code) {
  FLastError = code;
  return false;
}

// A key text passed in goes before the container's own. An unknown cipher throws, while a missing
// key or a failing cipher gives false, which the page writers turn into sfsPageEncode.
bool TPageFileManager::EncodeBuffer(uint8_t cipher, std::string_view keyText, uint8_t* buffer,
                                    size_t length) {
  if (cipher == pcNone) return true;
  if (cipher != pcRijndael)
    throw ESFSError("TPageFileManager.EncodeBuffer - Unknown encryption type");
  const std::string_view key = keyText.empty() ? std::string_view(FKeyText) : keyText;
  if (key.empty()) return false;
  try {
    RijndaelEncode(key, buffer, length);
  } catch (const ESFSError&) {
    return false;
  }
  return true;
}

// Here the cipher number comes from a stored page, so an unknown one is a plain failure and not an
// exception as in EncodeBuffer.
bool TPageFileManager::DecodeBuffer(uint8_t cipher, std::string_view keyText, uint8_t* buffer,
                                    size_t length) {
  if (cipher == pcNone) return true;
  const std::string_view key = keyText.empty() ? std::string_view(FKeyText) : keyText;
  if (cipher != pcRijndael || key.empty()) return false;
  try {
    RijndaelDecode(key, buffer, length);
  } catch (const ESFSError&) {
    return false;
  }
  return true;
}

// A dataLength of -1 means the whole data part; 0 and other negative values read the page header
// alone. A shorter length must be the one the page was written with, because the check value
// covers just those bytes.
bool TPageFileManager::ReadPage(TPageRecord& page, int32_t pageNo, bool raw,
                                std::string_view keyText, int32_t dataLength) {
  FLastError = sfsOk;
  const size_t length =
      static_cast<size_t>(dataLength == -1 ? PageDataSize() : std::max(dataLength, 0));
  if (length != 0 && page.Data.empty())
    throw ESFSError("TPageFileManager.ReadPage - pData is nil.");
  if (length > page.Data.size() || length > static_cast<size_t>(PageDataSize()))
    throw ESFSError("TPageFileManager.ReadPage - data length exceeds the page.");
  if (pageNo < 1) return Fail(sfsPageHeaderRead);
  const int64_t offset = PageOffset(pageNo);
  // For a page beyond the end of the file this is 0, so nothing is read and the page fails with
  // sfsPageHeaderRead.
  const int64_t available = std::max<int64_t>(FFile->GetSize() - offset, 0);
  const int64_t wanted = TPageRecord::kHeaderSize + static_cast<int64_t>(length);
  int64_t got = 0;
  if (available > 0) {
    FFile->SetPosition(offset);
    // Header and data come in one read that asks for no more than the file holds, so a page cut
    // short shows as a small `got`.
    got = FFile->Read(FScratch.data(), std::min(wanted, available));
  }
  if (got < TPageRecord::kHeaderSize) return Fail(sfsPageHeaderRead);
  page.DecodeHeader(FScratch.data());
  // Without data there is nothing to hold the check value against, so a header-only read ends
  // here.
  if (length == 0) return true;
  if (got < wanted) return Fail(sfsPageDataRead);
  // From here on the record is overwritten, so after a failed check or deciphering it holds the
  // stored data, not what the caller had in it.
  std::memcpy(page.Data.data(), FScratch.data() + TPageRecord::kHeaderSize, length);
  // The check covers the bytes as stored, so it needs no key and must run before deciphering. With
  // `raw` the data stays in that stored form.
  if (!PageCheckPasses(page.CheckKind, page.CheckValue, page.Data.data(), length))
    return Fail(sfsPageCheck);
  if (!raw && !DecodeBuffer(page.Cipher, keyText, page.Data.data(), length))
    return Fail(sfsPageDecode);
  return true;
}

// Enciphers page.Data in place: after a call with a cipher the caller's record holds the stored
// form and must be filled again before it is reused.
bool TPageFileManager::WritePage(TPageRecord& page, int32_t pageNo, std::string_view keyText,
                                 int32_t dataLength) {
  FLastError = sfsOk;
  const size_t length =
      static_cast<size_t>(dataLength == -1 ? PageDataSize() : std::max(dataLength, 0));
  if (length != 0 && page.Data.empty())
    throw ESFSError("TPageFileManager.WritePage - pData is nil.");
  if (length > page.Data.size() || length > static_cast<size_t>(PageDataSize()))
    throw ESFSError("TPageFileManager.WritePage - data length exceeds the page.");
  if (pageNo < 1) return Fail(sfsPageHeaderWrite);
  if (length != 0) {
    if (!EncodeBuffer(page.Cipher, keyText, page.Data.data(), length)) return Fail(sfsPageEncode);
    // Computed after enciphering, because ReadPage checks before it deciphers. With length 0 the
    // record's present CheckValue is written unchanged.
    page.CheckValue = PageCheckValue(page.CheckKind, page.Data.data(), length);
  }
  page.EncodeHeader(FScratch.data());
  std::memcpy(FScratch.data() + TPageRecord::kHeaderSize, page.Data.data(), length);
  const int64_t wanted = TPageRecord::kHeaderSize + static_cast<int64_t>(length);
  // Stays 0 when positioning or writing throws, which then counts as a failed header write.
  int64_t put = 0;
  try {
    FFile->SetPosition(PageOffset(pageNo));
    put = FFile->Write(FScratch.data(), wanted);
  } catch (const ESFSError&) {
    // A part that cannot be added or grown; what was written before stays counted as short.
  }
  if (put < TPageRecord::kHeaderSize) return Fail(sfsPageHeaderWrite);
  if (put < wanted) return Fail(sfsPageDataWrite);
  return true;
}

// Reads a run, page headers included, into FRun and returns the bytes obtained; near the end of
// the file these may stop inside a page. The buffer is sized for the full run, so bytes past the
// result are not from this read, and callers ask RawRunPageError before using a page.
int64_t TPageFileManager::ReadRawRun(int32_t firstPageNo, int32_t count) {
  const int64_t offset = PageOffset(firstPageNo);
  const int64_t wanted =
      std::min(int64_t{count} * PageSize(), std::max<int64_t>(FFile->GetSize() - offset, 0));
  uint8_t* run = RunBuffer(FRun, static_cast<size_t>(count) * static_cast<size_t>(PageSize()));
  if (wanted <= 0) return 0;
  FFile->SetPosition(offset);
  return FFile->Read(run, wanted);
}

// The page at index 2 is whole once `got` reaches 3 * PageSize(). With less, but at least 2 *
// PageSize() plus the page header, only its data is cut short.
int32_t TPageFileManager::RawRunPageError(int64_t got, int32_t index) const {
  const int64_t end = int64_t{index} * PageSize();
  if (got < end + TPageRecord::kHeaderSize) return sfsPageHeaderRead;
  if (got < end + PageSize()) return sfsPageDataRead;
  return sfsOk;
}

// Returns the number of good pages before the first bad one and leaves the reason in FLastError.
// `data` must have room for count * PageDataSize() bytes: the page headers are dropped, so page i
// lands at i * PageDataSize().
int32_t TPageFileManager::ReadPageRun(int32_t firstPageNo, int32_t count, std::string_view keyText,
                                      uint8_t* data) {
  FLastError = sfsOk;
  const auto stop = [this](int code, int32_t pagesDone) {
    FLastError = code;
    return pagesDone;
  };
  if (firstPageNo < 1 || count < 1) return stop(sfsPageHeaderRead, 0);
  const auto pageSize = static_cast<size_t>(PageSize());
  const auto dataSize = static_cast<size_t>(PageDataSize());
  const int64_t got = ReadRawRun(firstPageNo, count);
  TPageRecord page;
  for (int32_t i = 0; i < count; ++i) {
    if (const int32_t error = RawRunPageError(got, i); error != sfsOk) return stop(error, i);
    const uint8_t* stored = FRun.data() + static_cast<size_t>(i) * pageSize;
    page.DecodeHeader(stored);
    uint8_t* out = data + static_cast<size_t>(i) * dataSize;
    // Check and deciphering work in the caller's buffer, so the place of a failing page there has
    // already been overwritten.
    std::memcpy(out, stored + TPageRecord::kHeaderSize, dataSize);
    if (!PageCheckPasses(page.CheckKind, page.CheckValue, out, dataSize))
      return stop(sfsPageCheck, i);
    if (!DecodeBuffer(page.Cipher, keyText, out, dataSize)) return stop(sfsPageDecode, i);
  }
  return count;
}

// Moves pages from one container to another without deciphering them; only their headers are
// rebuilt. The key the pages were enciphered under must therefore hold in the target too. Returns
// the number of pages copied, 0 when the run cannot be copied this way, and -1 when the write fell
// short.
int32_t TPageFileManager::CopyPageRun(TPageFileManager& source, int32_t fromPageNo,
                                      int32_t toPageNo, int32_t count, const TPageRecord& header) {
  FLastError = sfsOk;
  source.FLastError = sfsOk;
  if (fromPageNo < 1 || toPageNo < 1 || count < 1 || source.PageSize() != PageSize()) return 0;
  const auto pageSize = static_cast<size_t>(PageSize());
  const auto dataSize = static_cast<size_t>(PageDataSize());
  const int64_t got = source.ReadRawRun(fromPageNo, count);
  TPageRecord page;
  int32_t good = 0;
  for (; good < count; ++good) {
    if (source.RawRunPageError(got, good) != sfsOk) break;
    // Headers are rewritten inside the source's own FRun, so the good pages lie ready there for a
    // single write.
    uint8_t* stored = source.FRun.data() + static_cast<size_t>(good) * pageSize;
    const uint8_t* body = stored + TPageRecord::kHeaderSize;
    page.DecodeHeader(stored);
    // Another cipher would require deciphering the data, and a failing check must not be covered
    // by a fresh header, so the run ends at such a page.
    if (page.Cipher != header.Cipher ||
        !PageCheckPasses(page.CheckKind, page.CheckValue, body, dataSize))
      break;
    // The check value is computed from the kind and the body alone, so a new NextPage or PageType
    // leaves it valid and only another kind calls for a new one.
    if (page.CheckKind != header.CheckKind)
      page.CheckValue = PageCheckValue(header.CheckKind, body, dataSize);
    page.NextPage = header.NextPage;
    page.PageType = header.PageType;
    page.CheckKind = header.CheckKind;
    page.EncodeHeader(stored);
  }
  // Stopping early is not an error here: FLastError stays sfsOk, and the count tells the caller
  // how far the copy came.
  if (good == 0) return 0;
  const int64_t wanted = int64_t{good} * PageSize();
  int64_t put = 0;
  try {
    FFile->SetPosition(PageOffset(toPageNo));
    put = FFile->Write(source.FRun.data(), wanted);
  } catch (const ESFSError&) {
    // Short, as for the other writes.
  }
  if (put < wanted) {
    // The remainder shows where the write stopped. After a whole number of pages it is 0, so the
    // next page lacks its header; a larger remainder means data was cut.
    Fail(put % PageSize() < TPageRecord::kHeaderSize ? sfsPageHeaderWrite : sfsPageDataWrite);
    return -1;
  }
  return good;
}

// Gives all pages of the run the same header fields, NextPage included. Enciphering works on the
// copies in FRun, so `data` stays as it was, unlike the record in WritePage.
bool TPageFileManager::WritePageRun(const TPageRecord& header, int32_t firstPageNo, int32_t count,
                                    const uint8_t* data, std::string_view keyText) {
  FLastError = sfsOk;
  if (firstPageNo < 1 || count < 1) return Fail(sfsPageHeaderWrite);
  const auto pageSize = static_cast<size_t>(PageSize());
  const auto dataSize = static_cast<size_t>(PageDataSize());
  const size_t bytes = static_cast<size_t>(count) * pageSize;
  uint8_t* run = RunBuffer(FRun, bytes);
  TPageRecord page;
  page.NextPage = header.NextPage;
  page.PageType = header.PageType;
  page.Cipher = header.Cipher;
  page.CheckKind = header.CheckKind;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* stored = run + static_cast<size_t>(i) * pageSize;
    uint8_t* body = stored + TPageRecord::kHeaderSize;
    std::memcpy(body, data + static_cast<size_t>(i) * dataSize, dataSize);
    // The whole run is prepared before the write below, so a failure here leaves the file
    // untouched.
    if (!EncodeBuffer(page.Cipher, keyText, body, dataSize)) return Fail(sfsPageEncode);
    page.CheckValue = PageCheckValue(page.CheckKind, body, dataSize);
    page.EncodeHeader(stored);
  }
  const auto wanted = static_cast<int64_t>(bytes);
  int64_t put = 0;
  try {
    FFile->SetPosition(PageOffset(firstPageNo));
    put = FFile->Write(run, wanted);
  } catch (const ESFSError&) {
    // As for a single page: what was written before the failure counts as short.
  }
  if (put < wanted)
    return Fail(put % PageSize() < TPageRecord::kHeaderSize ? sfsPageHeaderWrite
                                                            : sfsPageDataWrite);
  return true;
}

// The new size is counted from the page count, not from the present file size, which FreePages may
// have made smaller: with 17 pages counted, adding 8 makes the file 25 pages long in either case.
bool TPageFileManager::AddPages(int32_t count) {
  const int64_t oldSize = FFile->GetSize();
  const int64_t newSize = (int64_t{PageCount()} + count) * PageSize();
  try {
    FFile->SetSize(newSize);
  } catch (const ESFSError&) {
    // Tries to undo a partial growth. A second failure is swallowed, since the result is false
    // either way and the page count has not been changed.
    try {
      FFile->SetSize(oldSize);
    } catch (const ESFSError&) {
    }
    return false;
  }
  if (FFile->GetSize() != newSize) return false;
  // Raised only once the file has its new size, so a failed growth leaves the count as it was.
  SetField(kPageCountOffset, PageCount() + count);
  SaveHeader();
  return true;
}

int64_t TPageFileManager::GetFreeSpace() const {
  // In memory the limit is the physical memory available now. The page number is widened to 64
  // bits before it is multiplied.
  if (FInMemory) return int64_t{::sysconf(_SC_AVPHYS_PAGES)} * ::sysconf(_SC_PAGESIZE);
  return VolumeFreeBytes(FFileName);
}

// FFileName follows only after a successful rename, as GetFreeSpace looks up the volume by it.
bool TPageFileManager::RenameFile(const std::filesystem::path& newName) {
  if (!FFile->RenameFile(newName)) return false;
  FFileName = FFile->FileName();
  return true;
}

void TPageFileManager::DeleteFiles() { FFile->DeleteFiles(); }

void TPageFileManager::Flush() { FFile->Flush(); }

}  // namespace packages
