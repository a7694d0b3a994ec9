/*
 * Checks the manager that copies, cuts and pastes a list of items into a document. TItem logs its
 * calls in the global gCalls, which the tests that compare it empty first. The manager holds bare
 * pointers: the originals belong to the test or to a TDoc, and the clones to the TDoc they are
 * pasted into.
 */
#include "foundation/util/ccp_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace foundation {
namespace {

class TDoc : public ICCPDocument {
 public:
  std::vector<std::unique_ptr<ICCPItem>> Owned;
};

std::vector<std::string> gCalls;

class TItem : public ICCPItem {
 public:
  explicit TItem(std::string name) : Name(std::move(name)) {}
  void Copy() override { gCalls.push_back("copy " + Name); }
  void Cut() override { gCalls.push_back("cut " + Name); }
  // The cast holds because these tests paste into a TDoc only. The document owns the clone, so the
  // returned pointer lasts no longer than the document.
  ICCPItem* CloneFor(ICCPDocument& document) override {
    auto& doc = static_cast<TDoc&>(document);
    doc.Owned.push_back(std::make_unique<TItem>(Name + "'"));
    return doc.Owned.back().get();
  }
  std::string Name;
};

std::vector<std::string> Names(const std::vector<ICCPItem*>& items) {
  std::vector<std::string> names;
  for (ICCPItem* item : items) names.push_back(static_cast<TItem*>(item)->Name);
  return names;
}

TEST(CCPManager, CopyAndPasteWalkFromTheLast) {
  gCalls.clear();
  TCCPManager manager;
  EXPECT_EQ(manager.State(), TCCPManager::stNone);
  TItem a("A"), b("B"), c("C");
  manager.Items = {&a, &b, &c};
  manager.Copy();
  EXPECT_EQ(manager.State(), TCCPManager::stCopied);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"copy C", "copy B", "copy A"}));

  TDoc doc;
  const std::vector<ICCPItem*> first = manager.Paste(doc);
  const std::vector<ICCPItem*> second = manager.Paste(doc);
  EXPECT_EQ(Names(first), (std::vector<std::string>{"C'", "B'", "A'"}));
  EXPECT_EQ(Names(second), Names(first));
  // Each paste makes clones of its own, so three items pasted twice leave six in the document.
  EXPECT_NE(first[0], second[0]);
  EXPECT_EQ(doc.Owned.size(), 6u);
  EXPECT_EQ(manager.Items.size(), 3u);
}

TEST(CCPManager, CutAndClear) {
  gCalls.clear();
  TCCPManager manager;
  TItem a("A"), b("B");
  manager.Items = {&a, &b};
  manager.Cut();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"cut B", "cut A"}));
  manager.Clear();
  // Clear leaves the state alone, so stCut does not promise that there is anything to paste.
  EXPECT_EQ(manager.State(), TCCPManager::stCut);
  TDoc doc;
  EXPECT_TRUE(manager.Paste(doc).empty());
}

TEST(CCPManager, DestroyedItemsLeaveTheManager) {
  TCCPManager& manager = TCCPManager::GetInstance();
  TItem kept("kept");
  {
    TDoc closing;
    closing.Owned.push_back(std::make_unique<TItem>("gone"));
    manager.Items = {&kept, closing.Owned[0].get()};
  }  // the document closes with its shapes
  ASSERT_EQ(manager.Items.size(), 1u);
  EXPECT_EQ(manager.Items[0], &kept);
  TDoc doc;
  EXPECT_EQ(Names(manager.Paste(doc)), std::vector<std::string>{"kept'"});
  // The shared instance outlives this test, so it is left without items.
  manager.Clear();
}

}  // namespace
}  // namespace foundation
