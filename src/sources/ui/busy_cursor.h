#pragma once

namespace sources {

// The hourglass over the whole program on or off, as the models report their blocking work.
void ShowBusyCursor(bool busy);

// The hourglass for the lifetime of the object.
class TBusyCursor {
 public:
  TBusyCursor() { ShowBusyCursor(true); }
  ~TBusyCursor() { ShowBusyCursor(false); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace sources
