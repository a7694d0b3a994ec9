/*
 * Builds the warning texts for an order from the state of the document. CutTexts and EmptyFrames
 * follow the same path: they return an empty string when the document reports nothing, otherwise
 * they gather the affected pages, turn them into a list with PageList and let Warning set that
 * list into the common header in front of their own body.
 */
#include "editor/window/order_warnings.h"

#include <algorithm>

#include "album/document/document.h"
#include "album/shapes/memo_shape.h"

namespace editor {

namespace {

constexpr const char* kLineBreak = "\r\n\t";
constexpr size_t kEntriesPerLine = 10;

const std::string kPagesHeader = "Advertencia: Las páginas: %s \r\n";
const std::string kCutTexts =
    "contiene(n) caja(s) de texto demasiado pequeñas que podrian dar como resultado que los "
    "textos quedaran cortados";
const std::string kEmptyFrames =
    "disponen todavía de espacios libres para colocar tus fotografías. Durante la impresión, "
    "dichos espacios \r\nserán tratados como transparencias,apareciendo impresa en su lugar la "
    "imagen de fondo, en el caso\r\nen que se haya aplicado alguna,o simplemente en blanco en el "
    "caso contrario.";

std::string Warning(const std::string& pageList, const std::string& body) {
  std::string header = kPagesHeader;
  // The header must keep its "%s": without it find gives npos and replace throws
  // std::out_of_range.
  header.replace(header.find("%s"), 2, pageList);
  return header + body;
}

// The pages holding one of the shapes, in page order.
std::vector<album::TPage*> PagesHolding(const album::TDocument& document,
                                        const std::vector<album::TMemoShape*>& memos) {
  std::vector<album::TPage*> pages;
  for (int i = 0; i < document.GetPageCount(); ++i) {
    album::TPage* page = document.GetPage(i);
    for (int j = 0; j < page->GetShapeCount(); ++j) {
      const auto* memo = dynamic_cast<album::TMemoShape*>(page->GetShapes(j));
      // Memos are matched by pointer, and the break after the first hit lists a page once however
      // many of its boxes are affected.
      if (!memo || std::ranges::find(memos, memo) == memos.end()) continue;
      pages.push_back(page);
      break;
    }
  }
  return pages;
}

}  // namespace

std::string TOrderWarnings::PageList(const std::vector<std::string>& entries) {
  std::string text;
  for (size_t i = 0; i < entries.size(); ++i) {
    // The first line takes eleven entries, the title and ten labels, and later lines take ten:
    // with 25 entries the breaks come before indexes 0, 11 and 21.
    if (i == 0 || (i > 1 && (i - 1) % kEntriesPerLine == 0)) text += kLineBreak;
    text += entries[i] + ", ";
  }
  // The last comma is the separator after the final entry, so "A, B, " ends as "A, B" and two
  // blanks. Without entries there is no comma and the text stays empty.
  const size_t comma = text.rfind(',');
  if (comma != std::string::npos) text[comma] = ' ';
  return text;
}

std::string TOrderWarnings::PageList(const std::vector<album::TPage*>& pages) {
  std::vector<std::string> entries;
  // The list is still empty only for the first page, so that one gives its title and the later
  // ones their labels.
  for (const album::TPage* page : pages)
    entries.push_back(entries.empty() ? page->GetTitle() : page->GetPageLabel());
  return PageList(entries);
}

std::string TOrderWarnings::CutTexts(const album::TDocument& document) {
  std::vector<album::TMemoShape*> memos;
  if (!document.CollectChangedMemos(memos)) return {};
  return Warning(PageList(PagesHolding(document, memos)), kCutTexts);
}

std::string TOrderWarnings::EmptyFrames(const album::TDocument& document) {
  if (document.CountEmptyPhotoFrames() <= 0) return {};
  std::vector<album::TPage*> pages;
  document.CollectPagesWithEmptyFrames(pages);
  return Warning(PageList(pages), kEmptyFrames);
}

}  // namespace editor
