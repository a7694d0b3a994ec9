#pragma once

#include <stdexcept>
#include <string>

namespace album {

// The balloon hint could not be hidden: "hidehint:" + why.
class EHideHintExc : public std::runtime_error {
 public:
  explicit EHideHintExc(const std::string& why) : std::runtime_error("hidehint:" + why) {}
};

}  // namespace album
