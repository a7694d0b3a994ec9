#pragma once

#include <QPixmap>
#include <filesystem>
#include <string_view>

namespace foundation {

// A picture of the installation's "../recursos/maquetador/" folder.
std::filesystem::path MaquetadorPicture(std::string_view name);

// The picture in the file; a null pixmap when it is missing or unreadable.
QPixmap LoadPicture(const std::filesystem::path& file);

// The picture in the file through LoadFileToBitmap (opaque); a black 100 x 100 picture when it
// is missing or cannot be read.
QPixmap LoadPictureOrBlack(const std::filesystem::path& file);

}  // namespace foundation
