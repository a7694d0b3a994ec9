/*
 * Pairs a decode with the target's ticket, reusing a live ticket across repeated requests.
 */
#include "sources/thumbs/thumbnail_decode_target.h"

namespace sources {

TThumbnailRequest TThumbnailDecodeTarget::DecodeRequest() {
  if (!FTicket) FTicket = std::make_shared<TThumbnailTicket>(TThumbnailTicket{this});
  return {Decoder(), FTicket};
}

}  // namespace sources
