#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/fonts/font_style.h"
#include "platform/memory_stream.h"

namespace engine {

// The kinds of undo step.
enum TdtpCommandKind : uint8_t {
  ckProperty = 0,        // PropertyName, Value: the old value as text
  ckChildInsert = 1,     // Value: the new child's index
  ckChildDelete = 2,     // Value: the class name; Stream: index, shape number, shape string
  ckEffectInsert = 3,    // Value: the effect's index
  ckEffectDelete = 4,    // PropertyName: the index; Value: the class; Stream: the effect string
  ckEffectProperty = 5,  // PropertyName: "index.name"; Value: the old value
};

// One undo or redo step, addressed to a shape by its shape number. Copies copy the stream.
struct TdtpCommand {
  TdtpCommand() = default;
  TdtpCommand(uint8_t kind, std::string propertyName, std::string value, int32_t shapeNumber);
  // Takes the stream over and rewinds it.
  TdtpCommand(uint8_t kind, std::unique_ptr<platform::TMemoryStream> stream,
              std::string propertyName, std::string value, int32_t shapeNumber);
  TdtpCommand(const TdtpCommand& other);
  TdtpCommand& operator=(const TdtpCommand& other);
  TdtpCommand(TdtpCommand&&) = default;
  TdtpCommand& operator=(TdtpCommand&&) = default;

  // What the document counts against its undo memory limit.
  int64_t MemorySize() const;

  uint8_t Kind = 0;
  int32_t ShapeNumber = 0;
  uint8_t GroupContinues = 0;
  std::string PropertyName;
  std::unique_ptr<platform::TMemoryStream> Stream;
  std::string Value;
  std::string Caption;
};

// Value texts of property commands.
double TextToFloat(const std::string& text);  // raises platform::EConvertError
bool TextToBool(const std::string& text);     // true only for "True"
bool TextToBoolean(const std::string& text);  // first character T or Y, either case
// "B", "I", "U", "S" for the styles present, in that order.
std::string FontStyleToText(TFontStyles style);
// A style is set when its letter occurs anywhere in the text.
TFontStyles TextToFontStyle(const std::string& text);

}  // namespace engine
