// The SOAP answer reader: an answer of getAlbumData (an object with an array of objects) parsed
// and read into its result, as a service call does.
#include <optional>
#include <string_view>

#include "foundation/soap/db_interface_soap.h"
#include "foundation/soap/soap_envelope.h"
#include "foundation/soap/soap_errors.h"
#include "foundation/soap/soap_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const foundation::TSoapEnvelope answer(
        std::string_view(reinterpret_cast<const char*>(data), size), "getAlbumData");
    const pugi::xml_node result = answer.Result();
    if (!result || foundation::TSoapReader::IsNil(result)) return 0;
    foundation::dbinterface::albumData album;
    foundation::TSoapReader::ReadValue(result, album);
  } catch (const foundation::ESoapError&) {
  }
  return 0;
}
