// An image folder's "config.txt": its items and the names it lists, none of which may lead out
// of the folder.
#include <string>

#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "sources/browser/folder_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, "config.txt");
  sources::ReadFolderConfigItems(std::string(reinterpret_cast<const char*>(data), size));
  for (const std::string& name : sources::ReadFolderConfigNames(input.File()))
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos)
      fuzzing::Finding("a listed name leads out of the folder: " + name);
  return 0;
}
