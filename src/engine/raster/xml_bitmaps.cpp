/*
 * Stores bitmaps and byte streams as XML elements and reads them back. A bitmap is saved as a BMP,
 * its bytes are separated into planes, packed with the HCK codec and written as Base64 text beside
 * both sizes. Reading runs the same steps backwards and checks the stored sizes before allocating.
 * Missing or empty data leaves the caller's object alone, while malformed data raises
 * ERasterError.
 */
#include "engine/raster/xml_bitmaps.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/raster/bmp_codec.h"
#include "engine/raster/hck_codecs.h"
#include "engine/raster/raster_error.h"
#include "engine/storage/xml_values.h"
#include "platform/base64.h"
#include "platform/bin_hex.h"

namespace engine {

namespace {

// The writer and the reader share these element names, so changing one makes data already stored
// unreadable.
constexpr const char* kSourceSize = "SourceSize";
constexpr const char* kCompressedSize = "CompressedSize";
constexpr const char* kBuffer = "Buffer";
constexpr size_t kLineLength = 76;
// A bitmap of the pixel cap in BMP form, with room for its headers.
constexpr uint64_t kMaxSourceSize = 4 * uint64_t{platform::TBitmap32::kMaxPixels} + 1024;

[[noreturn]] void Refuse() { throw ERasterError("Unable to decompress"); }

std::string Base64Lines(std::string_view bytes) {
  const std::string flat = platform::Base64Encode(bytes);
  std::string text;
  text.reserve(flat.size() + flat.size() / kLineLength + 1);
  // 100 characters become a line of 76, a line break and a line of 24; there is no break after the
  // last line.
  for (size_t i = 0; i < flat.size(); i += kLineLength) {
    if (i > 0) text += '\n';
    text.append(flat, i, kLineLength);
  }
  return text;
}

// The element's decimal number; 0 when absent; nullopt when it is no non-negative number.
std::optional<uint64_t> SizeOf(pugi::xml_node element, const char* name) {
  const pugi::xml_node child = FindNode(element, name);
  // An absent size counts as 0, which the reader takes for no data and not for damage.
  if (!child) return 0;
  const std::string_view text = child.text().get();
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "12x" stops early, "-1" does not parse, and a number beyond 64
  // bits is out of range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void ReadBitmapPlanes(pugi::xml_node node, const std::string& name,
                      std::unique_ptr<platform::TBitmap32>& bitmap, TXmlBinaryEncoding encoding,
                      int planes) {
  platform::TMemoryStream stream;
  // Without data the caller's bitmap stays as it was, or stays null.
  if (!ReadCompressedStreamFromXml(node, name, &stream, encoding)) return;
  // Undone in place over the whole stream, BMP headers included, so it has to come before the BMP
  // is parsed.
  InterleavePlanes(stream.Memory(), stream.Memory(), static_cast<size_t>(stream.Size()), planes);
  // Loaded aside, so that a BMP that fails to load leaves the caller's bitmap unchanged.
  platform::TBitmap32 loaded;
  LoadBmpFromStream(stream, loaded);
  // An existing bitmap object is assigned to and not replaced, so pointers to it stay valid.
  if (!bitmap) bitmap = std::make_unique<platform::TBitmap32>();
  *bitmap = std::move(loaded);
}

}  // namespace

void WriteCompressedStreamToXml(pugi::xml_node node, const std::string& name,
                                platform::TMemoryStream* stream) {
  // An empty stream writes no element at all, which reads back as no data.
  if (!node || !stream || name.empty() || stream->Size() == 0) return;
  const size_t size = static_cast<size_t>(stream->Size());
  // Packed before the element is added, so that a failure here leaves the XML untouched.
  const std::vector<uint8_t> packed = HckPack(stream->Memory(), size);
  pugi::xml_node element = AddNode(node, name);
  AddNode(element, kSourceSize).text().set(static_cast<unsigned long long>(size));
  AddNode(element, kCompressedSize).text().set(static_cast<unsigned long long>(packed.size()));
  const std::string text =
      Base64Lines(std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
  AddNode(element, kBuffer).text().set(text.c_str());
}

bool ReadCompressedStreamFromXml(pugi::xml_node node, const std::string& name,
                                 platform::TMemoryStream* stream, TXmlBinaryEncoding encoding) {
  if (!node || !stream || name.empty()) return false;
  const pugi::xml_node element = FindNode(node, name);
  if (!element) return false;
  const std::optional<uint64_t> sourceSize = SizeOf(element, kSourceSize);
  const std::optional<uint64_t> packedSize = SizeOf(element, kCompressedSize);
  // Refuse does not return, so both sizes hold a value below.
  if (!sourceSize || !packedSize) Refuse();
  if (*sourceSize == 0 || *packedSize == 0) return false;
  // Both limits are tested before the allocation, because the sizes come from the file and could
  // ask for any amount of memory.
  if (*sourceSize > kMaxSourceSize || !HckPackedSizeFits(*sourceSize, *packedSize)) Refuse();

  // Starts out zeroed, and stays so when the element has no Buffer child.
  std::vector<uint8_t> bytes(*sourceSize);
  if (const pugi::xml_node buffer = FindNode(element, kBuffer)) {
    const std::string_view text = buffer.text().get();
    const std::string packed = encoding == TXmlBinaryEncoding::xbeBinHex
                                   ? platform::BinHexDecode(text)
                                   : platform::Base64Decode(text);
    // Text that decodes to more than the stated size is accepted; only the first packedSize bytes
    // are unpacked.
    if (packed.size() < *packedSize) Refuse();
    try {
      HckUnpack(reinterpret_cast<const uint8_t*>(packed.data()), *packedSize, bytes.data(),
                bytes.size());
    } catch (const EHckCodecError&) {
      // Codec failures surface as the same ERasterError as bad sizes, so callers have one type to
      // catch.
      Refuse();
    }
  }
  *stream = platform::TMemoryStream(std::move(bytes));
  return true;
}

void WriteBitmapToXml(pugi::xml_node node, const std::string& name,
                      const platform::TBitmap32* bitmap) {
  if (!node || !bitmap || name.empty()) return;
  platform::TMemoryStream stream;
  // 24 bits per pixel means three bytes each, hence three planes below; alpha is not stored.
  SaveBmpToStream(stream, *bitmap, 24);
  SeparatePlanes(stream.Memory(), stream.Memory(), static_cast<size_t>(stream.Size()), 3);
  WriteCompressedStreamToXml(node, name, &stream);
}

void ReadBitmapFromXml(pugi::xml_node node, const std::string& name,
                       std::unique_ptr<platform::TBitmap32>& bitmap, TXmlBinaryEncoding encoding) {
  // The plane count must match the writer's: WriteBitmapToXml separates into 3.
  ReadBitmapPlanes(node, name, bitmap, encoding, 3);
}

void ReadBitmap32FromXml(pugi::xml_node node, const std::string& name,
                         std::unique_ptr<platform::TBitmap32>& bitmap,
                         TXmlBinaryEncoding encoding) {
  // For data separated into 4 planes; what WriteBitmapToXml stores has 3 and would come out
  // scrambled.
  ReadBitmapPlanes(node, name, bitmap, encoding, 4);
}

}  // namespace engine
