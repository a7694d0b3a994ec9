#pragma once

namespace foundation {

// A document that pasted items are cloned into (the album document).
class ICCPDocument {
 public:
  virtual ~ICCPDocument() = default;
};

// What the copy, cut and paste manager holds: the album's shapes and pages. An item leaves the
// manager when it is destroyed, so the manager never holds one of a closed document.
class ICCPItem {
 public:
  virtual ~ICCPItem();

  // The item is being copied.
  virtual void Copy() = 0;
  // The item is being cut: it takes itself off its page without being destroyed.
  virtual void Cut() = 0;
  // The pasted counterpart of the item, made inside document, which owns it.
  virtual ICCPItem* CloneFor(ICCPDocument& document) = 0;

 protected:
  ICCPItem() = default;
  ICCPItem(const ICCPItem&) = default;
  ICCPItem& operator=(const ICCPItem&) = default;
};

}  // namespace foundation
