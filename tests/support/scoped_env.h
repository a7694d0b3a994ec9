#pragma once

#include <optional>
#include <string>

namespace testsupport {

// Sets (or, with no value, unsets) one environment variable for the object's lifetime and puts
// the caller's value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace testsupport
