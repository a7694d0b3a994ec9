/*
 * Runs a thread that waits for the font configuration and then asks Qt for its families; it
 * captures the value of Loaded(), not the configuration itself.
 */
#include "engine/ui/qt_font_list_preload.h"

#include <QFontDatabase>
#include <QStringList>

#include "engine/fonts/font_configuration_preload.h"

namespace engine {

TQtFontListPreload::TQtFontListPreload(const TFontConfigurationPreload& configuration)
    : FThread([loaded = configuration.Loaded()] {
        loaded.wait();
        QFontDatabase::families();
      }) {}

TQtFontListPreload::~TQtFontListPreload() { FThread.join(); }

}  // namespace engine
