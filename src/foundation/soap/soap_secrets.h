#pragma once

#include <string>
#include <string_view>

namespace foundation {

// The fields of the lab's services that carry secrets (passwords of customers and FTP
// accounts, the security answer), so that tools can show answers without them. Names match
// exactly: a field that merely contains "pass" ("ftp_passive") is no secret.
class TSoapSecrets {
 public:
  static constexpr std::string_view kMask = "***";

  static bool IsSecretField(std::string_view name);
  // The XML text with the content of every element named by a secret field (with or without a
  // namespace prefix) replaced by kMask; everything else byte for byte.
  static std::string MaskXml(std::string_view xml);
};

}  // namespace foundation
