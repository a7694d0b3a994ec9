#pragma once

namespace shell {

// The order channels.
enum TSendChannel : int { kChannelBurn = 0, kChannelInternet = 1, kChannelBatch = 2 };

// The channel chooser: burn or Internet.
class IChannelChooser {
 public:
  virtual ~IChannelChooser() = default;
  static constexpr int kCancelled = 2;
  // Returns kCancelled when the user cancels; otherwise channel holds the choice.
  virtual int ChooseSendMode(bool sendFormReady, bool burnOffered, bool internetOffered,
                             int& channel) = 0;
};

}  // namespace shell
