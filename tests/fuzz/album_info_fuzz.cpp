// The album info reader over a plain definition: only its own refusals may come out.
#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "packages/album_info.h"
#include "packages/xml_pull_parser.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, "album.def");
  packages::TAlbumInfo info;
  try {
    packages::ReadAlbumInfo(input.File(), info);
  } catch (const platform::EConvertError&) {  // an extended-cover value that is no number
  }
  return 0;
}
