#pragma once

#include <string>
#include <vector>

#include "command_table.h"
#include "invocation.h"
#include "usage_error.h"

// The command groups, one table each, kept beside their commands.
namespace pbtool {

using Args = std::vector<std::string>;

const TCommandGroup& SettingsGroup();  // settings_command.cpp
const TCommandGroup& SignGroup();      // settings_command.cpp
const TCommandGroup& SfsGroup();
const TCommandGroup& FontsGroup();
const TCommandGroup& StorGroup();
const TCommandGroup& ImageGroup();
// image_info_command.cpp: the "image info" and "image thumb" commands.
TCommand ImageInfoCommand();
TCommand ImageThumbCommand();
const TCommandGroup& BitmapGroup();
const TCommandGroup& HckGroup();
const TCommandGroup& SoapGroup();
const TCommandGroup& LangGroup();
const TCommandGroup& RenderGroup();
const TCommandGroup& NvbGroup();  // pkg_archive_command.cpp
const TCommandGroup& PkgGroup();
const TCommandGroup& DocGroup();
const TCommandGroup& AlbumGroup();
const TCommandGroup& DefGroup();
const TCommandGroup& SampleGroup();

}  // namespace pbtool
