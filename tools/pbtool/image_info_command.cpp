// A picture's date, camera, size and profile; thumbnails.
#include <cstdio>
#include <string>
#include <vector>

#include "argument_values.h"
#include "commands.h"
#include "foundation/images/icc_profile.h"
#include "foundation/images/image_files.h"
#include "foundation/images/image_wrapper.h"
#include "foundation/images/picture_decoder.h"
#include "foundation/images/picture_metadata.h"
#include "platform/file_stream.h"

namespace pbtool {
namespace {

// The largest SIZE that thumb accepts, in pixels.
constexpr int kMaxThumbnailSide = 10000;

// Gives text such as "2024-03-05 07:08:09", which is 19 characters and fits the buffer with room
// to spare; snprintf would cut a longer one instead of overrunning.
std::string DateText(platform::TDateTime date) {
  const platform::TDateTimeParts p = platform::DecodeDateTime(date);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour,
                p.Minute, p.Second);
  return text;
}

// Turns the format found in the file's content into the extension that ExtractIccProfile expects.
// Info doesn't use the file's own name for this, so a JPEG named "photo.png" is still searched as
// a JPEG.
const char* ProfileExtension(foundation::TPictureFormat format) {
  if (format == foundation::TPictureFormat::pfJpeg) return ".JPG";
  if (format == foundation::TPictureFormat::pfTiff) return ".TIF";
  return "";
}

void Info(const TInvocation& call) {
  const std::string& file = call.Operand(0);
  std::string model;
  // The empty model and the zero date are what gets printed if the call below leaves them as they
  // are.
  platform::TDateTime date = 0;
  foundation::GetPictureModelAndDate(file, model, date);
  // The model and date are read by file name, while the size, the format and the profile all come
  // from this one stream.
  platform::TFileStream stream(file, platform::TFileMode::fmOpenRead);
  const foundation::TPictureSize size = foundation::TPictureDecoder::ReadSize(stream);
  std::vector<uint8_t> profile;
  const bool hasProfile = foundation::ExtractIccProfile(
      stream, ProfileExtension(foundation::TPictureDecoder::Sniff(stream)), profile);
  // The strings built inside the call live until printf returns, so the pointers from c_str() stay
  // valid; moving one into a variable of its own would leave it dangling.
  std::printf("date: %s\ncamera: %s\nsize: %dx%d\nprofile: %s\n", DateText(date).c_str(),
              model.c_str(), size.Width, size.Height,
              hasProfile ? ("yes (" + std::to_string(profile.size()) + " bytes)").c_str() : "no");
}

void Thumb(const TInvocation& call) {
  // SIZE is checked before IN is opened, so a bad number is reported first.
  const int side = static_cast<int>(WholeNumber(call.Operand(2), "SIZE", 1, kMaxThumbnailSide));
  platform::TFileStream in(call.Operand(0), platform::TFileMode::fmOpenRead);
  foundation::TPictureSize size;
  // Fills size with the measurements of the picture in IN, which the last line prints in front of
  // the thumbnail's: with SIZE 200, a 4000x3000 picture gives "4000x3000 -> 200x150".
  const auto thumbnail = foundation::LoadThumbnail32(in, side, size);
  const std::filesystem::path out = call.Operand(1);
  // ClassForExtension returns something callable, and the second pair of parentheses calls it to
  // make the wrapper that ExportBitmap writes with. The output format thus depends on OUT's
  // extension alone, not on the format of IN.
  foundation::TImageWrapper::ExportBitmap(
      *foundation::TImageWrapper::ClassForExtension(out.extension().string())(), *thumbnail, out);
  std::printf("%dx%d -> %dx%d\n", size.Width, size.Height, thumbnail->Width(), thumbnail->Height());
}

}  // namespace

// Returned by value, so the table in ImageGroup holds its own copy; Info itself stays private to
// these commands.
TCommand ImageInfoCommand() {
  return {"info",
          "FILE",
          "show the picture's date, camera, size and whether it embeds a profile",
          {},
          Info};
}

TCommand ImageThumbCommand() {
  return {"thumb",
          "IN OUT SIZE",
          "write a thumbnail of IN with a longer side of SIZE pixels, in the format of OUT's "
          "extension",
          {},
          Thumb};
}

}  // namespace pbtool
