#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>

#include "editor/properties/text_fill.h"

class QComboBox;
class QRadioButton;
class QSlider;

namespace engine {
class TdtpShape;
}

namespace editor {

class TColorPickerButton;

// The frame that fills a text's background: no fill, two colours with their opacities, a preset
// gradient or a texture. Each change goes to the shape at once; its controls only mirror the
// fill model, written while loading so that no handler runs.
class TFrmDegradats : public QWidget {
  Q_OBJECT

 public:
  // Lists the "*.jpg" textures of the folder.
  explicit TFrmDegradats(const std::filesystem::path& texturesFolder, QWidget* owner = nullptr);

  void SetShape(engine::TdtpShape* shape);
  const TTextFill& Fill() const { return FFill; }

 private:
  void BuildControls(const std::filesystem::path& texturesFolder);
  // Runs a change unless loading, then shows the model again.
  void Change(const std::function<void()>& change);
  void ShowFill();

  TTextFill FFill;
  bool FLoading = true;
  QRadioButton *FNone, *FTwoColors, *FPreset, *FTexture;
  TColorPickerButton *FColor1, *FColor2;
  QSlider *FAlpha1, *FAlpha2;
  QComboBox *FPresets, *FDirections, *FFillMethods, *FTextures;
};

}  // namespace editor
