// The album definition reader pumped into a writer that keeps nothing: only the reader's own
// refusals may pass.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_reader.h"
#include "persist/persist_error.h"
#include "persist/persist_xml.h"
#include "platform/number_text.h"

namespace {

class TNullWriter : public persist::IPersistWriter {};

const std::string& InputFile() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("pb_definition_fuzz_" + std::to_string(getpid()) + ".def"))
                                      .string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(InputFile(), std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  persist::TPersistXML reader(InputFile());
  TNullWriter writer;
  try {
    reader.Transfer(writer, reader);
  } catch (const persist::EPersistError&) {
  } catch (const platform::EConvertError&) {  // a required value that is no number or flag
  }
  // A new file each time: truncating one is slow on some file systems.
  std::filesystem::remove(InputFile());
  return 0;
}
