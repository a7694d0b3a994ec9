#pragma once

#include <cstdint>
#include <string>

#include "platform/date_time.h"

namespace sources {

// The texts of a photo's hint, translated by the window that shows it.
struct TPhotoHintTexts {
  std::string Dimensions = "Dimensiones: ";
  std::string Pixels = " pixels";
  std::string Date = "Fecha: ";
  std::string Size = "Tamaño: ";
  std::string Camera = "Modelo de cámara: ";
};

// What the hint shows of one photo.
struct TPhotoFacts {
  std::string FileName;  // without folder
  int Width = 0;
  int Height = 0;
  platform::TDateTime Date = 0;
  uint64_t Bytes = 0;
  std::string CameraModel;  // empty when unknown
};

// The hint's lines, separated by CR LF: the name, the dimensions, the date, the size in
// megabytes with two decimals and, when known, the camera model.
std::string PhotoHintText(const TPhotoFacts& facts, const TPhotoHintTexts& texts);
// The facts read from the file; a file that cannot be found gives its name alone.
std::string PhotoHint(const std::string& path, const TPhotoHintTexts& texts);
// "DD/MM/YYYY HH:MM:SS"; "?" for a value that is no date.
std::string HintDateText(platform::TDateTime date);

}  // namespace sources
