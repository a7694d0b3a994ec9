#pragma once

#include <string>

#include "platform/bitmap32.h"

namespace engine {

// A bitmap that remembers the file its picture came from.
class TBitmap32Clip : public platform::TBitmap32 {
 public:
  using TBitmap32::TBitmap32;

  // The bitmap's assignment; FileName comes along only from another TBitmap32Clip.
  void Assign(const platform::TBitmap32& source) override;

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& name) { FFileName = name; }

 private:
  std::string FFileName;
};

}  // namespace engine
