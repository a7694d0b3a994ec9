#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pbtool {

// The arguments of one command once they fit its table entry: the operands in order and the
// options given, by name (a flag's value is empty).
class TInvocation {
 public:
  TInvocation(std::string command, std::vector<std::string> operands,
              std::map<std::string, std::string, std::less<>> options);

  // "sfs put": how failures and usage errors name the command.
  const std::string& Command() const { return FCommand; }
  const std::vector<std::string>& Operands() const { return FOperands; }
  const std::string& Operand(size_t index) const { return FOperands.at(index); }
  size_t OperandCount() const { return FOperands.size(); }
  // The operand at index, or fallback when the command line stops before it.
  std::string OperandOr(size_t index, std::string_view fallback) const;

  bool Has(std::string_view option) const { return FOptions.contains(option); }
  std::optional<std::string> Value(std::string_view option) const;
  // The option's whole number from least to most, or fallback when it is not given.
  int64_t Number(std::string_view option, int64_t fallback, int64_t least, int64_t most) const;

 private:
  std::string FCommand;
  std::vector<std::string> FOperands;
  std::map<std::string, std::string, std::less<>> FOptions;
};

}  // namespace pbtool
