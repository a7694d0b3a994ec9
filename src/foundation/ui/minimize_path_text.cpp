/*
 * Shortens a path by handing TMRU::MinimizePathText a callback that measures UTF-8 text in the
 * given font, converting to and from QString around it.
 */
#include "foundation/ui/minimize_path_text.h"

#include <string>

#include "foundation/settings/mru.h"

namespace foundation {

QString MinimizePathText(const QString& path, const QFontMetrics& metrics, int width) {
  const auto textWidth = [&](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
  };
  return QString::fromStdString(TMRU::MinimizePathText(path.toStdString(), textWidth, width));
}

}  // namespace foundation
