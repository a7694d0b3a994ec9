/*
 * Derives a collection's name from its download address and decides whether the name can serve as
 * an XML element and a folder. The address is cut down step by step, and the result passes the
 * same check that the installer uses.
 */
#include "sources/clipart/collection_name.h"

#include "sources/thumbs/caption_text.h"

namespace sources {

namespace {

constexpr size_t kMaxNameLength = 64;
constexpr std::string_view kZip = ".ZIP";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameCharacter(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

}  // namespace

bool IsValidCollectionName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (!IsLetter(name[0]) && name[0] != '_') return false;
  // XML reserves names beginning with these letters in any case.
  if (UpperAscii(name.substr(0, 3)) == "XML") return false;
  for (char c : name)
    if (!IsNameCharacter(c)) return false;
  return true;
}

void CheckCollectionName(const std::string& name) {
  if (!IsValidCollectionName(name))
    throw ECollectionName("nombre de colecci\xC3\xB3n no v\xC3\xA1lido: " + name);
}

std::string CollectionNameFromAddress(const std::string& address) {
  // For "/packs/roses.zip?v=2" the path ends before "?", the segment is "roses.zip" and the name
  // "roses". Without a slash the whole path is the segment.
  const std::string path = address.substr(0, address.find_first_of("?#"));
  const std::string segment = path.substr(path.find_last_of('/') + 1);
  // The length test refuses a bare ".zip" and keeps the subtraction from going below zero.
  if (segment.size() <= kZip.size() ||
      UpperAscii(segment.substr(segment.size() - kZip.size())) != kZip)
    throw ECollectionName("no es un archivo .zip: " + segment);
  const std::string name = segment.substr(0, segment.size() - kZip.size());
  CheckCollectionName(name);
  return name;
}

}  // namespace sources
