/*
 * Edits a UTF-16 text with a caret and one selection. KeyDown and KeyPress change the text through
 * the insert, delete and move helpers, then call Settle, which clamps the positions and fires
 * OnChange. The helpers themselves neither clamp nor notify, so code that calls InsertText or
 * CutSelText directly gets no OnChange.
 */
#include "engine/text/dtp_line_edit.h"

#include <algorithm>

#include "engine/fonts/utf16_text.h"
#include "engine/text/text_clipboard.h"
#include "platform/cp1252.h"

namespace engine {
namespace {

constexpr char32_t kCopy = 3;
constexpr char32_t kPaste = 22;
constexpr char32_t kCut = 24;

// Yields two units for a character above 0xFFFF, so typing one moves the caret by two.
std::u16string Utf16Of(char32_t character) {
  std::string utf8;
  platform::AppendUtf8(utf8, character);
  return ToUtf16(utf8);
}

}  // namespace

void TdtpLineEdit::SetText(const std::u16string& text) {
  if (text != FText) {
    FText = text;
    FCaretPos = Length();
    FSelStart = 0;
    FSelLength = 0;
  }
  DoChange();
}

void TdtpLineEdit::SelectAll() {
  // The caret goes to the selection's end, so a following Shift move adjusts that end while the
  // start stays.
  FCaretPos = Length();
  FSelStart = 0;
  FSelLength = Length();
  DoChange();
}

std::u16string TdtpLineEdit::GetSelText() const {
  if (FSelLength <= 0) return {};
  return FText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength));
}

// Leaves the caret where it was, possibly beyond the shortened text, so callers set it afterwards.
std::u16string TdtpLineEdit::CutSelText() {
  std::u16string cut = GetSelText();
  FText.erase(static_cast<size_t>(FSelStart), cut.size());
  FSelLength = 0;
  return cut;
}

void TdtpLineEdit::InsertText(const std::u16string& text) {
  if (FSelLength > 0) {
    FText.replace(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength), text);
    FCaretPos = FSelStart + static_cast<int32_t>(text.size());
    FSelLength = 0;
  } else {
    FText.insert(static_cast<size_t>(FCaretPos), text);
    FCaretPos += static_cast<int32_t>(text.size());
  }
}

// The built-in answer can lie one outside the text, -1 or Length() + 1; KeyDown relies on Settle
// to bring the caret back.
int32_t TdtpLineEdit::Navigate(int32_t position, uint16_t key) {
  if (OnNavigate) return OnNavigate(*this, position, key);
  switch (key) {
    case vkEnd:
      return Length();
    case vkHome:
      return 0;
    case vkLeft:
    case vkUp:
      return position - 1;
    case vkRight:
    case vkDown:
      return position + 1;
    default:
      return position;
  }
}

void TdtpLineEdit::KeyDown(uint16_t key, TShiftState shift) {
  switch (key) {
    case vkBack:
      DeleteBack();
      break;
    case vkDelete:
      DeleteForward();
      break;
    case vkReturn:
      InsertText(u"\r\n");
      break;
    case vkEnd:
    case vkHome:
    case vkLeft:
    case vkUp:
    case vkRight:
    case vkDown:
      MoveCaret(key, shift);
      break;
    default:
      // Skips Settle, so an unhandled key fires no OnChange.
      return;
  }
  Settle();
}

void TdtpLineEdit::DeleteBack() {
  if (FSelLength >= 1) {
    CutSelText();
    FCaretPos = FSelStart;
  } else if (FCaretPos > 0 && FCaretPos <= Length()) {
    FText.erase(static_cast<size_t>(FCaretPos - 1), 1);
    --FCaretPos;
  }
}

void TdtpLineEdit::DeleteForward() {
  if (FSelLength >= 1) {
    CutSelText();
    FCaretPos = FSelStart;
  } else if (FCaretPos >= 0 && FCaretPos < Length()) {
    FText.erase(static_cast<size_t>(FCaretPos), 1);
  }
}

void TdtpLineEdit::MoveCaret(uint16_t key, TShiftState shift) {
  const int32_t p = Navigate(FCaretPos, key);
  if (shift & ssShift) {
    // A new selection is anchored at the caret, since FSelStart may be left over from an earlier
    // one.
    if (FSelLength == 0) FSelStart = FCaretPos;
    const int32_t d = p - FCaretPos;
    // The end at which the caret stands moves and the other stays. From caret 3 with nothing
    // selected, Shift+Right gives start 4 and length -1, which the last step turns into start 3
    // and length 1.
    if (FCaretPos == FSelStart) {
      FSelStart += d;
      FSelLength -= d;
    } else if (FCaretPos == FSelStart + FSelLength) {
      FSelLength += d;
    }
    FCaretPos += d;
  } else {
    FSelLength = 0;
    FCaretPos = p;
  }
  // A negative length means the moving end crossed the fixed one. With 3 to 5 selected and the
  // caret at 5, Shift+Home gives length -3, which becomes start 0 and length 3.
  if (FSelLength < 0) {
    FSelStart += FSelLength;
    FSelLength = -FSelLength;
  }
}

void TdtpLineEdit::KeyPress(char32_t character) {
  if (character == kCopy) {
    TextClipboard().SetText(FromUtf16(GetSelText()));
  } else if (character == kPaste) {
    InsertText(ToUtf16(TextClipboard().GetText()));
  } else if (character == kCut) {
    const int32_t start = FSelStart;
    TextClipboard().SetText(FromUtf16(CutSelText()));
    FCaretPos = start;
  } else if (character >= 32 && character <= 0x10FFFF &&
             (character < 0xD800 || character > 0xDFFF)) {
    // Above 255 too: the glyph engine draws what a paste can bring in, so typing may as well.
    InsertText(Utf16Of(character));
  }
  // Reached for copying and ignored characters too, so OnChange does not prove that the text
  // changed.
  Settle();
}

void TdtpLineEdit::Settle() {
  FCaretPos = std::clamp(FCaretPos, 0, Length());
  FSelStart = std::clamp(FSelStart, 0, Length());
  // Needs the clamped start, or the upper bound could be negative. With 5 units of text, start 4
  // and length 3, the length becomes 1.
  FSelLength = std::clamp(FSelLength, 0, Length() - FSelStart);
  DoChange();
}

void TdtpLineEdit::DoChange() {
  if (OnChange) OnChange(*this);
}

}  // namespace engine
