// The INI files (session, settings, installation): every section and value read, both ways of
// matching names.
#include <string>

#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "platform/ini_file.h"

namespace {

// Walks the sections and keys that the file itself yields, then asks for each value as a number, a
// flag and a float.
void ReadAll(const fuzzing::TFuzzInput& input, platform::TIniFile::TNameMatch match) {
  const platform::TIniFile ini(input.File(), platform::TIniFile::TUpdateMode::WriteThrough, match);
  for (const std::string& section : ini.ReadSections())
    for (const auto& [key, value] : ini.ReadSectionValues(section)) {
      // Caught per key, so that one unreadable value does not keep the remaining keys from being
      // read; the first conversion that throws skips the others for that key.
      try {
        ini.ReadInteger(section, key, 0);
        ini.ReadBool(section, key, false);
        ini.ReadFloat(section, key, 0);
      } catch (const platform::EIniFileError&) {
      }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, "session.ini");
  try {
    ReadAll(input, platform::TIniFile::TNameMatch::IgnoreCase);
    ReadAll(input, platform::TIniFile::TNameMatch::Exact);
  } catch (const platform::EIniFileError&) {
  }
  return 0;
}
