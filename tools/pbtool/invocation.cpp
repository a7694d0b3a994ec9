/*
 * Owns one command's arguments and answers lookups in them. Number builds on Value: an option that
 * was not given yields the fallback, and given text goes to WholeNumber with its bounds.
 */
#include "invocation.h"

#include "argument_values.h"

namespace pbtool {

TInvocation::TInvocation(std::string command, std::vector<std::string> operands,
                         std::map<std::string, std::string, std::less<>> options)
    : FCommand(std::move(command)), FOperands(std::move(operands)), FOptions(std::move(options)) {}

std::string TInvocation::OperandOr(size_t index, std::string_view fallback) const {
  return index < FOperands.size() ? FOperands[index] : std::string(fallback);
}

std::optional<std::string> TInvocation::Value(std::string_view option) const {
  // The map's std::less<> lets find take the string_view without building a std::string.
  const auto found = FOptions.find(option);
  if (found == FOptions.end()) return std::nullopt;
  return found->second;
}

int64_t TInvocation::Number(std::string_view option, int64_t fallback, int64_t least,
                            int64_t most) const {
  const std::optional<std::string> text = Value(option);
  // The fallback is returned as it is, unchecked against least and most.
  return text ? WholeNumber(*text, option, least, most) : fallback;
}

}  // namespace pbtool
