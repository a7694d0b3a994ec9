#pragma once

namespace album {

// Fills the engine's registries with the album's page, shape and effect classes after the engine's
// own, so that copies and stored pages come back as album classes. Called once at start-up; later
// calls do nothing.
void InitAlbum();

}  // namespace album
