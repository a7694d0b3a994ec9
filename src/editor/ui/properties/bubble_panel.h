#pragma once

#include <QWidget>
#include <filesystem>

#include "editor/properties/bubble_commands.h"

class QPlainTextEdit;
class QVBoxLayout;

namespace album {
class TBubbleShape;
}

namespace editor {

class TColorLed;
class TFrmDegradats;
class TTextFontRow;

// The bubble panel "PeditBubble" of "Ajustes": the speech bubble's text, font, background fill
// and its three colours.
class TBubblePanel : public QWidget {
  Q_OBJECT

 public:
  TBubblePanel(TPropertyFrameModel& frame, const std::filesystem::path& texturesFolder,
               QWidget* owner);

  void Load(album::TBubbleShape& bubble);
  void FillFonts(const QStringList& families);
  void FocusText();

 private:
  QWidget* ContentPage();
  QWidget* FontPage();
  // A colour button with its LED; the chosen colour goes to the bubble through apply.
  void AddColor(QVBoxLayout& rows, const char* name, const char* text, const char* ledName,
                TColorLed*& led, void (TBubbleCommands::*apply)(platform::TColor));

  TBubbleCommands FCommands;
  QPlainTextEdit* FText = nullptr;
  TTextFontRow* FFont = nullptr;
  TFrmDegradats* FGradient = nullptr;
  TColorLed *FBack = nullptr, *FOutline = nullptr, *FFontColor = nullptr;
};

}  // namespace editor
