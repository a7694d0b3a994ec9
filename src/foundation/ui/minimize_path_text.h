#pragma once

#include <QFontMetrics>
#include <QString>

namespace foundation {

// TMRU::MinimizePathText measured in a font: the path shortened with an ellipsis in its middle
// to fit width pixels.
QString MinimizePathText(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace foundation
