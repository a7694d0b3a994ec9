#pragma once

#include <functional>
#include <string>
#include <vector>

#include "order/burn/order_writer.h"
#include "platform/queued_dispatcher.h"

namespace order {

// The user-interface side of a writer thread in tests: answers questions from a list (no once
// it runs out), records what the thread said, and pumps the synchronised calls until the
// thread has ended.
class TWriterHost : public IOrderWriterHost {
 public:
  bool Confirm(const std::string& question) override;
  void Tell(const std::string& message) override { Messages.push_back(message); }
  void ShowProgress(int percent, const std::string& status) override;

  // Starts the writer and runs the calls it makes until its OnTerminate; false on a time-out.
  bool Run(TOrderWriter& writer);

  std::vector<bool> Answers;
  std::vector<std::string> Questions, Messages, Statuses;
  std::vector<int> Percents;
  std::function<void(const std::string& status)> OnStatus;

 private:
  platform::TQueuedDispatcher FDispatcher;
};

}  // namespace order
