/*
 * Answers questions about a page class by creating one page of it, reading its facts and caching
 * them under the class pointer.
 */
#include "persist/page_class_facts.h"

#include <map>
#include <mutex>

namespace persist {
namespace {

struct TFacts {
  int PageKind = 1;
  bool IsSinglePage = true;
};

// The lock is held while the page is created, so page constructors must not call back into here. A
// null class gets the defaults of TFacts and is not cached.
TFacts FactsOf(const album::TPage::TPageClass* pageClass) {
  if (!pageClass) return {};
  static std::mutex lock;
  static std::map<const album::TPage::TPageClass*, TFacts> known;
  std::lock_guard guard(lock);
  auto found = known.find(pageClass);
  if (found == known.end()) {
    const std::unique_ptr<album::TPage> page = pageClass->Create();
    found = known.emplace(pageClass, TFacts{page->GetPageKind(), page->IsSinglePage()}).first;
  }
  return found->second;
}

}  // namespace

int TPageClassFacts::PageKind(const album::TPage::TPageClass* pageClass) {
  return FactsOf(pageClass).PageKind;
}

bool TPageClassFacts::IsSinglePage(const album::TPage::TPageClass* pageClass) {
  return FactsOf(pageClass).IsSinglePage;
}

}  // namespace persist
