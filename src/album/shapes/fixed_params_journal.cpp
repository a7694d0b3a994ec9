/*
 * Writes the fixed-params flag as a named property entry and replays such an entry onto a shape.
 */
#include "album/shapes/fixed_params_journal.h"

#include "album/document/switch_scope.h"
#include "engine/shapes/dtp_command.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace album {

// Numbers are tried first: "0" is false and "-1" true. Other text is true only if it reads "True"
// in any case.
bool TFixedParamsJournal::ParseValue(const std::string& value) {
  int32_t number = 0;
  if (platform::TryParseInt(value, number)) return number != 0;
  return platform::SameNameNoCase(value, "True");
}

bool TFixedParamsJournal::IsEntry(const std::string& name) {
  return platform::SameNameNoCase(name, kName);
}

void TFixedParamsJournal::Record(engine::TdtpShape& shape, const IShared& shared) {
  shape.StoreUndo(engine::ckProperty, kName, Value(shared.GetFixedParams()));
}

void TFixedParamsJournal::Replay(engine::TdtpShape& shape, IShared& shared, bool& bypass,
                                 const std::string& value) {
  const bool fixed = ParseValue(value);
  // Recorded before the change, so the entry holds the old value, and before the bypass is
  // switched on for the setter.
  Record(shape, shared);
  TSwitchScope scope([&bypass](bool v) { bypass = v; }, bypass, true);
  shared.SetFixedParams(fixed);
  shape.RefreshAll();
}

}  // namespace album
