#include <string>

#include "engine/metafile_error.h"
#include "engine/metafile_player.h"
#include "fuzz_reader.h"

// Checks the file and plays it at a small size: only EMetafileError may come out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const engine::TMetafilePlayer player(std::string(reinterpret_cast<const char*>(data), size));
    player.Play(64, 48, {});
  } catch (const engine::EMetafileError&) {
  }
  return 0;
}
