#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace album {

// The value of an undo-journal entry: its fields joined by "@". A field's "%" and "@" are
// written "%25" and "%40", so that a file name holding "@" stays one field. Booleans are "-1"
// and "0", numbers the general float text. A missing field reads as empty, and its conversion
// raises platform::EConvertError.
//
//   StoreUndo(kind, "Crop:angle@inix@iniy@zoom@flip@flop",
//             TJournalValue().AddInt(angle).AddFloat(x).AddFloat(y)...Text());
//   const TJournalValue value(text);
//   SetInitX(value.Float(1));
class TJournalValue {
 public:
  TJournalValue() = default;
  explicit TJournalValue(const std::string& text);

  TJournalValue& Add(const std::string& field);
  TJournalValue& AddBool(bool value);
  TJournalValue& AddInt(int value);
  TJournalValue& AddFloat(double value);
  std::string Text() const;

  size_t Count() const { return FFields.size(); }
  const std::vector<std::string>& Fields() const { return FFields; }
  // The field at index; empty past the last one.
  const std::string& Field(size_t index) const;
  bool Bool(size_t index) const;
  int Int(size_t index) const;
  double Float(size_t index) const;

  static const char* BoolText(bool value) { return value ? "-1" : "0"; }

 private:
  std::vector<std::string> FFields;
};

}  // namespace album
