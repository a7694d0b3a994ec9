/*
 * Asks the dispatch's chooser and translates its answer into the wizard's result codes.
 */
#include "shell/ui/order/channel_chooser_adapter.h"

#include "order/ui/send/frm_burn_ftp.h"

namespace shell {

// The channel number goes back through the reference untranslated, so both sides must use equal
// values; a mismatch stops the build.
static_assert(order::TFrm_Burn_Ftp::kBurn == kChannelBurn);
static_assert(order::TFrm_Burn_Ftp::kInternet == kChannelInternet);

TChannelChooserAdapter::TChannelChooserAdapter(order::TFrm_Burn_Ftp& (*chooser)())
    : FChooser(chooser) {}

int TChannelChooserAdapter::ChooseSendMode(bool sendFormReady, bool burnOffered,
                                           bool internetOffered, int& channel) {
  // Only kCancelled is mapped; every other answer becomes kChosen.
  return FChooser().ChooseSendMode(sendFormReady, burnOffered, internetOffered, channel) ==
                 order::TFrm_Burn_Ftp::kCancelled
             ? kCancelled
             : order::TFrm_Burn_Ftp::kChosen;
}

}  // namespace shell
