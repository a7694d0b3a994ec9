#pragma once

class QWidget;

namespace editor {

// A left-button release delivered to a spin edit, so that its arrow held down stops repeating
// behind a window that has just opened over it.
void SendLeftRelease(QWidget& spin);

// The release, when the page-fold alert is on screen.
void ReleaseBehindFoldAlert(QWidget& spin);

}  // namespace editor
