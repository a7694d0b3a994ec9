/*
 * Writes and reads the length-prefixed parts from which packed strings are built. Both readers
 * take their length through ReadLength, which refuses a negative one or one beyond the bytes left.
 */
#include "engine/storage/shape_string.h"

#include <cstdint>
#include <limits>

#include "engine/storage/stream_integers.h"
#include "platform/memory_stream.h"

namespace engine {

namespace {

int32_t ReadLength(platform::TStream& in) {
  const int32_t length = ReadLE<int32_t>(in);
  if (length < 0 || length > in.Remaining()) throw EShapeStringError("Shape string is damaged");
  return length;
}

void WriteLength(platform::TStream& out, int64_t length) {
  // The prefix is a signed 32-bit number, so a part may hold at most 2147483647 bytes.
  if (length > std::numeric_limits<int32_t>::max())
    throw EShapeStringError("Shape string part too large");
  WriteLE<int32_t>(out, static_cast<int32_t>(length));
}

}  // namespace

void WriteByteString(platform::TStream& out, std::string_view bytes) {
  WriteLength(out, static_cast<int64_t>(bytes.size()));
  out.WriteBuffer(bytes.data(), bytes.size());
}

std::string ReadByteString(platform::TStream& in) {
  std::string bytes(static_cast<size_t>(ReadLength(in)), '\0');
  in.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void WriteStreamBlock(platform::TStream& out, platform::TStream& block) {
  const int64_t size = block.Size();
  WriteLength(out, size);
  // A block that was just filled stands at its end; the copy has to begin at its start.
  block.SetPosition(0);
  if (size > 0) out.CopyFrom(block, size);
}

void ReadStreamBlock(platform::TStream& in, platform::TStream& target) {
  const int32_t size = ReadLength(in);
  target.SetSize(size);
  target.SetPosition(0);
  if (size > 0) target.CopyFrom(in, size);
  target.SetPosition(0);
}

}  // namespace engine
