/*
 * Builds and copies command records, and converts the text of property values to numbers, flags
 * and font styles. A command owns its stream through a unique_ptr, so copying one duplicates the
 * stream's bytes and the two never share it.
 */
#include "engine/shapes/dtp_command.h"

#include "platform/number_text.h"

namespace engine {

namespace {

struct TStyleLetter {
  TFontStyles Style;
  char Letter;
};
constexpr TStyleLetter kStyleLetters[] = {
    {fsBold, 'B'}, {fsItalic, 'I'}, {fsUnderline, 'U'}, {fsStrikeOut, 'S'}};

std::unique_ptr<platform::TMemoryStream> CopyStream(const platform::TMemoryStream* stream) {
  if (!stream) return nullptr;
  return std::make_unique<platform::TMemoryStream>(stream->Bytes());
}

}  // namespace

TdtpCommand::TdtpCommand(uint8_t kind, std::string propertyName, std::string value,
                         int32_t shapeNumber)
    : Kind(kind),
      ShapeNumber(shapeNumber),
      PropertyName(std::move(propertyName)),
      Value(std::move(value)) {}

TdtpCommand::TdtpCommand(uint8_t kind, std::unique_ptr<platform::TMemoryStream> stream,
                         std::string propertyName, std::string value, int32_t shapeNumber)
    : TdtpCommand(kind, std::move(propertyName), std::move(value), shapeNumber) {
  Stream = std::move(stream);
  // Rewinds, so that a reader starts at the first byte wherever the stream was left after writing.
  if (Stream) Stream->SetPosition(0);
}

TdtpCommand::TdtpCommand(const TdtpCommand& other)
    : Kind(other.Kind),
      ShapeNumber(other.ShapeNumber),
      GroupContinues(other.GroupContinues),
      PropertyName(other.PropertyName),
      Stream(CopyStream(other.Stream.get())),
      Value(other.Value),
      Caption(other.Caption) {}

TdtpCommand& TdtpCommand::operator=(const TdtpCommand& other) {
  // The copy is complete before anything here changes. The temporary must bind to a move
  // assignment, since this operator would otherwise call itself without end.
  if (this != &other) *this = TdtpCommand(other);
  return *this;
}

int64_t TdtpCommand::MemorySize() const {
  return static_cast<int64_t>(PropertyName.size() + Value.size()) + 4 +
         (Stream ? Stream->Size() : 0);
}

double TextToFloat(const std::string& text) { return platform::ParseFloat(text); }

// Exact and case-sensitive: "true" gives false here, but true in TextToBoolean, which looks at the
// first letter only.
bool TextToBool(const std::string& text) { return text == "True"; }

bool TextToBoolean(const std::string& text) {
  if (text.empty()) return false;
  const char c = text[0];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

std::string FontStyleToText(TFontStyles style) {
  std::string text;
  for (const TStyleLetter& s : kStyleLetters)
    if (style & s.Style) text += s.Letter;
  return text;
}

// Letters count in any order, case-sensitively, and others are ignored: "UB" gives bold and
// underline, which FontStyleToText writes back in table order as "BU".
TFontStyles TextToFontStyle(const std::string& text) {
  TFontStyles style = 0;
  for (const TStyleLetter& s : kStyleLetters)
    if (text.find(s.Letter) != std::string::npos) style |= s.Style;
  return style;
}

}  // namespace engine
