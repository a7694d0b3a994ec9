#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "order/upload/background_crc.h"
#include "order/upload/package_directory.h"
#include "order/upload/running_crc.h"

namespace order {

class IPackageSink;

// Where a joined file lies inside the part being written, for the progress of its upload.
struct TOffsetPag {
  int64_t Offset = 0;
  int32_t ImageNumber = 0;
  int32_t ImageCount = 0;
  std::filesystem::path Path;
  int64_t Size = 0;
};

// Writes a compiled package into a sink: parts of whole files, each file streamed from disk
// into the sink with its directory record, and at the end the directory and the trailer with
// the running CRC register over every byte before it. The files' bytes are read once; their CRC
// is taken on a thread of the writer's own while they are written.
//
//   TPackageWriter w(sink);
//   w.BeginPart(); w.AddFile(image, "IMA_SRC", 1, 10); w.EndPart();
//   w.WriteTrailer(texts);
class TPackageWriter {
 public:
  explicit TPackageWriter(IPackageSink& sink) : FSink(sink) {}

  void BeginPart();
  // Raises EOrderError "TFilestream.create ex: ..." for a file that does not open and
  // "op.size=0,<path>" for an empty one (nothing of it is written then).
  void AddFile(const std::filesystem::path& path, const std::string& folder,
               int32_t imageNumber = 0, int32_t imageCount = 0);
  // Takes the part into the register and hands it to the sink.
  void EndPart();
  // The directory, the trailer and the register as one last part.
  void WriteTrailer(const TPackageTexts& texts);

  const std::vector<TOffsetPag>& PartFiles() const { return FPartFiles; }
  int64_t Count() const { return FDirectory.Count(); }
  uint32_t CrcRegister() const { return FRegister; }
  // After a failure: a value whose inversion matches no good package.
  void SetCrcRegister(uint32_t value) { FRegister = value; }
  // Whether the current part was joined whole, so that the register covers it.
  bool PartJoined() const { return FPartJoined; }

 private:
  void Put(const char* data, size_t size);

  IPackageSink& FSink;
  TPackageDirectory FDirectory;
  std::vector<TOffsetPag> FPartFiles;
  uint32_t FRegister = kCrcRegisterStart;
  // The part's register.
  TBackgroundCrc FPartCrc;
  int64_t FPartBytes = 0;
  bool FPartJoined = false;
};

}  // namespace order
