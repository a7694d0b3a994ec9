#pragma once

namespace editor {

// The hourglass over the whole application while it lives, taken down on every path. Busy()
// tells that one is up: a second click during a long operation then does nothing.
//
//   if (TWaitCursor::Busy()) return;
//   TWaitCursor wait;
class TWaitCursor {
 public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

  static bool Busy();
};

}  // namespace editor
