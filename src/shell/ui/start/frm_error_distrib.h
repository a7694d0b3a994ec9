#pragma once

#include <string>

#include "shell/ui/widgets/shell_notice.h"

namespace shell {

// The notice that the installation's distributor is no longer active, with the link "aquí" to
// the page of the active ones.
class TFrmErrorDistrib : public TShellNotice {
  Q_OBJECT

 public:
  explicit TFrmErrorDistrib(const std::string& applicationName);
  // Keeps the address and shows the notice modally.
  void Execute(const std::string& address);
  // What the link opens: the address + "&idm=" + the language code.
  std::string LinkAddress() const;

  static TFrmErrorDistrib& GetInstance(const std::string& applicationName);

  QLabel* LLink;

 private:
  std::string FAddress;
};

}  // namespace shell
