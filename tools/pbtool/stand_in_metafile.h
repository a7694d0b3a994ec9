#pragma once

#include <cstdint>
#include <string>

namespace pbtool {

// A stand-in vector shape as an enhanced metafile: one ellipse filled with a solid brush over
// the whole frame, the few records every player reads.
class TStandInMetafile {
 public:
  // The picture's size in device pixels at 96 dpi; colour as 0xRRGGBB.
  TStandInMetafile(int width, int height, uint32_t colour);

  const std::string& Bytes() const { return FBytes; }

 private:
  void Header(int records);
  void Record(uint32_t type, std::initializer_list<uint32_t> values);
  void Put(uint32_t value);

  int FWidth;
  int FHeight;
  std::string FBytes;
};

}  // namespace pbtool
