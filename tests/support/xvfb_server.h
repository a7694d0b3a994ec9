#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// A real X server of its own for one test process: Xvfb on a free display number with one
// screen of the given size and a window manager on it (openbox: windows get their frames,
// maximised windows the screen, clicked windows the keyboard, as on a desktop), started and
// waited for by the constructor (which throws when they do not come up), ended by the
// destructor or with the test process.
//
//   XvfbServer server(1024, 768);
//   setenv("DISPLAY", server.Display().c_str(), 1);
class XvfbServer {
 public:
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", as DISPLAY names it.
  const std::string& Display() const { return display_; }

 private:
  void StartWindowManager();

  pid_t pid_ = -1;
  pid_t manager_ = -1;
  std::string display_;
};

}  // namespace testsupport
