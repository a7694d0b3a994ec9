// The zip package reader: every entry listed and read under the package password, and the
// whole package extracted, as opening a downloaded package does.
#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "packages/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, "package.nvt");
  try {
    packages::TZipArchive zip(input.File(), packages::TZipArchive::omRead);
    zip.SetPassword("VELQOR_MARK");
    for (const packages::TZipEntry& entry : zip.Entries()) {
      if (entry.IsFolder || entry.IsSpecial) continue;
      try {
        zip.ReadBytes(entry, 1 << 20);
        zip.ExtractTo(entry, input.Output() / "entry", nullptr);
      } catch (const packages::EZipError&) {
      }
    }
  } catch (const packages::EZipError&) {
  }
  input.RequireNothingWrittenOutside();
  return 0;
}
