// pbtool image info FILE          prints the picture's date, camera, size and whether it
//                                   embeds a colour profile
// pbtool image thumb IN OUT SIZE
//                                   writes a thumbnail of IN with a longer side of SIZE pixels,
//                                   in the format of OUT's extension
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "foundation/images/icc_profile.h"
#include "foundation/images/image_files.h"
#include "foundation/images/image_wrapper.h"
#include "foundation/images/picture_decoder.h"
#include "foundation/images/picture_metadata.h"
#include "platform/file_stream.h"

namespace pbtool {
namespace {

constexpr int kMaxThumbnailSide = 10000;

std::string DateText(platform::TDateTime date) {
  const platform::TDateTimeParts p = platform::DecodeDateTime(date);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour,
                p.Minute, p.Second);
  return text;
}

const char* ProfileExtension(foundation::TPictureFormat format) {
  if (format == foundation::TPictureFormat::pfJpeg) return ".JPG";
  if (format == foundation::TPictureFormat::pfTiff) return ".TIF";
  return "";
}

int Info(const Args& args) {
  if (args.size() != 2) throw UsageError{"image info needs FILE"};
  const std::string& file = args[1];
  std::string model;
  platform::TDateTime date = 0;
  foundation::GetPictureModelAndDate(file, model, date);
  platform::TFileStream stream(file, platform::TFileMode::fmOpenRead);
  const foundation::TPictureSize size = foundation::TPictureDecoder::ReadSize(stream);
  std::vector<uint8_t> profile;
  const bool hasProfile = foundation::ExtractIccProfile(
      stream, ProfileExtension(foundation::TPictureDecoder::Sniff(stream)), profile);
  std::printf("date: %s\ncamera: %s\nsize: %dx%d\nprofile: %s\n", DateText(date).c_str(),
              model.c_str(), size.Width, size.Height,
              hasProfile ? ("yes (" + std::to_string(profile.size()) + " bytes)").c_str() : "no");
  return 0;
}

int ParseSide(const std::string& text) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < 1 || value > kMaxThumbnailSide)
    throw UsageError{"bad SIZE \"" + text + "\" (1 to " + std::to_string(kMaxThumbnailSide) + ")"};
  return value;
}

int Thumb(const Args& args) {
  if (args.size() != 4) throw UsageError{"image thumb needs IN OUT SIZE"};
  const int side = ParseSide(args[3]);
  platform::TFileStream in(args[1], platform::TFileMode::fmOpenRead);
  foundation::TPictureSize size;
  const auto thumbnail = foundation::LoadThumbnail32(in, side, size);
  const std::filesystem::path out = args[2];
  foundation::TImageWrapper::ExportBitmap(
      *foundation::TImageWrapper::ClassForExtension(out.extension().string())(), *thumbnail, out);
  std::printf("%dx%d -> %dx%d\n", size.Width, size.Height, thumbnail->Width(), thumbnail->Height());
  return 0;
}

}  // namespace

int RunImageInfo(const Args& args) {
  if (args[0] == "info") return Info(args);
  return Thumb(args);
}

}  // namespace pbtool
