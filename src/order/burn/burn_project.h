#pragma once

#include <filesystem>
#include <string>

#include "order/burn/burn_customer.h"

namespace order {

// The decisions of the burn window's data page: which button is enabled, what a click writes
// and what the customer is told when the disc burn or the drive copy ends. The window only
// shows them.
class TBurnProject {
 public:
  // The window's modal result for the wizard controller, which shows its start page for 1: 2
  // (as closing the window gives) leaves the editor open with the ordered album.
  static constexpr int kKeepEditor = 2;

  enum class TChannel { Disc, Drive };

  // Takes both paths and the customer file's last data.
  void Begin(std::filesystem::path projectFile, std::filesystem::path customerFile);
  TBurnCustomer& Customer() { return FCustomer; }
  const std::filesystem::path& ProjectFile() const { return FProjectFile; }
  const std::filesystem::path& CustomerFile() const { return FCustomerFile; }

  // A click on a channel's button: the message to show when the data are incomplete (nothing is
  // written then), else empty after the customer file was written.
  std::string Start(TChannel channel);
  // The customer's cancel: the channel's button stays disabled until the thread has ended.
  void Cancel(TChannel channel);
  // The thread ended: the message to show; on success the window closes.
  std::string Done(TChannel channel, bool result, const std::string& text);

  bool Enabled(TChannel channel) const;
  bool CloseRequested() const { return FClose; }
  // The result the window ends with, after a successful burn or copy too.
  int ModalResult() const { return kKeepEditor; }

 private:
  std::filesystem::path FProjectFile, FCustomerFile;
  TBurnCustomer FCustomer;
  bool FDiscEnabled = true, FDriveEnabled = true;
  bool FClose = false;
};

}  // namespace order
