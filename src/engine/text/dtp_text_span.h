#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace engine {

class TdtpTextBaseShape;

// One laid-out run of a text shape's text: a line, or a piece of a wrapped line. Positions count
// UTF-16 units of the text, the first being 1; the box is in the shape's millimetres.
class TdtpTextSpan {
 public:
  explicit TdtpTextSpan(TdtpTextBaseShape* shape) : FShape(shape) {}
  virtual ~TdtpTextSpan() = default;

  // "CharPos", "CharCount", "Width", "Height" (default 0 each).
  virtual void SaveToXml(pugi::xml_node node) const;
  virtual void LoadFromXml(pugi::xml_node node);

  // Its characters as UTF-8; empty without a shape.
  std::string GetText() const;
  // The same as the shape's UTF-16 units, without conversion.
  std::u16string_view Units() const;
  TdtpTextBaseShape* Shape() const { return FShape; }

  int32_t CharCount = 0;
  int32_t CharPos = 0;
  float Top = 0;
  float Left = 0;
  float Height = 0;
  float Width = 0;

 private:
  TdtpTextBaseShape* FShape;
};

}  // namespace engine
