#include "engine/fonts/font_configuration_preload.h"

#include <fontconfig/fontconfig.h>

namespace engine {

// FcInit loads the configuration once per process; a later FcInit, Qt's among them, finds it.
TFontConfigurationPreload::TFontConfigurationPreload() : FThread([] { FcInit(); }) {}

TFontConfigurationPreload::~TFontConfigurationPreload() { Wait(); }

void TFontConfigurationPreload::Wait() {
  if (FThread.joinable()) FThread.join();
}

}  // namespace engine
