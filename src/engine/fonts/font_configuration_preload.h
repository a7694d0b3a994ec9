#pragma once

#include <future>

namespace engine {

// Reads the system's font configuration and font caches on a thread of its own. The first text
// the program lays out would otherwise read them on the user-interface thread, after the
// application object has connected to the display; here both go on at once.
//
//   engine::TFontConfigurationPreload preload;   // before the application object
//   QApplication application(argc, argv);
//   preload.Wait();                              // before the first text
class TFontConfigurationPreload {
 public:
  TFontConfigurationPreload();
  // Waits for the thread.
  ~TFontConfigurationPreload() = default;
  TFontConfigurationPreload(const TFontConfigurationPreload&) = delete;
  TFontConfigurationPreload& operator=(const TFontConfigurationPreload&) = delete;

  // Returns once the configuration is read; at once on later calls.
  void Wait() const;
  // The same wait for another thread, which waits through a copy of its own.
  std::shared_future<void> Loaded() const { return FLoaded; }

 private:
  std::shared_future<void> FLoaded;
};

}  // namespace engine
