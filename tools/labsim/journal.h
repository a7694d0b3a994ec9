#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace labsim {

// One JSON object per line and request, in the order the requests arrived, flushed at once;
// "ms" is the arrival time in milliseconds since the journal was opened.
// Without a file nothing is written.
class Journal {
 public:
  explicit Journal(const std::filesystem::path& file);

  void Write(nlohmann::ordered_json entry);

 private:
  std::mutex mutex_;
  std::ofstream out_;
  bool enabled_;
  long long sequence_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace labsim
