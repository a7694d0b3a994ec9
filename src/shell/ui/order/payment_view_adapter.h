#pragma once

#include <functional>
#include <memory>

#include "order/ui/send/payment_view.h"
#include "sources/ui/embedded_browser.h"

namespace shell {

// The send window's payment page on the sources' embedded browser; the browser's navigation
// errors reach the send window.
class TPaymentViewAdapter : public order::IPaymentView {
 public:
  explicit TPaymentViewAdapter(std::unique_ptr<sources::IEmbeddedBrowser> browser);

  // The send window's factory over the browsers the given factory makes.
  static std::function<std::unique_ptr<order::IPaymentView>()> Factory(
      sources::TEmbeddedBrowserFactory browsers);
  // The same over Qt WebEngine; none where the engine cannot run, so the send window ends
  // without its payment page.
  static std::function<std::unique_ptr<order::IPaymentView>()> WebEngineFactory();

  QWidget* Widget() override;
  void Navigate(const std::string& url) override;

 private:
  std::unique_ptr<sources::IEmbeddedBrowser> FBrowser;
};

}  // namespace shell
