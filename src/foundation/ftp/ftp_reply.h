#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// One server reply: its code and its lines as received (without CR LF). A multi-line reply
// begins "ddd-" and ends at the line that begins with the same code and a blank.
struct TFtpReply {
  int Code = 0;
  std::vector<std::string> Lines;

  bool Positive() const { return Code >= 100 && Code < 400; }
  // The last line without its code, trimmed.
  std::string Text() const;
};

// Builds replies from the control connection's lines.
class TFtpReplyParser {
 public:
  // Takes one line; returns the reply once it is complete. Raises EFtpError for a first line
  // that does not begin with a reply code.
  std::optional<TFtpReply> Add(std::string_view line);

 private:
  TFtpReply FReply;
};

}  // namespace foundation
