/*
 * Fills three combo boxes with the names the engine gives for its gradient presets, directions and
 * fill methods.
 */
#include "editor/ui/properties/gradient_lists.h"

#include <QComboBox>
#include <string>

#include "engine/effects/dtp_gradient_effect.h"
#include "engine/effects/gradient_presets.h"

namespace editor {

// Items are appended, not replaced, so the boxes must come in empty; a second call would push
// indexes past the engine's values.
void FillGradientLists(QComboBox& presets, QComboBox& directions, QComboBox& fillMethods) {
  for (int i = 0; i < engine::kGradientPresetCount; ++i)
    presets.addItem(QString::fromStdString(std::string(engine::GradientPresetName(i))));
  for (int i = 0; i < engine::TdtpGradientEffect::kDirectionCount; ++i)
    directions.addItem(QString::fromStdString(engine::TdtpGradientEffect::DirectionName(i)));
  for (int i = 0; i < engine::TdtpGradientEffect::kFillMethodCount; ++i)
    fillMethods.addItem(QString::fromStdString(engine::TdtpGradientEffect::FillMethodName(i)));
}

}  // namespace editor
