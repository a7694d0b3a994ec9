#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "command_table.h"

// The help and usage texts, all made from the command tables.
namespace pbtool {

// "sfs put", or "render" for a group that is one command.
std::string CommandName(const TCommandGroup& group, const TCommand& command);

// "Photobook 0.1.0".
void PrintVersion();
void PrintOverview(std::FILE* out, std::span<const TCommandGroup* const> groups);
void PrintGroupUsage(std::FILE* out, const TCommandGroup& group);
void PrintCommandUsage(std::FILE* out, const TCommandGroup& group, const TCommand& command);

}  // namespace pbtool
