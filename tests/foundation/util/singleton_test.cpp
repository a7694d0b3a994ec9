/*
 * Checks that a singleton is built once, on first request, and that a registry destroys its
 * objects in reverse order of creation. The test classes log their construction and destruction in
 * gEvents. That log is shared, so the tests that compare it clear it first.
 */
#include "foundation/util/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foundation {
namespace {

std::vector<std::string> gEvents;

class TFirst : public TSingleton {
 public:
  TFirst() { gEvents.push_back("+first"); }
  ~TFirst() override { gEvents.push_back("-first"); }
};

class TSecond : public TSingleton {
 public:
  TSecond() { gEvents.push_back("+second"); }
  ~TSecond() override { gEvents.push_back("-second"); }
};

// Builds another singleton while it is being built, and relies on it to outlive it.
class TUser : public TSingleton {
 public:
  TUser() : FUsed(TSingleton::GetInstance<TSecond>()) { gEvents.push_back("+user"); }
  ~TUser() override { gEvents.push_back("-user"); }
  TSecond& FUsed;
};

TEST(Singleton, OneInstancePerClassBuiltOnce) {
  gEvents.clear();
  TFirst& a = TSingleton::GetInstance<TFirst>();
  TFirst& b = TSingleton::GetInstance<TFirst>();
  EXPECT_EQ(&a, &b);
  // Holds only if nothing earlier in the process asked GetInstance for TFirst.
  EXPECT_EQ(gEvents, std::vector<std::string>{"+first"});
}

TEST(Singleton, RegistryDestroysInReverseOrderOfCreation) {
  gEvents.clear();
  {
    // A local registry builds its own objects, so their destruction can be watched when the block
    // ends. The repeated Get adds no event.
    TSingletonRegistry registry;
    registry.Get<TFirst>();
    registry.Get<TSecond>();
    registry.Get<TFirst>();
  }
  EXPECT_EQ(gEvents, (std::vector<std::string>{"+first", "+second", "-second", "-first"}));
}

TEST(Singleton, ASingletonMayBuildAnotherWhileBeingBuilt) {
  TUser& user = TSingleton::GetInstance<TUser>();
  EXPECT_EQ(&user.FUsed, &TSingleton::GetInstance<TSecond>());
}

}  // namespace
}  // namespace foundation
