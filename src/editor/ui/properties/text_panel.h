#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>

#include "editor/properties/text_line_commands.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace album {
class TTextShape;
}

namespace editor {

class TColorLed;
class TFrmDegradats;
class TTextFontRow;

// The text panel "PEditText" of "Ajustes" for a decorative text line: its text, font,
// background fill, mode ("Lineal", "Curvado", "Ondeado", "Proyección") with the curve or the
// waves, and its colour.
class TTextPanel : public QWidget {
  Q_OBJECT

 public:
  TTextPanel(TPropertyFrameModel& frame, const std::filesystem::path& texturesFolder,
             QWidget* owner);

  void Load(album::TTextShape& text);
  void FillFonts(const QStringList& families);
  void FocusText();

  // The text-size advice, after a size change in an album with a cover.
  std::function<void()> OnSizeAdvice;

 private:
  QWidget* ContentPage();
  QWidget* FontPage();
  QWidget* ModePage();
  void ShowMode(const TTextModeView& view);
  void ChangeMode(int mode);
  void ChooseColor();

  TTextLineCommands FCommands;
  QLineEdit* FText = nullptr;
  TTextFontRow* FFont = nullptr;
  TFrmDegradats* FGradient = nullptr;
  QComboBox* FMode = nullptr;
  QWidget *FCurved = nullptr, *FWavy = nullptr;
  QDoubleSpinBox *FCurve = nullptr, *FWaveX = nullptr, *FWaveY = nullptr;
  TColorLed* FColor = nullptr;
};

}  // namespace editor
