/*
 * Finds the parameter interface by a run-time cast across from the engine's effect type; a null
 * pointer fails the cast too and raises the same error.
 */
#include "album/effects/effects_data.h"

#include "album/document/album_error.h"
#include "engine/effects/dtp_effect.h"

namespace album {

IEffectsData& getIeffectsData(engine::TdtpEffect* effect) {
  if (auto* data = dynamic_cast<IEffectsData*>(effect)) return *data;
  throw EAlbumError(
      "Error en 'UIParamsFX.getIeffectsData':Esto puede pasar si el objeto pasado no implementa "
      "la interficie IEffectsData");
}

}  // namespace album
