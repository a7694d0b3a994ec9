/*
 * Wraps a Qt WebEngine view that loads addresses given as text.
 */
#include "shell/ui/web_engine_panel.h"

#include <QGuiApplication>
#include <QUrl>
#include <QWebEngineView>

#include <unistd.h>

namespace shell {

TWebEnginePanel::TWebEnginePanel(QWidget* parent) : FView(new QWebEngineView(parent)) {
  FView->setObjectName(QStringLiteral("PWB"));
}

// False for root, under which Chromium's sandbox does not start, and on Qt's offscreen platform.
bool TWebEnginePanel::Available() {
  return geteuid() != 0 && QGuiApplication::platformName() != QLatin1String("offscreen");
}

QWidget* TWebEnginePanel::Widget() { return FView; }

void TWebEnginePanel::Navigate(const QString& url) { FView->load(QUrl(url)); }

}  // namespace shell
