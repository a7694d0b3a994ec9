#pragma once

#include <functional>

namespace album {

class TEffect;

// The editor's handler of an effect whose picture cannot be read: the editor tells the user and
// decides what becomes of the effect. Process-wide, empty at start-up; the editor window sets it
// when it binds an album and clears it when it goes.
using TEffectErrorHandler = std::function<void(TEffect& effect)>;
void SetEffectEditorContext(TEffectErrorHandler handler);

// Hands the failure of effect's picture to the handler. False when there is none, or when the
// caller is not on the thread that set it (a worker shows no dialog): the caller then raises the
// failure itself.
bool ReportEffectError(TEffect& effect);

}  // namespace album
