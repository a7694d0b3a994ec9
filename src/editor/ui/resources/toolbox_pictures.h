#pragma once

#include "platform/bitmap32.h"

namespace editor {

// The pictures of the toolbox's drag buttons, one per kind of new box, drawn at 32 x 32 pixels
// on a transparent ground.
enum class TToolboxKind { MultiLineText, CurvedText, SpeechBubble, PictureBox };

platform::TBitmap32 ToolboxPicture(TToolboxKind kind);

}  // namespace editor
