/*
 * Writes the hint of a photo. PhotoHint gathers the facts from the file and passes them to
 * PhotoHintText, which lays them out in lines and formats the date through HintDateText.
 */
#include "sources/explorer/photo_hint.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/images/image_files.h"
#include "foundation/images/picture_metadata.h"
#include "foundation/lang/decimal_text.h"

namespace sources {

namespace fs = std::filesystem;

// Day, month and time are padded with zeros to two digits, as in 05/03/2020 09:07:00.
std::string HintDateText(platform::TDateTime date) {
  try {
    const platform::TDateTimeParts p = platform::DecodeDateTime(date);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", p.Day, p.Month, p.Year,
                  p.Hour, p.Minute, p.Second);
    return text;
  } catch (const std::exception&) {
    return "?";
  }
}

std::string PhotoHintText(const TPhotoFacts& facts, const TPhotoHintTexts& texts) {
  // The conversion comes before the divisions to keep the fraction: 1572864 bytes give 1.5, not 1.
  const double megabytes = static_cast<double>(facts.Bytes) / 1024 / 1024;
  std::string hint = facts.FileName + "\r\n" + texts.Dimensions + std::to_string(facts.Width) +
                     " x " + std::to_string(facts.Height) + texts.Pixels + "\r\n" + texts.Date +
                     HintDateText(facts.Date) + "\r\n" + texts.Size +
                     foundation::DecimalText(megabytes, 2) + " MB";
  // The line break belongs to the camera line, so a hint without a model does not end in an empty
  // line.
  if (!facts.CameraModel.empty()) hint += "\r\n" + texts.Camera + facts.CameraModel;
  return hint;
}

std::string PhotoHint(const std::string& path, const TPhotoHintTexts& texts) {
  TPhotoFacts facts;
  facts.FileName = fs::path(path).filename().string();
  std::error_code error;
  facts.Bytes = fs::file_size(path, error);
  // Reading the size also serves as the test that the file can be reached; on failure Bytes holds
  // no usable size.
  if (error) return facts.FileName;
  try {
    foundation::GetImageFileSize(path, facts.Width, facts.Height);
  } catch (const std::exception&) {
    // a picture whose size cannot be read shows 0 x 0
  }
  foundation::GetPictureModelAndDate(path, facts.CameraModel, facts.Date);
  return PhotoHintText(facts, texts);
}

}  // namespace sources
