/*
 * Pairs one process-wide handler with the thread that installed it, so a report can tell whether
 * it runs on that thread before it calls the handler.
 */
#include "album/effects/effect_editor_context.h"

#include <thread>
#include <utility>

namespace album {

namespace {

struct TContext {
  TEffectErrorHandler Handler;
  std::thread::id Thread;
};

TContext& Context() {
  static TContext context;
  return context;
}

}  // namespace

void SetEffectEditorContext(TEffectErrorHandler handler) {
  // Even an empty handler records the calling thread.
  Context() = {std::move(handler), std::this_thread::get_id()};
}

bool ReportEffectError(TEffect& effect) {
  const TContext& context = Context();
  if (!context.Handler || context.Thread != std::this_thread::get_id()) return false;
  const TEffectErrorHandler handler = context.Handler;  // the handler may replace itself
  handler(effect);
  return true;
}

}  // namespace album
