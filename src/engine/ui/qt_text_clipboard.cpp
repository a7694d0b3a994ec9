/*
 * Exchanges plain text with the desktop clipboard, converting between Qt strings and UTF-8;
 * GetText is empty when the clipboard holds no text.
 */
#include "engine/ui/qt_text_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace engine {

std::string TQtTextClipboard::GetText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

void TQtTextClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace engine
