// The album definition reader pumped into a writer that keeps nothing: only the reader's own
// refusals may pass.
#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "persist/persist_error.h"
#include "persist/persist_xml.h"
#include "platform/number_text.h"

namespace {

class TNullWriter : public persist::IPersistWriter {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, "album.def");
  persist::TPersistXML reader(input.File().string());
  TNullWriter writer;
  try {
    reader.Transfer(writer, reader);
  } catch (const persist::EPersistError&) {
  } catch (const platform::EConvertError&) {  // a required value that is no number or flag
  }
  return 0;
}
