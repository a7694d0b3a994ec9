/*
 * Converts one control between TVclControl and the binary component form. Reading checks the
 * signature and the class, then takes pairs of name and value until an empty name. TReader::Value
 * decodes even values that no property here uses, because only decoding finds where the next pair
 * starts; Apply then picks out the known ones. TReader gets its input through Take and Peek, which
 * raise an error rather than read past the end. Writing goes through TWriter, whose buffer begins
 * with the signature.
 */
#include "engine/shapes/control_stream.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/cp1252.h"

namespace engine {

namespace {

constexpr std::string_view kSignature = "TPF0";
constexpr int kMaxDepth = 8;

enum TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};

[[noreturn]] void Fail(const std::string& what) {
  throw EControlStreamError("Invalid control stream: " + what);
}

// One property value as far as the shape needs it.
struct TValue {
  bool IsInt = false;
  bool IsText = false;
  bool IsBool = false;
  int64_t Int = 0;
  std::string Text;
  bool Bool = false;
  std::vector<std::string> Set;
};

class TReader {
 public:
  explicit TReader(std::string_view bytes) : FBytes(bytes) {}

  const char* Take(size_t count) {
    // FPos never exceeds the size, so the subtraction cannot wrap, whatever count is asked for.
    if (count > FBytes.size() - FPos) Fail("cut short");
    const char* at = FBytes.data() + FPos;
    FPos += count;
    return at;
  }
  uint8_t Byte() { return static_cast<uint8_t>(*Take(1)); }
  uint8_t Peek() const {
    if (FPos >= FBytes.size()) Fail("cut short");
    return static_cast<uint8_t>(FBytes[FPos]);
  }
  uint32_t U32() {
    uint32_t v;
    std::memcpy(&v, Take(4), 4);
    return v;
  }
  std::string Short() {
    const uint8_t n = Byte();
    return std::string(Take(n), n);
  }
  std::string Long() {
    const uint32_t n = U32();
    // Take checks the stored length against the remaining bytes before the string is allocated, so
    // a false length costs no memory.
    return std::string(Take(n), n);
  }
  TValue Value(int depth);

 private:
  std::string_view FBytes;
  size_t FPos = 0;
};

TValue TReader::Value(int depth) {
  // Property values start at depth 0 and each list or collection adds 1, so depth 8 is still read
  // and depth 9 refused; this bounds the recursion on the stack.
  if (depth > kMaxDepth) Fail("nested too deeply");
  TValue v;
  const uint8_t type = Byte();
  auto integer = [&](size_t size) {
    int64_t value = 0;
    std::memcpy(&value, Take(size), size);
    const int shift = 64 - 8 * static_cast<int>(size);
    v.IsInt = true;
    // Shifting up and back copies the sign bit down: the single byte 0xFE is shifted by 56 and
    // becomes -2. Eight bytes need no shift.
    v.Int = shift ? (value << shift) >> shift : value;
  };
  switch (type) {
    case vaInt8:
      integer(1);
      break;
    case vaInt16:
      integer(2);
      break;
    case vaInt32:
      integer(4);
      break;
    case vaInt64:
      integer(8);
      break;
    case vaString:
      v.IsText = true;
      v.Text = platform::Cp1252ToUtf8(Short());
      break;
    case vaLString:
      v.IsText = true;
      v.Text = platform::Cp1252ToUtf8(Long());
      break;
    case vaUTF8String:
      v.IsText = true;
      v.Text = Long();
      break;
    case vaWString: {
      const uint32_t n = U32();
      if (n > (1u << 24)) Fail("text too long");
      const char* at = Take(size_t{n} * 2);
      for (uint32_t i = 0; i < n; ++i) {
        uint16_t unit;
        std::memcpy(&unit, at + 2 * i, 2);
        // Surrogate halves are not combined: the subset keeps plain text.
        platform::AppendUtf8(v.Text, unit >= 0xD800 && unit < 0xE000 ? U'?' : unit);
      }
      v.IsText = true;
      break;
    }
    case vaIdent:
      v.Text = Short();
      break;
    case vaFalse:
    case vaTrue:
      v.IsBool = true;
      v.Bool = type == vaTrue;
      break;
    case vaNull:
    case vaNil:
      break;
    case vaExtended:
      Take(10);
      break;
    case vaSingle:
      Take(4);
      break;
    case vaCurrency:
    case vaDate:
    case vaDouble:
      Take(8);
      break;
    case vaBinary:
      Take(U32());
      break;
    case vaSet:
      for (std::string item = Short(); !item.empty(); item = Short()) v.Set.push_back(item);
      break;
    // Items end at a 0 byte, which is also the code of vaNull; Peek leaves the byte in place so
    // that Value can read an item's type itself.
    case vaList:
      while (Peek() != 0) Value(depth + 1);
      Take(1);
      break;
    case vaCollection:
      // Items until a 0: an optional order value, then a list of properties.
      while (Peek() != 0) {
        // The order value is recognised by its integer type, since the list code must come next in
        // either case.
        if (Peek() == vaInt8 || Peek() == vaInt16 || Peek() == vaInt32) Value(depth + 1);
        if (Byte() != vaList) Fail("collection item");
        for (std::string name = Short(); !name.empty(); name = Short()) Value(depth + 1);
      }
      Take(1);
      break;
    default:
      Fail("unknown value type");
  }
  return v;
}

// The kind of the value chooses the branch before the name is compared, so a known name with an
// unexpected kind, such as a text for Left, is ignored like an unknown one.
void Apply(TVclControl& c, const std::string& name, const TValue& v) {
  const auto color = [&]() { return static_cast<platform::TColor>(v.Int); };
  if (v.IsInt) {
    // Font.Size becomes a negative Font.Height at 96 dots per inch, with 36 added to round to the
    // nearest: size 8 gives -(768 + 36) / 72 = -11. When both are stored, the later of the two
    // wins.
    const int32_t i = static_cast<int32_t>(v.Int);
    if (name == "Left")
      c.Left = i;
    else if (name == "Top")
      c.Top = i;
    else if (name == "Width")
      c.Width = i;
    else if (name == "Height")
      c.Height = i;
    else if (name == "Font.Height")
      c.FontHeight = i;
    else if (name == "Font.Size")
      c.FontHeight = -(i * 96 + 36) / 72;
    else if (name == "Font.Color")
      c.FontColor = color();
    else if (name == "Color")
      c.Color = color();
  } else if (v.IsText) {
    if (name == "Caption" || name == "Text")
      c.Text = v.Text;
    else if (name == "Font.Name")
      c.FontName = v.Text;
  } else if (v.IsBool) {
    if (name == "Enabled")
      c.Enabled = v.Bool;
    else if (name == "Visible")
      c.Visible = v.Bool;
  } else if (name == "Font.Style") {
    for (const std::string& s : v.Set) {
      c.FontBold |= s == "fsBold";
      c.FontItalic |= s == "fsItalic";
      c.FontUnderline |= s == "fsUnderline";
      c.FontStrikeOut |= s == "fsStrikeOut";
    }
  }
}

class TWriter {
 public:
  // The length takes one byte, so s may hold at most 255 bytes. An empty s writes a lone 0, which
  // the reader takes as the end of a list, so property names and set items must not be empty.
  void Short(const std::string& s) {
    FBytes += static_cast<char>(s.size());
    FBytes += s;
  }
  void Int(const std::string& name, int32_t v) {
    Short(name);
    FBytes += static_cast<char>(vaInt32);
    FBytes.append(reinterpret_cast<const char*>(&v), 4);
  }
  // The four-byte length avoids the 255-byte limit of Short, and the UTF-8 type lets Value return
  // the bytes without a code page conversion.
  void Text(const std::string& name, const std::string& utf8) {
    Short(name);
    FBytes += static_cast<char>(vaUTF8String);
    const uint32_t n = static_cast<uint32_t>(utf8.size());
    FBytes.append(reinterpret_cast<const char*>(&n), 4);
    FBytes += utf8;
  }
  void Bool(const std::string& name, bool v) {
    Short(name);
    FBytes += static_cast<char>(v ? vaTrue : vaFalse);
  }
  void Set(const std::string& name, const std::vector<std::string>& items) {
    Short(name);
    FBytes += static_cast<char>(vaSet);
    for (const std::string& item : items) Short(item);
    FBytes += '\0';
  }
  std::string& Bytes() { return FBytes; }

