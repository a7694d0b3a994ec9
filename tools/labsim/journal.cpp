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
  nlohmann::ordered_json line = {{"seq", ++sequence_}};
  line.update(entry);
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace labsim
