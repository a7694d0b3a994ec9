#include "foundation/util/ccp_manager.h"

#include <algorithm>

namespace foundation {
namespace {

// Every live manager: an item destroyed at any time, static ones at exit included, leaves each
// of them. Never destroyed, so it outlives every item.
std::vector<TCCPManager*>& LiveManagers() {
  static auto* managers = new std::vector<TCCPManager*>;
  return *managers;
}

}  // namespace

ICCPItem::~ICCPItem() { TCCPManager::ItemDestroyed(this); }

TCCPManager& TCCPManager::GetInstance() {
  static TCCPManager manager;
  return manager;
}

TCCPManager::TCCPManager() { LiveManagers().push_back(this); }

TCCPManager::~TCCPManager() { std::erase(LiveManagers(), this); }

void TCCPManager::Copy() { NotifyItems(true); }

void TCCPManager::Cut() { NotifyItems(false); }

void TCCPManager::NotifyItems(bool copy) {
  // A copy of the list: an item may be destroyed while it is told.
  const std::vector<ICCPItem*> items = Items;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    ICCPItem* item = *it;
    if (std::ranges::find(Items, item) == Items.end()) continue;
    if (copy)
      item->Copy();
    else
      item->Cut();
  }
  FState = copy ? stCopied : stCut;
}

std::vector<ICCPItem*> TCCPManager::Paste(ICCPDocument& document) const {
  std::vector<ICCPItem*> clones;
  clones.reserve(Items.size());
  for (auto it = Items.rbegin(); it != Items.rend(); ++it)
    clones.push_back((*it)->CloneFor(document));
  return clones;
}

void TCCPManager::ItemDestroyed(const ICCPItem* item) {
  for (TCCPManager* manager : LiveManagers()) std::erase(manager->Items, item);
}

}  // namespace foundation
