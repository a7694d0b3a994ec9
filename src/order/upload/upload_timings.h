#pragma once

#include <chrono>

namespace order {

// The waits of the upload; tests shorten them.
struct TUploadTimings {
  std::chrono::milliseconds GoPoll{300};       // waiting for the go flag
  std::chrono::milliseconds BatchWait{2000};   // one of three waits for more queued images
  std::chrono::milliseconds CrcRecheck{2000};  // before asking the CRC of a failed transfer
  std::chrono::milliseconds RetryPause{3000};  // between failed attempts and reconnections
  std::chrono::milliseconds ErrorPause{2000};  // after a failed step
  int FtpTimeoutMs = 10000;                    // connect and every read of the server
};

}  // namespace order
