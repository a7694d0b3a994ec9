#pragma once

#include <functional>
#include <string>

class QWidget;

namespace order {

// The send window's embedded browser for the customer area; the payment address carries the
// customer's login, so it goes to this view alone.
class IPaymentView {
 public:
  virtual ~IPaymentView() = default;
  virtual QWidget* Widget() = 0;
  // Starts loading the page.
  virtual void Navigate(const std::string& url) = 0;

  // The page could not be loaded; the order stands all the same.
  std::function<void()> OnNavigationError;
};

}  // namespace order
