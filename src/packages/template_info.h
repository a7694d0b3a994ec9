#pragma once

#include <cstdint>
#include <string>

namespace packages {

// One page template listed by a template index.
struct TTemplateInfo {
  int32_t BShapeCounterH = 0;  // picture frames of one orientation
  int32_t BShapeCounterV = 0;  // and of the other
  bool Auto = true;            // usable by the automatic composition
  std::string FileName;        // the item's file name without extension
};

}  // namespace packages
