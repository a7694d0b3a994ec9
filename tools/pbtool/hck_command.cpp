// Bytes through the HCK codec chain. A packed file holds the 32-bit source size, the 32-bit
// packed size and the packed block, as an HCK page does.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "engine/raster/hck_codecs.h"
#include "platform/file_stream.h"
#include "platform/safe_file.h"

namespace pbtool {
namespace {

// The two 32-bit sizes in front of the packed block, four bytes each.
constexpr size_t kSizesLength = 8;

// Holds the whole file in memory, its buffer sized from the stream before the single read.
std::vector<uint8_t> ReadAll(const std::string& path) {
  platform::TFileStream file(path, platform::TFileMode::fmOpenRead);
  std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  platform::SafeSaveFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Writes the low byte first: 300, which is 0x12C, becomes 2C 01 00 00. Bits above the 32nd are
// dropped, so the caller has to keep the value within range.
void PutU32(std::vector<uint8_t>& out, size_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads what PutU32 wrote. Each byte is widened before its shift; as a plain int, a top byte of
// 0x80 or more shifted by 24 would run into the sign bit.
size_t GetU32(const uint8_t* p) {
  return size_t{p[0]} | (size_t{p[1]} << 8) | (size_t{p[2]} << 16) | (size_t{p[3]} << 24);
}

void Pack(const TInvocation& call) {
  const std::string& in = call.Operand(0);
  const std::string& out = call.Operand(1);
  std::vector<uint8_t> source = ReadAll(in);
  // The limit is the largest signed 32-bit number, so the source size is sure to fit its field in
  // the file.
  if (source.size() > 0x7FFFFFFF) throw std::runtime_error(in + ": too large to pack");
  const std::vector<uint8_t> block = engine::HckPack(source.data(), source.size());
  std::vector<uint8_t> file;
  PutU32(file, source.size());
  PutU32(file, block.size());
  file.insert(file.end(), block.begin(), block.end());
  WriteAll(out, file);
  std::printf("%s: %zu bytes packed into %zu\n", out.c_str(), source.size(), block.size());
}

void Unpack(const TInvocation& call) {
  const std::string& in = call.Operand(0);
  const std::string& out = call.Operand(1);
  const std::vector<uint8_t> file = ReadAll(in);
  // Must come before the sizes are read, and it also keeps the subtraction below from wrapping
  // around on a short file.
  if (file.size() < kSizesLength) throw std::runtime_error(in + ": Unable to decompress");
  const size_t sourceSize = GetU32(file.data());
  const size_t packedSize = GetU32(file.data() + 4);
  // A file of 20 bytes has 12 after the sizes, so a packed size of 13 is refused, while bytes left
  // over behind the block are ignored. The source size is checked against the packed size before a
  // buffer of that length is allocated.
  if (packedSize > file.size() - kSizesLength || !engine::HckPackedSizeFits(sourceSize, packedSize))
    throw std::runtime_error(in + ": Unable to decompress");
  std::vector<uint8_t> source(sourceSize);
  // A codec error is given the same message as a bad size, with the file's name; other exceptions
  // pass through unchanged.
  try {
    engine::HckUnpack(file.data() + kSizesLength, packedSize, source.data(), sourceSize);
  } catch (const engine::EHckCodecError&) {
    throw std::runtime_error(in + ": Unable to decompress");
  }
  // Reached only when the whole block has been unpacked, so a damaged IN leaves OUT untouched.
  WriteAll(out, source);
  std::printf("%s: %zu bytes unpacked from %zu\n", out.c_str(), sourceSize, packedSize);
}

}  // namespace

const TCommandGroup& HckGroup() {
  static const TCommandGroup group{"hck",
                                   "pack and unpack bytes with the HCK codec chain",
                                   false,
                                   {{"pack", "IN OUT", "pack IN's bytes into OUT", {}, Pack},
                                    {"unpack", "IN OUT", "unpack what pack wrote", {}, Unpack}}};
  return group;
}

}  // namespace pbtool
