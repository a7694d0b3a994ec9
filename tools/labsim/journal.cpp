/*
 * Writes each entry as one JSON line under a lock that also guards the numbering, so "seq" rises
 * line by line even with several threads writing.
 */
#include "journal.h"

#include <stdexcept>

namespace labsim {

Journal::Journal(const std::filesystem::path& file) : enabled_(!file.empty()) {
  if (!enabled_) return;
  out_.open(file, std::ios::out | std::ios::trunc);
  if (!out_) throw std::runtime_error("Cannot write the journal " + file.string());
}

void Journal::Write(nlohmann::ordered_json entry) {
  std::lock_guard lock(mutex_);
  if (!enabled_) return;
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  nlohmann::ordered_json line = {
      {"seq", ++sequence_},
      {"ms", std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()}};
  line.update(entry);
  // Bytes that are not valid UTF-8 are replaced, where the default would throw.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace labsim
