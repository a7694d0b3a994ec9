#include "foundation/ui/desktop_web_browser.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <cstdio>

namespace foundation {
namespace {

// While an address is handed to the desktop, what Qt logs shows it without its query: the
// customer area's and the payment page's addresses carry the login's password there.
QtMessageHandler gPrevious = nullptr;
QString gAddress;
QString gShownAddress;

void MaskAddress(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  QString text = message;
  text.replace(gAddress, gShownAddress);
  if (gPrevious != nullptr)
    gPrevious(type, context, text);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

class TAddressMask {
 public:
  explicit TAddressMask(const QUrl& address) {
    gAddress = address.toString();
    gShownAddress = address.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    gPrevious = qInstallMessageHandler(MaskAddress);
  }
  ~TAddressMask() {
    qInstallMessageHandler(gPrevious);
    gPrevious = nullptr;
  }
  TAddressMask(const TAddressMask&) = delete;
  TAddressMask& operator=(const TAddressMask&) = delete;
};

}  // namespace

// The address was checked by TUtil::IsWebAddress; strict parsing refuses what slipped through.
bool TDesktopWebBrowser::OpenUrl(const std::string& url) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  if (!address.isValid()) return false;
  const TAddressMask mask(address);
  return QDesktopServices::openUrl(address);
}

}  // namespace foundation
