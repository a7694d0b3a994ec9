/*
 * Collects control lines into replies. The parser holds the lines of an unfinished reply, and the
 * first line decides whether more must follow. When the last line arrives the reply is handed out
 * and the parser is empty again.
 */
#include "foundation/ftp/ftp_reply.h"

#include <algorithm>
#include <cctype>

#include "foundation/ftp/ftp_error.h"

namespace foundation {
namespace {

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The code of a line "ddd " or "ddd-" (or "ddd" alone); -1 when it has none.
int LineCode(std::string_view line) {
  if (line.size() < 3) return -1;
  for (size_t i = 0; i < 3; ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return -1;
  if (line.size() > 3 && line[3] != ' ' && line[3] != '-') return -1;
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

}  // namespace

std::string TFtpReply::Text() const {
  if (Lines.empty()) return {};
  const std::string& last = Lines.back();
  // A last line without the reply's code is text as a whole, so nothing is cut from it.
  if (LineCode(last) != Code) return Trimmed(last);
  return Trimmed(std::string_view(last).substr(std::min<size_t>(last.size(), 4)));
}

std::optional<TFtpReply> TFtpReplyParser::Add(std::string_view line) {
  const int code = LineCode(line);
  if (FReply.Lines.empty()) {
    if (code < 0) throw EFtpError("The server's reply has no code: " + std::string(line));
    FReply.Code = code;
  }
  FReply.Lines.emplace_back(line);
  // "211 End" alone is complete. After "211-Features" a line " SIZE" or "211-More" is kept and
  // "211 End" finishes the reply. A code that matches means at least three characters, so line[3]
  // is read only when it exists.
  const bool ends = FReply.Lines.size() == 1
                        ? !(line.size() > 3 && line[3] == '-')
                        : code == FReply.Code && (line.size() == 3 || line[3] == ' ');
  if (!ends) return std::nullopt;
  TFtpReply done = std::move(FReply);
  FReply = {};
  return done;
}

}  // namespace foundation
