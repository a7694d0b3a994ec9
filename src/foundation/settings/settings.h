#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TIniFile;
}

namespace foundation {

// The installation's settings: the server list, the product and user identity, the request
// signature, the program's file version, the package password and extensions, and the
// file-end signature test.

// A server address of old installations, replaced in the server list by the download host.
inline constexpr std::string_view kLegacyServerAddress = "192.0.2.10";
inline constexpr std::string_view kDownloadHost = "download.photobook.invalid";
// The distributor id under which professionals order: their own code stands in for it.
inline constexpr std::string_view kProfessionalDistributor = "MAZEK";

// The extensions (upper case, with the dot) of the editor's resource collections.
inline constexpr std::array<std::string_view, 2> ShapeFileExtensions = {".WMF", ".EMF"};
inline constexpr std::array<std::string_view, 2> ClipartFileExtensions = {".PNG", ".JNG"};
inline constexpr std::array<std::string_view, 3> FrameFileExtensions = {".PNG", ".JNG", ".MNG"};
inline constexpr std::array<std::string_view, 2> MaskFileExtensions = {".PNG", ".JNG"};

// Exactly two entries: [IDS] IP and [IDS] IP2 of the open connect.cfg, empty ones included,
// each with its first kLegacyServerAddress replaced by kDownloadHost.
void ReadServerList(const platform::TIniFile& connect, std::vector<std::string>& list);

// [IDS] idProd of connect.cfg.
void ReadProductId(std::string& productId);
// [IDS] idDiST of connect.cfg, [VIRTUAL] ID and the opened [DATA] MAIL of "user.data".
void ReadUserIdentity(std::string& distributorId, std::string& shopCode, std::string& email);

// The request signature: SHA-1 over the Windows-1252 bytes of the text followed by the request
// seed ([SOAP] RequestSeed of the secrets file), as 40 upper-case hexadecimal digits.
std::string HashWithSeed(std::string_view text);

// The program's "FileVersion", as read at start-up.
std::string GetAppFileVersion();
// Always empty: the production header's external address stays empty.
std::string GetExternalIP();

// Whether the file's last bytes are the signature's Windows-1252 bytes (case-sensitive). A
// file no longer than the signature never matches a non-empty one. A file that cannot be opened
// raises platform::EFOpenError.
bool FileEndsWithSignature(const std::filesystem::path& fileName, std::string_view signature);

// The installation's signature text, the password of the package archives: [SIGNATURE] DEFAULT
// of "../recursos/data.sign", else of the secrets file (raises ESecretMissing when neither has
// it).
std::string PackagePassword();
// The trailer the program writes after the pictures it signs (template pictures): "PBSIG1:" and
// the SHA-256 of the package password, so the password itself never ends a picture in clear.
std::string PictureSignatureMarker();
// Whether the picture is signed: it ends with the marker, or with the package password itself
// (pictures signed before the marker). Raises platform::EFOpenError when it cannot be opened.
bool FileHasPictureSignature(const std::filesystem::path& fileName);
// [EXTENSION] DEFAULT (".nvc2") and COMPILED (".nvb3") of "../recursos/data.sign".
std::string ProjectPackageExtension();
std::string CompiledPackageExtension();

// The installation's "data.sign" (in the resources folder beside bin/).
std::filesystem::path DataSignFile();

// The start-up: reads the file version and "data.sign" once; later calls of the readers above
// use what it found. Called again (tests, tools) after TAppFolders::SetExecutableDir.
void InitSettings();

}  // namespace foundation
