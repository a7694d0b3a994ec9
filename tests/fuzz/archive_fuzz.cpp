// The compiled and the ".nvb2" tail-directory archives: their directory read and every entry
// extracted into a folder, which no stored name may leave.
#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "packages/tail_directory_archive.h"
#include "platform/contained_path.h"
#include "platform/file_ops.h"
#include "platform/stream.h"

namespace {

void Extract(const fuzzing::TFuzzInput& input, bool compiled) {
  try {
    if (compiled) {
      packages::TCompiledArchiveInfo info;
      packages::ReadCompiledArchiveInfo(input.File(), info);
      packages::ExtractCompiledArchive(input.File(), input.Output());
    } else {
      packages::ExtractV2Archive(input.File(), input.Output());
    }
  } catch (const packages::EArchiveError&) {
  } catch (const platform::EStreamError&) {
  } catch (const platform::EUnsafePath&) {      // a stored name that would leave the folder
  } catch (const platform::EFileWriteError&) {  // a name that is a folder already, say
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, "order.nvb3");
  Extract(input, true);
  Extract(input, false);
  input.RequireNothingWrittenOutside();
  return 0;
}
