#pragma once

#include "shell/wizard/channel_chooser.h"

namespace order {
class TFrm_Burn_Ftp;
}

namespace shell {

// The order dispatch's chooser "Escoja como enviar el pedido" as the wizard controller asks it.
// The chooser is reached through its accessor at the first question, which makes it then.
class TChannelChooserAdapter : public IChannelChooser {
 public:
  explicit TChannelChooserAdapter(order::TFrm_Burn_Ftp& (*chooser)());

  int ChooseSendMode(bool sendFormReady, bool burnOffered, bool internetOffered,
                     int& channel) override;

 private:
  order::TFrm_Burn_Ftp& (*FChooser)();
};

}  // namespace shell
