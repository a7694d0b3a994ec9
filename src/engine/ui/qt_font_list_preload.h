#pragma once

#include <thread>

namespace engine {

class TFontConfigurationPreload;

// Has Qt list the installed fonts on a thread of its own once the font configuration is read:
// the first text laid out would otherwise list them on the user-interface thread. Qt's font
// database is locked while it is filled, so a text laid out meanwhile waits for the list.
//
//   engine::TFontConfigurationPreload fontConfiguration;
//   QApplication application(argc, argv);
//   engine::TQtFontListPreload fontList(fontConfiguration);   // needs the application object
//   fontConfiguration.Wait();                                 // before the first text
class TQtFontListPreload {
 public:
  explicit TQtFontListPreload(const TFontConfigurationPreload& configuration);
  // Waits for the list: declared after the application object, it ends before that does.
  ~TQtFontListPreload();
  TQtFontListPreload(const TQtFontListPreload&) = delete;
  TQtFontListPreload& operator=(const TQtFontListPreload&) = delete;

 private:
  std::thread FThread;
};

}  // namespace engine
