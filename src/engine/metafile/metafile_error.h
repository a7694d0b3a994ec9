#pragma once

#include <stdexcept>

namespace engine {

// A metafile that cannot be played: a record, count or size outside the bytes or the caps.
class EMetafileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
