#include <string>

#include "engine/metafile/metafile_error.h"
#include "engine/metafile/metafile_player.h"
#include "fuzz_reader.h"
#include "platform/bitmap32.h"

// Checks the file, plays it at a small size and draws it: only EMetafileError may come out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const engine::TMetafilePlayer player(std::string(reinterpret_cast<const char*>(data), size));
    platform::TBitmap32 bitmap(64, 48);
    player.Play(64, 48, {}).Draw(bitmap, 0, 0);
  } catch (const engine::EMetafileError&) {
  }
  return 0;
}
