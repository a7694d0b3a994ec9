#include "engine/fonts/font_configuration_preload.h"

#include <fontconfig/fontconfig.h>

namespace engine {

// FcInit loads the configuration once per process; a later FcInit, Qt's among them, finds it.
TFontConfigurationPreload::TFontConfigurationPreload()
    : FLoaded(std::async(std::launch::async, [] { FcInit(); }).share()) {}

void TFontConfigurationPreload::Wait() const { FLoaded.wait(); }

}  // namespace engine
