/*
 * Decides from a page's editable halves which template types it offers, which one replaces a
 * refused choice and what message goes with it.
 */
#include "editor/templates/template_page_type.h"

#include <algorithm>

#include "album/document/page.h"
#include "packages/template_index.h"

namespace editor {

namespace {

// The index section of a spread of which only some halves are editable.
TTemplatePageType OneSection(int kind) {
  const std::string section = packages::TIndex::SectionOfKind(kind);
  return {{section}, section, TTemplatePageType::kNotAcceptedText};
}

}  // namespace

TTemplatePageType TTemplatePageType::Of(const album::TPage& page) {
  if (page.IsSinglePage()) return {{kSimples}, kSimples, kSingleOnlyText};
  const bool left = page.GetLogicPage(0).Editable();
  const bool right = page.GetLogicPage(1).Editable();
  if (left && right) {
    // A fully editable spread takes kind 0, whose section is also the forced choice.
    const std::string doubles = packages::TIndex::SectionOfKind(0);
    return {{kAll, kSimples, doubles}, doubles, kNotAcceptedText};
  }
  // From here at least one half is not editable: kind 2 stands for the right half alone, 1 for the
  // left alone, 3 for neither.
  if (right) return OneSection(2);
  if (left) return OneSection(1);
  return OneSection(3);
}

bool TTemplatePageType::Accepts(const std::string& type) const {
  return std::ranges::find(Offered, type) != Offered.end();
}

}  // namespace editor
