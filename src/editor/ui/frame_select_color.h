#pragma once

#include <QWidget>
#include <functional>

#include "editor/properties/swatch_fill.h"

class QComboBox;

namespace sources {
class TDragColorPanel;
}
class QLabel;
class QRadioButton;

namespace editor {

class TColorLed;

// The backgrounds tab's colour frame: a plain colour, two colours or a preset gradient, shown
// on a 50 x 50 swatch. It changes no document; the editor reads Fill() at a drop.
class TFrameSelectColor : public QWidget {
  Q_OBJECT

 public:
  // Asks for a colour starting from the given one; false when cancelled.
  using TAskColour = std::function<bool(platform::TColor& color)>;

  // The dialog defaults to the frame's colour dialog "Seleccionar color".
  explicit TFrameSelectColor(QWidget* owner = nullptr, TAskColour ask = {});

  const TSwatchFill& Fill() const { return FFill; }
  // The swatch drags the fill onto a page's background.
  sources::TDragColorPanel& Swatch() { return *FSwatch; }

 private:
  void BuildControls();
  // Applies a change unless building, then shows the state again.
  void Change(const std::function<void()>& change);
  void AskFor(platform::TColor current, const std::function<void(platform::TColor)>& store);
  void ShowFill();

  TAskColour FAsk;
  TSwatchFill FFill;
  bool FBuilding = true;
  QRadioButton *FPlain, *FTwoColors, *FPreset;
  TColorLed *FPlainLamp, *FStartLamp, *FEndLamp;
  QComboBox *FPresets, *FDirections, *FFillMethods;
  sources::TDragColorPanel* FSwatch;
};

}  // namespace editor
