#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace foundation {

class IWebBrowser;

// A working bitmap of the flips or turns could not be sized: "rotatenodib:" + the reason.
class ESetsize2 : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refused input of the utilities (a missing picture, a text that does not convert, an address
// that is not a web page).
class EUtilError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Page-number positions.
enum TPagePosition { ppNone, ppBottomLeft, ppBottomRight, ppBottomCenter };

// Utilities shared by the subsystems (class methods only).
class TUtil {
 public:
  // Called with the total size and the bytes copied so far.
  using TProgress = std::function<void(int64_t total, int64_t done)>;

  // Collapses every run of folder separators into one; a path that begins with exactly two
  // keeps them (a network path).
  static void CollapseDoubleBackslashes(std::filesystem::path& path);

  // Moves the plain files of source to the same names in target; hidden entries and folders
  // stay, an existing target file is not replaced, failures are ignored.
  static void MoveFolderFiles(const std::filesystem::path& source,
                              const std::filesystem::path& target);

  // Copies source to target byte for byte, reporting progress after each chunk; the target is
  // replaced only by a complete copy. Raises std::runtime_error with the failing step; what
  // onProgress raises (a cancel) ends the copy the same way.
  static void CopyFileBytes(const std::filesystem::path& source,
                            const std::filesystem::path& target, const TProgress& onProgress = {});
  // Copies source to target, reporting progress after each chunk. With deleteTargetFirst an
  // existing target is removed first; one that stays raises EFileOperation
  // "Imposible borrar <target>". A missing source raises EFileOperation. The target is replaced
  // only by a complete copy. Returns whether the copy succeeded.
  static bool CopyFileWithProgress(const std::filesystem::path& source,
                                   const std::filesystem::path& target, bool deleteTargetFirst,
                                   const TProgress& onProgress);

  // The picture reduced for display: at most 600 pixels on its longer side (linear resampling);
  // JPEGs larger than 5000 on both sides decode at 1/2, larger than 12000 at 1/4. width and
  // height get the decoded size before the reduction.
  static std::unique_ptr<platform::TBitmap32> LoadBitmapForScreen(
      const std::filesystem::path& fileName, float& width, float& height);
  // A PNG with its transparency: one transparent colour makes every pixel of that colour
  // transparent, an alpha channel (grey or RGB) is kept; transparent says which. Palettes with
  // partial alpha load opaque and leave transparent as it was.
  static void LoadPngWithAlpha(platform::TBitmap32& bitmap, const std::filesystem::path& fileName,
                               bool& transparent);
  // The whole picture at its own size, without colour management.
  static void LoadGdipBitmap32(platform::TBitmap32& bitmap, const std::filesystem::path& fileName);
  // A copy of at most 600 pixels for the image package: ".png" (exactly) as a PNG with alpha,
  // else with asJpeg a JPEG named after the target with ".jpg", else the export wrapper of the
  // target's extension. Raises TEExportFailure when the wrapper cannot save.
  static void ExportImageFile(const std::filesystem::path& source,
                              const std::filesystem::path& target, bool asJpeg, float& width,
                              float& height);
  // Re-encodes the whole picture as a JPEG of quality 95, upright as the camera's orientation tag
  // says and composed over white where it is transparent.
  static void SaveAsJpeg95(const std::filesystem::path& source,
                           const std::filesystem::path& target);

  // In place; pixels outside the source's clipping rectangle read as its outer colour. A result
  // that cannot be sized raises ESetsize2 and leaves the bitmap as it was.
  static void FlipVertical(platform::TBitmap32& bitmap);
  static void FlipHorizontal(platform::TBitmap32& bitmap);
  // 1: 90 degrees clockwise, 2: 180, 3: 90 counter-clockwise; other values change nothing.
  static void RotateQuarterTurns(platform::TBitmap32& bitmap, int turns);

  // The size with the source's aspect ratio that covers / fits in the box; a zero side
  // anywhere gives 0 x 0.
  static void CoverSize(int boxWidth, int boxHeight, platform::TPoint source,
                        platform::TPoint& size);
  static void ContainSize(int boxWidth, int boxHeight, int sourceWidth, int sourceHeight,
                          int& width, int& height);

  // "none", "bottomleft", "bottomright", "bottomcenter"; "?" for another position.
  static std::string PositionToStr(int position);
  // Case-sensitive; any other text gives ppNone.
  static int StrToPosition(const std::string& text);
  // "0" to "3"; another number leaves text unchanged.
  static void RateAngleToStr(int turns, std::string& text);
  // Raises EUtilError for a text other than "0" to "3".
  static int StrToRateAngle(const std::string& text);
  // A new GUID in the registry form (braces, upper-case, 38 characters).
  static std::string NewGuidString();

  // True, with its process id, when another copy of the program runs for this user: the first
  // call takes a per-user lock that this process then holds until it ends.
  static bool FindOtherInstance(uint32_t& processId);
  // Opens an http or https address in the desktop browser installed with SetWebBrowser; raises
  // EUtilError for any other address or when no browser is installed.
  static void OpenInInternetExplorer(const std::string& url);
  // Not owned; nullptr removes it.
  static void SetWebBrowser(IWebBrowser* browser);
  // Whether the text is an absolute http or https address without blanks or control characters.
  static bool IsWebAddress(const std::string& url);
};

// (10000, 0) by 90 gives (1, 10000): the angle is converted at 57.3 degrees per radian and each
// coordinate rounded half to even.
void RotatePoint(platform::TPoint point, platform::TPoint& rotated, double angle);

// A copy whose shorter side is 500 (Lanczos), never larger than the source in pixel count.
std::unique_ptr<platform::TBitmap32> ShrinkShortSideTo500(const platform::TBitmap32& bitmap);

}  // namespace foundation
