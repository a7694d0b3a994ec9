#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ftp/ftp_client.h"

namespace order {

// The upload's log: time-stamped lines, handed over as one text at the end. The FTP control
// lines come as "<<- " (received) and "->> " (sent, only those of at most 50 characters); the
// login line that carries the password is logged as its command word alone.
class TUploadLog {
 public:
  static constexpr size_t kMaxSentLine = 50;

  void Add(std::string_view line);
  void AddFtpLine(foundation::TFtpLineDirection direction, std::string_view line);
  std::vector<std::string> Lines() const;
  // The lines, each ended by a line break.
  std::string Text() const;

 private:
  mutable std::mutex FMutex;
  std::vector<std::string> FLines;
};

}  // namespace order
