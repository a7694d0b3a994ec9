/*
 * Passes an already encoded picture to a TSafeFile in a single write and commits it last.
 */
#include "engine/raster/raster_file.h"

#include "platform/safe_file.h"

namespace engine {

void WriteRasterFile(const std::filesystem::path& fileName,
                     const platform::TMemoryStream& encoded) {
  platform::TSafeFile file(fileName);
  file.Write(encoded.Memory(), encoded.Bytes().size());
  file.Commit();
}

}  // namespace engine
