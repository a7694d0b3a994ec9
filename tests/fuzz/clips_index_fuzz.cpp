// A resource folder's "index.rec": every collection of both sections listed with its files.
#include <string>

#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "sources/clipart/clips_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, sources::TClipsIndex::kFileName);
  try {
    const sources::TClipsIndex index(input.File(), {".png", ".jpg"});
    for (bool predefined : {true, false})
      for (const std::string& name : index.ListCollections(predefined))
        index.ListCollectionFiles(name);
  } catch (const sources::EClipsIndexError&) {
  }
  return 0;
}
