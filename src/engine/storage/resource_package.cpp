/*
 * Carries a set of named archive streams and one XML document through a single byte string.
 * Packing copies the streams out of the storage; unpacking fills a TResourcePackage without
 * touching any storage, and StoreResources writes its streams in as a separate step, so a damaged
 * string can be refused before the archive changes.
 */
#include "engine/storage/resource_package.h"

#include "engine/storage/shape_string.h"
#include "engine/storage/stream_integers.h"
#include "engine/storage/xml_values.h"
#include "engine/storage/zs_storage.h"
#include "platform/cp1252.h"

namespace engine {

std::string PackResources(TzsStorage* storage, const std::vector<std::string>& names,
                          const pugi::xml_document& xml) {
  platform::TMemoryStream out;
  const std::vector<std::string> none;
  const std::vector<std::string>& stored = storage ? names : none;
  WriteLE<int32_t>(out, static_cast<int32_t>(stored.size()));
  for (const std::string& name : stored) {
    WriteByteString(out, platform::Utf8ToCp1252(name));
    platform::TMemoryStream data;
    // A missing stream still gets its record, with a length of 0, so that the count stays true.
    if (storage->StreamExists(name)) storage->ReadStream(name, data);
    WriteStreamBlock(out, data);
  }
  WriteByteString(out, SaveXmlToString(xml));
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

void UnpackResources(std::string_view package, TResourcePackage& out) {
  platform::TMemoryStream in(std::vector<uint8_t>(package.begin(), package.end()));
  const int32_t count = ReadLE<int32_t>(in);
  // Every record takes at least its two length fields.
  if (count < 0 || count > in.Remaining() / 8) throw EShapeStringError("Shape string is damaged");
  for (int32_t k = 0; k < count; ++k) {
    std::string name = platform::DecodeStoredText(ReadByteString(in));
    auto data = std::make_unique<platform::TMemoryStream>();
    ReadStreamBlock(in, *data);
    out.Streams.emplace_back(std::move(name), std::move(data));
  }
  LoadXmlFromString(out.Xml, ReadByteString(in));
}

void StoreResources(TzsStorage* storage, TResourcePackage& package) {
  if (!storage) return;
  // Leaves out empty data, so a record packed for a missing stream neither creates an entry nor
  // empties a namesake.
  for (auto& [name, data] : package.Streams)
    if (data->Size() > 0) storage->WriteStream(name, *data);
}

}  // namespace engine
