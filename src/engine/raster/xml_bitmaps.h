#pragma once

// Pictures and byte streams stored inside the engine's XML as one element holding "SourceSize",
// "CompressedSize" and "Buffer" (the bytes packed by the HCK codec chain, in the document's
// binary encoding).

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "platform/bitmap32.h"
#include "platform/memory_stream.h"

namespace engine {

// How "Buffer" holds its bytes: Base64 (written), or two hex digits a byte (read only).
enum class TXmlBinaryEncoding { xbeBase64, xbeBinHex };

// Adds the element `name` to node with the packed bytes of the whole stream; nothing for an
// empty node, name or stream. The stream's bytes are the scratch of the delta step.
void WriteCompressedStreamToXml(pugi::xml_node node, const std::string& name,
                                platform::TMemoryStream* stream);

// Unpacks the element `name` into the stream (sized to "SourceSize", rewound). Nothing happens
// when the element is absent or either size is 0; sizes that cannot be right and buffers that do
// not unpack to "SourceSize" raise ERasterError "Unable to decompress" and leave the stream as
// it was. Returns whether the stream was filled.
bool ReadCompressedStreamFromXml(pugi::xml_node node, const std::string& name,
                                 platform::TMemoryStream* stream,
                                 TXmlBinaryEncoding encoding = TXmlBinaryEncoding::xbeBase64);

// The bitmap as a 24-bit BMP file, its bytes in three planes.
void WriteBitmapToXml(pugi::xml_node node, const std::string& name,
                      const platform::TBitmap32* bitmap);

// Read back what WriteBitmapToXml wrote (3 planes), or a 32-bit BMP in four planes. A bitmap is
// created when the reference is empty; without an element the reference is left unchanged.
// Errors of the BMP reader pass through.
void ReadBitmapFromXml(pugi::xml_node node, const std::string& name,
                       std::unique_ptr<platform::TBitmap32>& bitmap,
                       TXmlBinaryEncoding encoding = TXmlBinaryEncoding::xbeBase64);
void ReadBitmap32FromXml(pugi::xml_node node, const std::string& name,
                         std::unique_ptr<platform::TBitmap32>& bitmap,
                         TXmlBinaryEncoding encoding = TXmlBinaryEncoding::xbeBase64);

}  // namespace engine
