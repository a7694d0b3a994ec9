#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/shapes/shape_input.h"

namespace engine {

// The small editor behind in-place text editing: a text with its caret and selection, changed by
// keys and typed characters. Positions count UTF-16 units; the caret stands after CaretPos of
// them, the selection covers SelLength units after SelStart.
class TdtpLineEdit {
 public:
  using TNavigateEvent =
      std::function<int32_t(TdtpLineEdit& editor, int32_t position, uint16_t key)>;
  using TChangeEvent = std::function<void(TdtpLineEdit& editor)>;

  TdtpLineEdit() = default;
  virtual ~TdtpLineEdit() = default;

  // Backspace, Delete, Enter and the caret keys (with Shift: the selection follows); other keys
  // change nothing and fire nothing.
  virtual void KeyDown(uint16_t key, TShiftState shift);
  // 3 copies, 22 pastes, 24 cuts; other control characters are ignored, every other character is
  // inserted.
  virtual void KeyPress(char32_t character);
  virtual void KeyUp(uint16_t /*key*/, TShiftState /*shift*/) {}

  // A different text puts the caret at its end and drops the selection; fires OnChange always.
  void SetText(const std::u16string& text);
  void SelectAll();
  std::u16string GetSelText() const;
  // The selection, taken out of the text.
  std::u16string CutSelText();
  // Replaces the selection (or inserts at the caret) and puts the caret behind the text.
  void InsertText(const std::u16string& text);
  // Where a caret key moves the caret from position: OnNavigate's answer when assigned.
  int32_t Navigate(int32_t position, uint16_t key);

  const std::u16string& Text() const { return FText; }
  int32_t CaretPos() const { return FCaretPos; }
  int32_t SelStart() const { return FSelStart; }
  int32_t SelLength() const { return FSelLength; }

  TNavigateEvent OnNavigate;
  TChangeEvent OnChange;

 private:
  int32_t Length() const { return static_cast<int32_t>(FText.size()); }
  void DeleteBack();
  void DeleteForward();
  void MoveCaret(uint16_t key, TShiftState shift);
  // Keeps caret and selection inside the text, then OnChange.
  void Settle();
  void DoChange();

  int32_t FCaretPos = 0;
  int32_t FSelLength = 0;
  int32_t FSelStart = 0;
  std::u16string FText;
};

}  // namespace engine
