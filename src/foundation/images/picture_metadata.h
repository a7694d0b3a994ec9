#pragma once

#include <filesystem>
#include <string>

#include "platform/date_time.h"

namespace foundation {

// The date a photo was taken: the EXIF original date (tag 36867) when the picture has one (an
// empty or unreadable one gives now), else the file's last-write date, else now.
platform::TDateTime GetPictureDate(const std::filesystem::path& fileName);

// The camera model (EXIF tag 272, empty when absent) and the date as GetPictureDate.
void GetPictureModelAndDate(const std::filesystem::path& fileName, std::string& model,
                            platform::TDateTime& date);

// A file time as local date-time; now when it cannot be converted.
platform::TDateTime FileDateToPictureDate(std::filesystem::file_time_type fileDate);

// The EXIF form "YYYY:MM:DD HH:MM:SS"; false for any other text or an invalid date.
bool ParseExifDate(const std::string& text, platform::TDateTime& date);

}  // namespace foundation
