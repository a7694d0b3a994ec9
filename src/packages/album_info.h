#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace packages {

class TXmlPullParser;

// The production data of an album definition's first "info" element. ReadAlbumInfo sets
// Version, ExternalIp and SchemaName to "?" and overwrites only what the element holds.
struct TAlbumInfo {
  std::string Prod;           // "prod"
  std::string Collection;     // "collection"
  int32_t ExtendedCover = 0;  // "extendedcover"
  std::string Client;         // "client"
  std::string Producer;       // "producer"
  std::string Version;        // "version"
  std::string Distrib;        // "distrib"
  std::string JobId;          // "idjob"
  std::string ExternalIp;     // "externalip"
  std::string SchemaName;     // "schema_name"
};

// Reads the "info" element of the definition in file, chosen by its extension (any case):
// ".nvb2" (the first ".def" entry), ".nvb3" (the ".def" inside its ".zef" zip), ".nvb" (the
// "album.def" of the zip) under the package password, anything else a plain definition of which
// only the first 26 lines count. Zip failures raise EPackageError ("Error in zip file", ...);
// archive and file errors reach the caller; a malformed document keeps what was read before.
// Returns whether the definition has an "info" element.
bool ReadAlbumInfo(const std::filesystem::path& file, TAlbumInfo& info);

// The two steps of the scan: finds "info" at this level or below (true once it was read, which
// ends the search) and reads its fields up to its end tag.
bool FindAlbumInfoElement(TXmlPullParser& parser, TAlbumInfo& info);
void ParseAlbumInfoFields(TXmlPullParser& parser, TAlbumInfo& info);

// The bytes up to the first zero byte, as 8-bit text of the system code page.
std::string AlbumInfoBufToStr(std::string_view bytes);

}  // namespace packages
