#pragma once

#include <memory>

namespace foundation {
class IWebBrowser;
}

namespace shell {

// The process-wide services of a window run: the error display, the main-thread dispatcher,
// the timers and the text clipboard over Qt, the desktop browser given, and the engine,
// settings and skin. Made
// after the application object, gone before it; its end stops the mailer and the resource
// cache thread whether or not the start succeeded.
//
//   TProgramServices services(browser);
//   services.Initialize();
//   TProgramStart(arguments).Run();
class TProgramServices {
 public:
  // Not owned; it must outlive this object.
  explicit TProgramServices(foundation::IWebBrowser& browser);
  ~TProgramServices();
  TProgramServices(const TProgramServices&) = delete;
  TProgramServices& operator=(const TProgramServices&) = delete;

  // Raises what the engine, the settings or the skin refuse.
  void Initialize();

 private:
  struct TInstalled;
  std::unique_ptr<TInstalled> FInstalled;
};

}  // namespace shell
