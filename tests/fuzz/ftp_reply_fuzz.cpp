// The FTP client's readers of what the server sends: the control connection's lines into
// replies, and listing lines in both forms.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ftp/ftp_error.h"
#include "foundation/ftp/ftp_listing.h"
#include "foundation/ftp/ftp_reply.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  foundation::TFtpReplyParser parser;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;
    for (bool machine : {true, false}) foundation::TFtpListing::FolderName(line, machine);
    try {
      if (const std::optional<foundation::TFtpReply> reply = parser.Add(line)) {
        reply->Text();
        parser = foundation::TFtpReplyParser();
      }
    } catch (const foundation::EFtpError&) {
      parser = foundation::TFtpReplyParser();
    }
  }
  return 0;
}
