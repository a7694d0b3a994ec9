#pragma once

#include <string>

#include "album/document/journal_value.h"
#include "album/shapes/shared.h"

namespace album {

// The journal entry "FixedParams:f" of a shape's geometry lock, whose value is the lock before
// the change ("-1" locked, "0" free). The text and vector shapes record and replay it alike.
class TFixedParamsJournal {
 public:
  static constexpr const char* kName = "FixedParams:f";

  TFixedParamsJournal() = delete;

  static std::string Value(bool fixed) { return TJournalValue::BoolText(fixed); }
  // An integer is locked unless 0; any other text only when it is "True" (any case).
  static bool ParseValue(const std::string& value);
  static bool IsEntry(const std::string& name);
  // Records the entry for the shape's current lock.
  static void Record(engine::TdtpShape& shape, const IShared& shared);
  // Undo of an entry: records the inverse one, then sets the lock with the shape's journal
  // bypassed (bypass is its switch) and refreshes the shape and its children.
  static void Replay(engine::TdtpShape& shape, IShared& shared, bool& bypass,
                     const std::string& value);
};

}  // namespace album
