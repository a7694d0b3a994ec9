/*
 * Copies XML text while replacing the content of secret elements with a mask. MaskXml walks from
 * tag to tag by plain text search, without parsing, and copied marks how far the input has been
 * dealt with.
 */
#include "foundation/soap/soap_secrets.h"

#include <algorithm>
#include <array>

namespace foundation {
namespace {

constexpr std::array<std::string_view, 8> kSecretFields = {
    "password",   "password_credito", "clave",     "respuesta",
    "pwd_thumbs", "pwd_albums",       "pwd_input", "pwd_high",
};

// The element name of a start tag's text (between "<" and ">"); empty for an end tag, an empty
// element, a declaration or a comment, whose content is nothing to mask.
std::string_view StartTagName(std::string_view tag) {
  if (tag.empty() || tag.back() == '/' || tag.front() == '/' || tag.front() == '?' ||
      tag.front() == '!')
    return {};
  return tag.substr(0, tag.find_first_of(" \t\r\n"));
}

std::string_view LocalName(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

bool TSoapSecrets::IsSecretField(std::string_view name) {
  return std::find(kSecretFields.begin(), kSecretFields.end(), name) != kSecretFields.end();
}

std::string TSoapSecrets::MaskXml(std::string_view xml) {
  std::string masked;
  size_t copied = 0;
  for (size_t open = xml.find('<'); open != std::string_view::npos; open = xml.find('<', copied)) {
    const size_t close = xml.find('>', open);
    if (close == std::string_view::npos) break;
    const std::string_view name = StartTagName(xml.substr(open + 1, close - open - 1));
    masked.append(xml.substr(copied, close + 1 - copied));
    copied = close + 1;
    if (name.empty() || !IsSecretField(LocalName(name))) continue;
    // The end tag must carry the same prefix: "<a:clave>x</a:clave>" becomes
    // "<a:clave>***</a:clave>".
    const size_t end = xml.find("</" + std::string(name) + ">", copied);
    if (end == std::string_view::npos) continue;
    // An empty element gets no mask.
    if (end > copied) masked += kMask;
    // Skips the secret but stops before the end tag, which the next round copies like any other
    // tag.
    copied = end;
  }
  // Adds what follows the last tag, or everything if there was none.
  masked.append(xml.substr(copied));
  return masked;
}

}  // namespace foundation
