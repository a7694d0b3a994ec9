// A templates folder's "index.xml": every section and every template listed.
#include <string>
#include <vector>

#include "engine/storage/xml_values.h"
#include "fuzz_input.h"
#include "fuzz_reader.h"
#include "packages/package.h"
#include "packages/template_index.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::TFuzzInput input(data, size, "index.xml");
  // Built outside the try, so even one of the errors listed below would count as a finding if the
  // constructor threw it.
  packages::TIndex index(input.File());
  // The steps share one try: the first refusal ends the work on this input.
  try {
    std::vector<std::string> names;
    index.GetSectionNames(names);
    std::vector<packages::TTemplateInfo> all;
    index.LoadAll(all);
    // Kinds 0 to 3 are each listed into a fresh vector.
    for (int kind = 0; kind < 4; ++kind) {
      std::vector<packages::TTemplateInfo> listed;
      index.ListTemplates(listed, kind, true, -1);
    }
  } catch (const packages::EPackageError&) {
  } catch (const platform::EConvertError&) {
  } catch (const engine::EXmlError&) {  // no well-formed index
  }
  return 0;
}