 private:
  std::string FBytes{kSignature};
};

}  // namespace

TVclControl ReadControlStream(std::string_view bytes, const std::string& className) {
  TReader reader(bytes);
  if (std::string_view(reader.Take(4), 4) != kSignature) Fail("no signature");
  uint8_t first = reader.Byte();
  // A first byte from 0xF0 up holds flags, and the length of the class name follows; otherwise the
  // byte is that length already, 5 for TEdit.
  if ((first & 0xF0) == 0xF0) {
    // Filer flags; a child position follows when flag 2 is set.
    if (first & 2) reader.Value(0);
    first = reader.Byte();
  }
  TVclControl control;
  control.ClassName = std::string(reader.Take(first), first);
  if (control.ClassName != className || !IsHostedControlClass(className)) Fail("wrong class");
  control.Name = reader.Short();
  for (std::string name = reader.Short(); !name.empty(); name = reader.Short())
    Apply(control, name, reader.Value(0));
  return control;
}

// What is left out here, such as Enabled when true, takes TVclControl's own initial value on
// reading.
std::string WriteControlStream(const TVclControl& c) {
  TWriter w;
  w.Short(c.ClassName);
  w.Short(c.Name);
  w.Int("Left", c.Left);
  w.Int("Top", c.Top);
  w.Int("Width", c.Width);
  w.Int("Height", c.Height);
  if (c.Color) w.Int("Color", static_cast<int32_t>(*c.Color));
  w.Text(c.ClassName == "TEdit" ? "Text" : "Caption", c.Text);
  if (!c.Enabled) w.Bool("Enabled", false);
  if (!c.Visible) w.Bool("Visible", false);
  if (c.FontColor) w.Int("Font.Color", static_cast<int32_t>(*c.FontColor));
  if (c.FontHeight != 0) w.Int("Font.Height", c.FontHeight);
  if (!c.FontName.empty()) w.Text("Font.Name", c.FontName);
  std::vector<std::string> style;
  if (c.FontBold) style.push_back("fsBold");
  if (c.FontItalic) style.push_back("fsItalic");
  if (c.FontUnderline) style.push_back("fsUnderline");
  if (c.FontStrikeOut) style.push_back("fsStrikeOut");
  if (!style.empty()) w.Set("Font.Style", style);
  // End of the properties, end of the (empty) children.
  w.Bytes() += std::string(2, '\0');
  return std::move(w.Bytes());
}

}  // namespace engine
