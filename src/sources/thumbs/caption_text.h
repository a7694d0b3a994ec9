#pragma once

#include <string>
#include <string_view>

namespace sources {

// The letters a to z upper-cased; every other byte as it is.
std::string UpperAscii(std::string_view text);

// The text a cell shows for its caption: the extension cut unless withExtension, the "#" + page
// number + "@" prefix of page thumbnails dropped, a to z and the accented letters á à é è í ó ò ú
// upper-cased (every other character as it is), at most 300 characters.
std::string ThumbnailCaptionText(std::string_view caption, bool withExtension);

}  // namespace sources
