/*
 * Stores a span's place in the text and its box size as XML, and fetches its characters through
 * the shape. The span keeps no copy of the text, so both getters reflect the shape's text at the
 * time of the call.
 */
#include "engine/text/dtp_text_span.h"

#include "engine/storage/xml_values.h"
#include "engine/text/dtp_text_base_shape.h"

namespace engine {

void TdtpTextSpan::SaveToXml(pugi::xml_node node) const {
  WriteInteger(node, "CharPos", CharPos, 0);
  WriteInteger(node, "CharCount", CharCount, 0);
  WriteFloat(node, "Width", Width, 0);
  WriteFloat(node, "Height", Height, 0);
}

// Top and Left are not stored, so they keep their values here.
void TdtpTextSpan::LoadFromXml(pugi::xml_node node) {
  CharPos = ReadInteger(node, "CharPos", 0);
  CharCount = ReadInteger(node, "CharCount", 0);
  Width = static_cast<float>(ReadFiniteFloat(node, "Width", 0));
  Height = static_cast<float>(ReadFiniteFloat(node, "Height", 0));
}

std::string TdtpTextSpan::GetText() const {
  return FShape ? FShape->SubText(CharPos, CharCount) : std::string();
}

std::u16string_view TdtpTextSpan::Units() const {
  return FShape ? FShape->SubUnits(CharPos, CharCount) : std::u16string_view();
}

}  // namespace engine
