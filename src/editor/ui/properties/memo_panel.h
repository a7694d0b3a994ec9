#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

#include "editor/properties/memo_commands.h"
#include "editor/properties/memo_spell_walk.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace album {
class TMemoShape;
}

namespace editor {

class TColorLed;
class TFrmDegradats;
class TTextFontRow;

// The memo panel "PEditMemo" of "Ajustes": the text with its spelling, the font with
// "Predeterminar", the background fill, the alignment and the text colour. Its decisions are
// TMemoCommands'; loading writes with the signals blocked.
class TMemoPanel : public QWidget, private ISpellTextBox {
  Q_OBJECT

 public:
  TMemoPanel(TPropertyFrameModel& frame, const std::filesystem::path& texturesFolder,
             QWidget* owner);

  void Load(album::TMemoShape& memo);
  void FillFonts(const QStringList& families);
  // Gives the gradient frame nothing to edit.
  void ForgetGradient();
  // After a drop: the text box focused with its whole text selected.
  void FocusText();
  // "Copiar" and "Pegar" shown as the selection and the copy buffer allow.
  QMenu& PreparePopup();
  // The spelling walk over the text box in the language chosen; a checker that cannot start
  // is told in a message box.
  void SpellCheckMemo(ISpellChecker& checker);

  // The text-size advice, after a size change in an album with a cover.
  std::function<void()> OnSizeAdvice;

 private:
  QWidget* ContentPage();
  QWidget* FontPage();
  QWidget* AlignmentPage();
  void ShowAlignment(int current);
  void ShowVertAlign(int current);
  TMemoStyleControls StyleControls() const;
  void ChooseColor();

  // ISpellTextBox
  std::u16string Text() const override;
  void Select(size_t start, size_t length) override;
  void ReplaceSelection(const std::u16string& text) override;

  TMemoCommands FCommands;
  QPlainTextEdit* FText = nullptr;
  QComboBox* FLanguage = nullptr;
  QMenu* FPopup = nullptr;
  TTextFontRow* FFont = nullptr;
  TFrmDegradats* FGradient = nullptr;
  QCheckBox* FWordWrap = nullptr;
  std::array<QPushButton*, 3> FAlign{};      // left, centre, right
  std::array<QPushButton*, 3> FVertAlign{};  // top, centre, bottom
  TColorLed* FColor = nullptr;
};

}  // namespace editor
