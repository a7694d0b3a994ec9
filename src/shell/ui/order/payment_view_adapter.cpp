/*
 * Wraps an embedded browser as the send window's payment view: addresses go down to the browser,
 * navigation errors come back up. The factories hand out a maker, so a browser exists only once a
 * view is asked for.
 */
#include "shell/ui/order/payment_view_adapter.h"

#include <QString>

#include "sources/ui/web_engine_browser.h"

namespace shell {

TPaymentViewAdapter::TPaymentViewAdapter(std::unique_ptr<sources::IEmbeddedBrowser> browser)
    : FBrowser(std::move(browser)) {
  // OnNavigationError is looked up when the error happens, so it may be assigned after
  // construction or left empty.
  FBrowser->OnNavigationError = [this] {
    if (OnNavigationError) OnNavigationError();
  };
}

std::function<std::unique_ptr<order::IPaymentView>()> TPaymentViewAdapter::Factory(
    sources::TEmbeddedBrowserFactory browsers) {
  return [browsers = std::move(browsers)]() -> std::unique_ptr<order::IPaymentView> {
    return std::make_unique<TPaymentViewAdapter>(browsers(nullptr));
  };
}

std::function<std::unique_ptr<order::IPaymentView>()> TPaymentViewAdapter::WebEngineFactory() {
  if (!sources::TWebEngineBrowser::Runs()) return {};
  return Factory(sources::WebEngineBrowserFactory());
}

QWidget* TPaymentViewAdapter::Widget() { return FBrowser->Widget(); }

void TPaymentViewAdapter::Navigate(const std::string& url) {
  FBrowser->Navigate(QString::fromStdString(url));
}

}  // namespace shell
