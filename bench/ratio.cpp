/*
 * Keeps the goals in a function-local static, because PB_RATIO registers them during static
 * initialization, before main.
 */
#include "ratio.h"

namespace bench {
namespace {

std::vector<RatioGoal>& Registry() {
  static std::vector<RatioGoal> goals;
  return goals;
}

}  // namespace

int RegisterRatio(RatioGoal goal) {
  Registry().push_back(std::move(goal));
  return static_cast<int>(Registry().size());
}

const std::vector<RatioGoal>& RatioGoals() { return Registry(); }

}  // namespace bench
