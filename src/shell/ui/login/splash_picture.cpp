/*
 * Passes one decoded image from a background read to whoever takes it, through a single future
 * both sides share.
 */
#include "shell/ui/login/splash_picture.h"

#include <QString>
#include <future>

#include "foundation/settings/app_folders.h"

namespace shell {
namespace {

std::future<QImage>& ReadingAhead() {
  static std::future<QImage> reading;
  return reading;
}

QImage Read() { return QImage(QString::fromStdString(TSplashPicture::File().string())); }

}  // namespace

std::filesystem::path TSplashPicture::File() {
  return (foundation::TAppFolders::ExecutableDir() / ".." / "recursos" / "intro.jpg")
      .lexically_normal();
}

void TSplashPicture::ReadAhead() { ReadingAhead() = std::async(std::launch::async, Read); }

QImage TSplashPicture::Take() {
  std::future<QImage>& reading = ReadingAhead();
  // get() empties the future, so a second Take() finds it invalid and reads the file on the
  // calling thread.
  return reading.valid() ? reading.get() : Read();
}

}  // namespace shell
