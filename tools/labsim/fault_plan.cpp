/*
 * Turns fault names into rules and picks the fault a request gets. Parse builds a rule from text,
 * the two Add methods file it under the run or under single requests, and Take searches the
 * per-request list before the run list. One mutex guards both lists, so adding, clearing and
 * taking may overlap across threads.
 */
#include "fault_plan.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace labsim {
namespace {

// Both lookup directions read this table, but the error text in ParseMode lists the names by hand,
// so a new mode has to go into both.
constexpr std::array<std::pair<FaultMode, std::string_view>, 7> kNames = {{
    {FaultMode::None, "none"},
    {FaultMode::Http500, "http500"},
    {FaultMode::Reset, "reset"},
    {FaultMode::Hang, "hang"},
    {FaultMode::Malformed, "malformed"},
    {FaultMode::Oversized, "oversized"},
    {FaultMode::Slow, "slow"},
}};

}  // namespace

std::string_view FaultModeName(FaultMode mode) {
  for (const auto& [m, name] : kNames) {
    if (m == mode) return name;
  }
  return "none";
}

FaultMode FaultPlan::ParseMode(std::string_view name) {
  for (const auto& [mode, text] : kNames) {
    if (text == name) return mode;
  }
  throw std::runtime_error("Unknown fault mode \"" + std::string(name) +
                           "\" (none, http500, reset, hang, malformed, oversized, slow)");
}

FaultRule FaultPlan::Parse(std::string_view spec) {
  const auto colon = spec.find(':');
  FaultRule rule;
  // Without a colon, substr(0, npos) takes the whole text and operation stays empty, which matches
  // every request.
  rule.mode = ParseMode(spec.substr(0, colon));
  if (colon != std::string_view::npos) rule.operation = std::string(spec.substr(colon + 1));
  return rule;
}

void FaultPlan::AddRunRule(FaultRule rule) {
  std::lock_guard lock(mutex_);
  run_rules_.push_back(std::move(rule));
}

void FaultPlan::AddRequestRule(FaultRule rule) {
  std::lock_guard lock(mutex_);
  request_rules_.push_back(std::move(rule));
}

size_t FaultPlan::ClearRequestRules() {
  std::lock_guard lock(mutex_);
  const size_t count = request_rules_.size();
  request_rules_.clear();
  return count;
}

bool FaultPlan::Matches(const FaultRule& rule, std::string_view operation) {
  return rule.operation.empty() || rule.operation == "*" || rule.operation == operation;
}

FaultMode FaultPlan::Take(std::string_view operation) {
  std::lock_guard lock(mutex_);
  for (auto it = request_rules_.begin(); it != request_rules_.end(); ++it) {
    if (!Matches(*it, operation)) continue;
    const FaultMode mode = it->mode;
    // A rule with remaining 2 is erased on its second match, while -1 is never counted down. The
    // mode is copied first because erase destroys the rule.
    if (it->remaining > 0 && --it->remaining == 0) request_rules_.erase(it);
    return mode;
  }
  for (const FaultRule& rule : run_rules_) {
    if (Matches(rule, operation)) return rule.mode;
  }
  return FaultMode::None;
}

}  // namespace labsim
