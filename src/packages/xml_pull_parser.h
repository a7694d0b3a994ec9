#pragma once

#include <cstddef>
#include <string>

namespace packages {

enum class TXmlPartType {
  ptNone,
  ptXmlProlog,  // <?xml ...?>
  ptPI,         // any other <?...?>
  ptComment,
  ptDtd,  // <!DOCTYPE ...>
  ptStartTag,
  ptEmptyTag,  // <name ... />
  ptEndTag,
  ptContent,
  ptCData,
};

// A tolerant pull tokenizer over XML text: Scan moves to the next part of the document and
// gives false at the end of the text or where the text stops making sense (a tag cut off, a
// name missing), so a reader keeps whatever it took before that point. Nothing is checked
// beyond the part itself (nesting is the caller's business). With normalize, content is
// trimmed and content of whitespace alone is skipped. Entity and character references in
// content are decoded; text is UTF-8. Start tags nested deeper than kMaxDepth also end the
// scan, so that readers that recurse per element stay within their stack.
class TXmlPullParser {
 public:
  static constexpr int kMaxDepth = 256;

  explicit TXmlPullParser(std::string text, bool normalize = true);

  bool Scan();
  TXmlPartType CurPartType() const { return FPartType; }
  // The tag name of start, empty and end tags and the target of processing instructions.
  const std::string& CurName() const { return FName; }
  // The text of content and CDATA parts; empty for the others.
  const std::string& CurContent() const { return FContent; }

 private:
  bool ScanMarkup();
  bool ScanDelimited(const char* close, TXmlPartType type, size_t skip);
  bool ScanDtd();
  bool ScanTag();
  bool ScanEndTag();
  bool ScanContent();
  std::string ReadName();
  bool Fail();

  std::string FText;
  bool FNormalize;
  size_t FPos = 0;
  int FDepth = 0;
  TXmlPartType FPartType = TXmlPartType::ptNone;
  std::string FName;
  std::string FContent;
};

}  // namespace packages
