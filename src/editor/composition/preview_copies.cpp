/*
 * Keeps numbered BMP files as a cache: Ensure returns a copy's path, making the file on first
 * request, and Clear deletes them. The name is the whole key, so number 12 of kind B is 12B.bmp
 * whatever picture it holds; call Clear before numbers pass to other pictures.
 */
#include "editor/composition/preview_copies.h"

#include <vector>

#include "editor/composition/composition_layout.h"
#include "engine/raster/bmp_codec.h"
#include "platform/file_ops.h"
#include "platform/memory_stream.h"
#include "platform/scratch_file.h"

namespace editor {

namespace fs = std::filesystem;

fs::path TPreviewCopies::Folder() { return TCompositionLayout::DefaultPreviewFolder(); }

void TPreviewCopies::Clear() {
  std::error_code error;
  // Collected first so that nothing is removed while the folder is being read.
  std::vector<fs::path> copies;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), error))
    if (entry.path().extension() == ".bmp") copies.push_back(entry.path());
  for (const fs::path& copy : copies) platform::FileOps().Remove(copy);
}

std::string TPreviewCopies::Ensure(int number, char kind, const TMaker& make) {
  const fs::path file = Folder() / (std::to_string(number) + kind + ".bmp");
  if (!fs::exists(file)) {
    fs::create_directories(Folder());
    platform::TMemoryStream stream;
    // The result of make is dereferenced, so it must not be null.
    engine::SaveBmpToStream(stream, *make());
    const std::vector<uint8_t>& bytes = stream.Bytes();
    platform::WriteScratchFile(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  return file.string();
}

}  // namespace editor
