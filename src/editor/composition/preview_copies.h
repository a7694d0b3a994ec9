#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap32.h"

namespace editor {

// The older wizard's small copies that it lays the album out with, in the folder "autofill"
// of the temporary folder, so that each layout pass is quick.
class TPreviewCopies {
 public:
  static constexpr char kBody = 'B';
  static constexpr char kCover = 'C';
  using TMaker = std::function<std::unique_ptr<platform::TBitmap32>()>;

  static std::filesystem::path Folder();
  // Deletes the copies of the previous pass.
  static void Clear();
  // The copy of record number of its kind; made only when it is missing.
  static std::string Ensure(int number, char kind, const TMaker& make);
};

}  // namespace editor
