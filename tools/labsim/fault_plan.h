#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace labsim {

// What the server does instead of a plain answer.
enum class FaultMode { None, Http500, Reset, Hang, Malformed, Oversized, Slow };

std::string_view FaultModeName(FaultMode mode);

struct FaultRule {
  FaultMode mode = FaultMode::None;
  std::string operation;  // empty or "*": every request
  int remaining = -1;     // requests it still applies to; -1: no limit
};

// Fault switches of a run (command line, environment) and of single requests (control endpoint).
// A request takes the first pending per-request rule that matches it, else the first run rule.
class FaultPlan {
 public:
  // "mode" or "mode:operation", e.g. "hang:getCatalog"; throws for an unknown mode.
  static FaultRule Parse(std::string_view spec);
  static FaultMode ParseMode(std::string_view name);

  void AddRunRule(FaultRule rule);
  void AddRequestRule(FaultRule rule);
  // Returns how many pending rules it dropped.
  size_t ClearRequestRules();

  // The fault for one request, counting it against a per-request rule.
  FaultMode Take(std::string_view operation);

 private:
  static bool Matches(const FaultRule& rule, std::string_view operation);

  std::mutex mutex_;
  std::vector<FaultRule> run_rules_;
  std::deque<FaultRule> request_rules_;
};

}  // namespace labsim
