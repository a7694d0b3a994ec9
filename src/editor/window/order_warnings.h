#pragma once

#include <string>
#include <vector>

namespace album {
class TDocument;
class TPage;
}  // namespace album

namespace editor {

// The two warnings of the purchase confirmation: text boxes whose text may be cut, and photo
// frames still empty. Each is empty when no page has the fault.
class TOrderWarnings {
 public:
  // The first entry (a page title) and the labels of the others, each followed by ", ", with
  // "\r\n\t" before the first and after every tenth further one; the last comma becomes a blank.
  static std::string PageList(const std::vector<std::string>& entries);
  static std::string PageList(const std::vector<album::TPage*>& pages);

  static std::string CutTexts(const album::TDocument& document);
  static std::string EmptyFrames(const album::TDocument& document);
};

}  // namespace editor
