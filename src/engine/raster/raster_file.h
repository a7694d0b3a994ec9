#pragma once

#include <filesystem>

#include "platform/memory_stream.h"

namespace engine {

// Writes an encoded picture as the file, replacing it only once all bytes are written.
void WriteRasterFile(const std::filesystem::path& fileName, const platform::TMemoryStream& encoded);

}  // namespace engine
