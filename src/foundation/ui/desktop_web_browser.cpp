#include "foundation/ui/desktop_web_browser.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace foundation {

// The address was checked by TUtil::IsWebAddress; strict parsing refuses what slipped through.
bool TDesktopWebBrowser::OpenUrl(const std::string& url) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  if (!address.isValid()) return false;
  return QDesktopServices::openUrl(address);
}

}  // namespace foundation
