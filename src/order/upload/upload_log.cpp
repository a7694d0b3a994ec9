/*
 * Collects time-stamped lines under a mutex and gives them out as copies, so joining them into one
 * text runs without the lock. FTP lines first pass a filter that marks their direction.
 */
#include "order/upload/upload_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace order {
namespace {

std::string TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder by 1000 is the part within the second: 5250 ms since the epoch leaves 250.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<int>(millis.count()));
  return text;
}

}  // namespace

void TUploadLog::Add(std::string_view line) {
  std::string entry = TimeStamp() + std::string(line);
  std::lock_guard lock(FMutex);
  FLines.push_back(std::move(entry));
}

void TUploadLog::AddFtpLine(foundation::TFtpLineDirection direction, std::string_view line) {
  if (direction == foundation::TFtpLineDirection::Received) {
    Add("<<- " + std::string(line));
  } else if (line.starts_with("PASS")) {
    Add("->> PASS");
  } else if (line.size() <= kMaxSentLine) {
    // A longer sent line matches no branch and leaves no entry: 50 characters are logged, 51 are
    // not.
    Add("->> " + std::string(line));
  }
}

std::vector<std::string> TUploadLog::Lines() const {
  std::lock_guard lock(FMutex);
  return FLines;
}

std::string TUploadLog::Text() const {
  std::string text;
  for (const std::string& line : Lines()) text += line + "\n";
  return text;
}

}  // namespace order
