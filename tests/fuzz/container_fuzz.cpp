// The single-file container opened read only with every file exported, as `sfs export` does: only
// the container's own errors may come out, and nothing may be written outside the target folder.
#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "packages/container/dir_item.h"
#include "packages/container/sfs_error.h"
#include "packages/container/single_file_system.h"
#include "platform/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, "album.stor");
  try {
    packages::TSingleFileSystem sfs(input.File(), 0);
    sfs.ExportFiles("\\*.*", input.Output(), packages::faAnyFile, true, packages::omReplace);
  } catch (const packages::ESFSError&) {
  } catch (const platform::EStreamError&) {
  }
  input.RequireNothingWrittenOutside();
  return 0;
}
