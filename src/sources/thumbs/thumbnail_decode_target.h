#pragma once

#include <functional>
#include <memory>

#include "sources/thumbs/thumbnail_decoder.h"

namespace sources {

class TThumbnailDecodeTarget;

// A decode of a target's picture that may run elsewhere: the decode itself, which holds copies
// of what it reads, and a ticket that lives as long as the target waits for that picture. The
// picture is handed to the target on the main thread only while the ticket lives; the ticket
// itself is touched by the main thread alone.
struct TThumbnailTicket {
  TThumbnailDecodeTarget* Target = nullptr;
  bool Queued = false;  // a decode is asked for or running
};

struct TThumbnailRequest {
  std::function<TThumbnailDecode()> Decode;
  std::weak_ptr<TThumbnailTicket> Ticket;
};

// Something on screen whose picture TThumbnailDecodeQueue decodes on a worker: a browser's
// viewer, a folder picker's tile. It holds the ticket of the decode asked for; dropping it (the
// target shows another file, or goes) drops the picture on its way.
class TThumbnailDecodeTarget {
 public:
  TThumbnailDecodeTarget() = default;
  virtual ~TThumbnailDecodeTarget() = default;
  TThumbnailDecodeTarget(const TThumbnailDecodeTarget&) = delete;
  TThumbnailDecodeTarget& operator=(const TThumbnailDecodeTarget&) = delete;

  virtual bool NeedsDecode() const = 0;
  // Main thread: takes the picture decoded elsewhere and repaints.
  virtual void TakeDecode(TThumbnailDecode decode) = 0;
  // The decode that would give the target its picture, for a worker.
  TThumbnailRequest DecodeRequest();
  // The ticket of the decode asked for; null when none is outstanding.
  TThumbnailTicket* Ticket() const { return FTicket.get(); }

 protected:
  // The decode of the picture as it is wanted now; it must reach nothing of the target.
  virtual std::function<TThumbnailDecode()> Decoder() const = 0;
  // The picture asked for is no longer wanted, or has come.
  void DropTicket() { FTicket.reset(); }

 private:
  std::shared_ptr<TThumbnailTicket> FTicket;
};

}  // namespace sources
