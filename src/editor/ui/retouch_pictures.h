#pragma once

class QAbstractButton;

namespace editor {

// Gives the button the picture of the installation's "../recursos/ico/" folder; a missing
// picture leaves the button with its text alone.
void SetRetouchPicture(QAbstractButton& button, const char* picture);

}  // namespace editor
