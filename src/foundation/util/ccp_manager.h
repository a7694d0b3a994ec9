#pragma once

#include <cstdint>
#include <vector>

#include "foundation/util/ccp_item.h"

namespace foundation {

// The program-wide holder of what the user copied or cut, for a later paste into the same or
// another document. It does not touch the system's copy buffer. User-interface thread only.
class TCCPManager {
 public:
  enum : uint8_t { stCut = 0, stCopied = 1, stNone = 2 };

  static TCCPManager& GetInstance();

  TCCPManager();
  ~TCCPManager();
  TCCPManager(const TCCPManager&) = delete;
  TCCPManager& operator=(const TCCPManager&) = delete;

  // The held items, not owned; users fill it before Copy or Cut. A destroyed item leaves it.
  std::vector<ICCPItem*> Items;

  uint8_t State() const { return FState; }

  void Clear() { Items.clear(); }
  // Tells every held item, the last first, then records the operation.
  void Copy();
  void Cut();
  // The clones of the held items in document, the last held item's first. The clones belong to
  // the document; Items stays as it is, so the same content can be pasted again.
  std::vector<ICCPItem*> Paste(ICCPDocument& document) const;

  // Called by an item's destructor.
  static void ItemDestroyed(const ICCPItem* item);

 private:
  void NotifyItems(bool copy);

  uint8_t FState = stNone;
};

}  // namespace foundation
