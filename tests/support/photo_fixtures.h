#pragma once

// Photos as cameras, press tools and phones write them, made by the tests with libjpeg itself:
// four-channel ink with a colour profile split over several markers, EXIF orientation tags.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A colour profile that a Debian package installs under /usr/share/color/icc (the package list
// brings libgs-common and icc-profiles-free); raises when it is not there.
std::string SystemProfile(const std::filesystem::path& relative);

// An APP2 segment of an ICC profile chunk: "ICC_PROFILE\0", the chunk number and count, data.
std::string IccSegment(uint8_t number, uint8_t count, const std::string& data);
// The whole profile as ICC chunks of at most 65519 bytes, written in the order of the chunk
// numbers given (from 1; empty: in order).
std::string IccSegments(const std::string& profile, const std::vector<int>& order = {});
// The JPEG with the segments right after its start-of-image marker.
std::string WithSegmentsAfterSoi(const std::string& jpeg, const std::string& segments);

// An APP1 EXIF segment whose first directory holds only the orientation tag.
std::string ExifOrientationSegment(int orientation, bool bigEndian = false);

struct TInk {
  uint8_t C, M, Y, K;  // 0 no ink, 255 full ink
};

// Press inks and what Little CMS makes of them through Ghostscript's CMYK profile
// ("ghostscript/default_cmyk.icc") into sRGB with the perceptual intent, as its own tool gives
// them (transicc -i default_cmyk.icc -o *sRGB -t0, rounded and clipped).
struct TInkReference {
  TInk Ink;
  uint8_t R, G, B;
};
const std::vector<TInkReference>& PressInkReferences();
std::vector<TInk> PressInks();
// A picture of PressInks: 4 patches to a row, each 400 pixels wide (1600 x 1200 pixels).
constexpr int kPressColumns = 4;
constexpr int kPressCell = 400;
// The largest channel difference between the middles of the patches of a decoded press picture
// (its pixels as 0xAARRGGBB, row by row, `width` to a row) and their references.
int WorstPressPatch(const uint32_t* pixels, int width);

// A picture of flat square patches of ink, `columns` to a row, each `cell` pixels wide, as a
// four-channel JPEG (stored as CMYK or as YCCK) in Adobe's inverted form, at quality 100 without
// subsampling, so that a patch's middle keeps its ink.
std::string InkPatchJpeg(const std::vector<TInk>& patches, int columns, int cell, bool ycck);
// Flat patches of grey levels in one row, as a one-channel JPEG of quality 100.
std::string GreyPatchJpeg(const std::vector<uint8_t>& levels, int cell);
// The same patches as an uncompressed CMYK TIFF (ink as stored, 0 no ink), with the profile.
std::string InkPatchTiff(const std::vector<TInk>& patches, int columns, int cell,
                         const std::string& profile);

}  // namespace testsupport
