#pragma once

#include <QString>

class QWidget;

namespace shell {

// The distributor's page inside the start page. Behind an interface: the offscreen tests have
// no GPU for a browser engine and put a stand-in here.
class IWebPanel {
 public:
  virtual ~IWebPanel() = default;
  // The control, owned by its parent widget.
  virtual QWidget* Widget() = 0;
  virtual void Navigate(const QString& url) = 0;
};

}  // namespace shell
