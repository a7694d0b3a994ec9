#pragma once

class QComboBox;

namespace editor {

// The gradient's choices as the fill frames list them: the presets, the directions and the
// fill methods, in the engine's order, so a list's index is the engine's value.
void FillGradientLists(QComboBox& presets, QComboBox& directions, QComboBox& fillMethods);

}  // namespace editor
