#pragma once

#include <chrono>
#include <functional>

namespace foundation {

// The pause between two attempts of a file operation that the system may refuse for a moment
// (a virus scanner or an indexer holding the file).
inline constexpr std::chrono::milliseconds kRetryPause{500};
inline constexpr int kRetryAttempts = 3;

using TRetrySleeper = std::function<void(std::chrono::milliseconds)>;

// Waits kRetryPause through the installed sleeper.
void RetryWait();

// Replaces the sleeper (tests count the waits instead of sleeping); an empty one restores
// the real sleep. Returns the previous one.
TRetrySleeper SetRetrySleeper(TRetrySleeper sleeper);

}  // namespace foundation
