#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace foundation {
class TJvXPButton;
}

namespace editor {

// A button of the retouch window, named, at its place when given, with the picture of the
// installation's "../recursos/ico/" folder; a missing picture leaves it with its text alone.
foundation::TJvXPButton* RetouchButton(QWidget* owner, const char* name, const QString& text,
                                       const char* picture, QRect place = {});

}  // namespace editor
