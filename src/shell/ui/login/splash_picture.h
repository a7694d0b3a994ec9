#pragma once

#include <QImage>
#include <filesystem>

namespace shell {

// The installation's splash picture, read on a thread of its own while the program starts: the
// splash, the program's first window, would otherwise decode it on the user-interface thread at
// the very end of the start. For the user-interface thread.
//
//   TSplashPicture::ReadAhead();                              // early in the start
//   QPixmap::fromImage(TSplashPicture::Take());               // when the splash is made
class TSplashPicture {
 public:
  // recursos/intro.jpg beside the program's folder.
  static std::filesystem::path File();
  // Starts reading the picture for the next Take(); needs the application object.
  static void ReadAhead();
  // The picture read ahead, or read now when none was; a null image when the file is missing
  // or cannot be read.
  static QImage Take();
};

}  // namespace shell
