/*
 * Tests the cache that drops decoded objects of resources not used lately, and the resource lock
 * it works under. A small harness builds resources of a declared size, lists them in a known order
 * and replaces the clock with a plain number, so limits on time, count and size can be hit
 * exactly. Most cases call the trimming directly; one runs the real worker thread.
 */
#include "engine/resources/dtp_resource_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/resources/dtp_resource.h"

namespace {

using engine::TdtpResource;
using engine::TdtpResourceThread;

// A resource whose decoded object is a block of a given size, kept in memory (None mode).
class TSizedResource : public TdtpResource {
 public:
  // Both handlers must be in place before SetObject, which encodes the new object: the base class
  // throws when it has no method for storing. The store handler writes nothing, since only the
  // declared size matters.
  explicit TSizedResource(int64_t size) : FSize(size) {
    SetStorage(engine::TdtpResourceStorage::rsNone);
    OnLoadObject = [](TdtpResource&, std::unique_ptr<engine::TResourceObject>& object) {
      object = std::make_unique<engine::TResourceObject>();
    };
    OnStoreObject = [](TdtpResource&, std::unique_ptr<engine::TResourceObject>&) {};
    SetObject(std::make_unique<engine::TResourceObject>());
  }
  int64_t GetObjectSize() override { return DecodedObject() ? FSize : 0; }
  // Looks without decoding; GetObject would rebuild a released object and hide the trim.
  bool Decoded() const { return DecodedObject() != nullptr; }

 private:
  int64_t FSize;
};

struct TCache {
  int64_t now = 0;
  // The clock captures this and reads now, which is declared first so that it exists before the
  // thread object and outlives it.
  TdtpResourceThread thread{[this] { return now; }};
  std::vector<std::unique_ptr<TSizedResource>> resources;

  // Touches resources 0 and 1 by turns, so that every touch moves one to the front.
  void Touch(int times) {
    // The first index is 1, because resource 0 starts at the front. The counter carries on between
    // calls, so the alternation is not broken.
    for (int i = 0; i < times; ++i) thread.TouchResource(resources[++touches % 2].get());
  }
  int touches = 0;

  // Listed so that resources[0] is at the front.
  explicit TCache(int count, int64_t size) {
    for (int i = 0; i < count; ++i) resources.push_back(std::make_unique<TSizedResource>(size));
    // An added resource goes to the front, so adding runs from the last index down.
    for (int i = count - 1; i >= 0; --i) thread.AddResource(resources[i].get());
  }
  int DecodedCount() const {
    int n = 0;
    for (const auto& r : resources) n += r->Decoded() ? 1 : 0;
    return n;
  }
};

// Eleven of 20 MiB keep six: the first five come to exactly 100 MiB, which is not over the limit,
// so the sixth stays too. Ten of them all stay despite 200 MiB, while eleven tiny ones lose the
// eleventh.
TEST(ResourceCache, TrimKeepsTheFirstTenWithinOneHundredMebibytes) {
  struct Case {
    int count;
    int64_t size;
    int kept;
  };
  for (const Case& c : {Case{11, 20 << 20, 6}, Case{11, 1024, 10}, Case{10, 20 << 20, 10}}) {
    TCache cache(c.count, c.size);
    cache.thread.Trim();
    EXPECT_EQ(cache.DecodedCount(), c.kept) << c.count << " of " << c.size;
    for (int i = 0; i < c.kept; ++i) EXPECT_TRUE(cache.resources[i]->Decoded()) << i;
    // A released None resource keeps its encoded bytes.
    if (c.kept < c.count) {
      EXPECT_EQ(cache.resources.back()->GetLoadState(), 1);
    }
  }
}

TEST(ResourceCache, TrimSkipsAResourceInUse) {
  TCache cache(11, 1024);
  TSizedResource& last = *cache.resources.back();
  last.BeginAccess();
  cache.thread.Trim();
  last.EndAccess();
  EXPECT_EQ(cache.DecodedCount(), 11);
}

TEST(ResourceCache, TouchMovesToTheFrontAndCountsOnlyAMove) {
  TCache cache(3, 1024);
  TSizedResource* front = cache.resources[0].get();
  TSizedResource* last = cache.resources[2].get();
  cache.thread.TouchResource(front);
  EXPECT_EQ(cache.thread.TouchCount(), 0);
  cache.thread.TouchResource(last);
  EXPECT_EQ(cache.thread.TouchCount(), 1);
  EXPECT_EQ(cache.thread.GetItem(0), last);
  EXPECT_EQ(cache.thread.GetItem(1), front);
  EXPECT_EQ(cache.thread.GetItem(3), nullptr);
  cache.thread.RemoveResource(last);
  EXPECT_EQ(cache.thread.Count(), 2);
}

// Both limits are strict, and a trim restarts both. A refused attempt keeps the touches: 20 are
// too few, and one more makes the 21 needed.
TEST(ResourceCache, TrimsOnlyAfterTwoSecondsAndMoreThanTwentyTouches) {
  TCache cache(11, 1024);
  cache.Touch(21);
  cache.now = 2000;
  EXPECT_FALSE(cache.thread.TrimIfDue());  // not more than 2000 ms yet
  cache.now = 2001;
  EXPECT_TRUE(cache.thread.TrimIfDue());
  EXPECT_EQ(cache.thread.TouchCount(), 0);
  EXPECT_EQ(cache.DecodedCount(), 10);

  cache.Touch(20);
  cache.now = 10000;
  EXPECT_FALSE(cache.thread.TrimIfDue());  // 20 touches are not enough
  cache.Touch(1);
  EXPECT_TRUE(cache.thread.TrimIfDue());
}

TEST(ResourceCache, TheWorkerTrimsWhenDueAndStops) {
  TCache cache(11, 1024);
  // Set before Start, because the worker reads this plain number through the clock.
  cache.now = 5000;
  cache.thread.Start();
  cache.Touch(21);
  // The worker wakes on the 21st touch; the interval is already over.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (cache.thread.TouchCount() != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  cache.thread.Stop();
  EXPECT_EQ(cache.thread.TouchCount(), 0);
  engine::LockResources();
  EXPECT_EQ(cache.DecodedCount(), 10);
  engine::UnlockResources();
}

// The lock is recursive for its thread: two locks take two unlocks.
TEST(ResourceCache, UnlockWithoutLockIsRefused) {
  EXPECT_FALSE(engine::HoldsResourceLock());
  EXPECT_THROW(engine::UnlockResources(), engine::EResourceError);
  engine::LockResources();
  engine::LockResources();
  EXPECT_TRUE(engine::HoldsResourceLock());
  engine::UnlockResources();
  engine::UnlockResources();
  EXPECT_FALSE(engine::HoldsResourceLock());
}

}  // namespace
