#pragma once

#include <filesystem>
#include <string_view>

#include "platform/bitmap32.h"

namespace album {

class TDocument;

// Where the mask and frame effects read their pictures, and how.

// The stored name reduced to its file-name part inside folder (matched without regard to
// case), so that no stored name reaches outside it; raises EAlbumError for a name that names no
// file.
std::filesystem::path PictureInFolder(const std::filesystem::path& folder,
                                      std::string_view storedName);
// Where a mask effect's picture is: a path into the working folder (or a name relative to it)
// or into the installation's masks and frames folders as it is; any other name, which a
// definition may point anywhere, as its file name in the working folder (matched without regard
// to case in its folder).
std::filesystem::path MaskPicturePath(const std::filesystem::path& workFolder,
                                      std::string_view name);
// A PNG for the extension ".PNG" (any case), else a JNG; through the album's store rule when
// there is an album. Raises for a picture past kMaxMaskSide on a side.
void ReadMaskPicture(const TDocument* album, const std::filesystem::path& file,
                     platform::TBitmap32& picture);
// The first two pictures of an MNG (the second kept with a single one).
void ReadMngLayers(const TDocument* album, const std::filesystem::path& file,
                   platform::TBitmap32& first, platform::TBitmap32& second);
bool HasPngExtension(const std::filesystem::path& file);
bool HasMngExtension(const std::filesystem::path& file);

// Masks and frames are drawn at 800 pixels; far larger ones are refused before decoding.
constexpr int kMaxMaskSide = 16384;

}  // namespace album
