/*
 * Finds when a photo was taken, and with which camera, from its EXIF data read through Exiv2.
 * ReadExifTexts fetches both texts in one opening of the file, and DateFromTexts turns the date
 * text into a date, turning to the file's write time only when the tag is absent. Failures to read
 * metadata are not reported to the caller; they show as absent texts.
 */
#include "foundation/images/picture_metadata.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace foundation {
namespace fs = std::filesystem;
namespace {

constexpr const char* kDateKey = "Exif.Photo.DateTimeOriginal";  // tag 36867
constexpr const char* kModelKey = "Exif.Image.Model";            // tag 272

// The XMP toolkit must be set up once before threads read metadata; the library's own warnings
// about odd files are not ours to print.
void InitExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::XmpParser::initialize();
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  });
}

// Date keeps an absent tag (no value) apart from an empty or odd one, since DateFromTexts answers
// the first with the file's date and the second with the present time. Model needs no such
// difference.
struct TExifTexts {
  std::optional<std::string> Date;
  std::string Model;
};

std::optional<std::string> FindText(const Exiv2::ExifData& exif, const char* key) {
  const auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end()) return std::nullopt;
  // EXIF texts can carry their terminating NULs, which would break the exact length check in
  // ParseExifDate.
  std::string text = it->toString();
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// Opened as a plain file: the library would otherwise treat names that look like addresses as
// remote files.
TExifTexts ReadExifTexts(const fs::path& fileName) {
  InitExiv2();
  TExifTexts texts;
  // Whatever fails in here, texts keeps what was found up to then, at worst nothing.
  try {
    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(fileName.string()));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
    if (!image.get()) return texts;  // a type the library does not know
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    texts.Date = FindText(exif, kDateKey);
    texts.Model = FindText(exif, kModelKey).value_or("");
  } catch (const std::exception&) {
  }
  return texts;
}

// The number must fill the whole field: from_chars stops at the blank in "5 " and does not skip
// the one in " 5", so both fail. The caller makes sure that the field lies inside the text.
bool ParseField(const std::string& text, size_t at, size_t length, int& value) {
  const char* first = text.data() + at;
  const char* last = first + length;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

platform::TDateTime DateFromTexts(const fs::path& fileName, const TExifTexts& texts) {
  if (texts.Date) {
    platform::TDateTime date = 0;
    return ParseExifDate(*texts.Date, date) ? date : platform::Now();
  }
  std::error_code error;
  // The error_code form does not throw for a file that is missing or out of reach, so the present
  // time can stand in.
  const fs::file_time_type written = fs::last_write_time(fileName, error);
  return error ? platform::Now() : FileDateToPictureDate(written);
}

}  // namespace

bool ParseExifDate(const std::string& text, platform::TDateTime& date) {
  // The length is tested first because the indexing and the fixed fields rely on it; the last
  // field ends at 17 + 2 = 19.
  if (text.size() != 19 || text[4] != ':' || text[7] != ':') return false;
  platform::TDateTimeParts parts;
  if (!ParseField(text, 0, 4, parts.Year) || !ParseField(text, 5, 2, parts.Month) ||
      !ParseField(text, 8, 2, parts.Day) || !ParseField(text, 11, 2, parts.Hour) ||
      !ParseField(text, 14, 2, parts.Minute) || !ParseField(text, 17, 2, parts.Second))
    return false;
  // Fields can be numbers and still form no date, such as month 13; the exception becomes false
  // and date keeps its old value.
  try {
    date = platform::EncodeDateTime(parts);
    return true;
  } catch (const platform::EDateTimeError&) {
    return false;
  }
}

platform::TDateTime FileDateToPictureDate(fs::file_time_type fileDate) {
  try {
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it becomes whole seconds.
    const auto system = std::chrono::file_clock::to_sys(fileDate);
    return platform::DateTimeFromUnixLocal(std::chrono::system_clock::to_time_t(system));
  } catch (const std::exception&) {
    return platform::Now();
  }
}

platform::TDateTime GetPictureDate(const fs::path& fileName) {
  return DateFromTexts(fileName, ReadExifTexts(fileName));
}

void GetPictureModelAndDate(const fs::path& fileName, std::string& model,
                            platform::TDateTime& date) {
  // One read serves both results, so the file's metadata is not parsed twice.
  const TExifTexts texts = ReadExifTexts(fileName);
  model = texts.Model;
  date = DateFromTexts(fileName, texts);
}

}  // namespace foundation

#pragma GCC diagnostic pop
