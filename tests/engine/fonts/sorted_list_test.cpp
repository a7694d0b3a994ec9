/*
 * Checks a sorted list that owns its items and takes its order from a compare callback plus an
 * integer context. The callback and context are set before the first Add, since Add already places
 * items by them. Changing the context later is followed by Sort to bring the items into the new
 * order.
 */
#include "engine/fonts/sorted_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::TSortedList;

struct Item {
  int key;
};

// Compares keys; the context is the direction (1 ascending, -1 descending).
void OrderByKey(TSortedList<Item>& list) {
  list.OnCompare = [](const Item& a, const Item& b, int32_t direction) {
    const int c = a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
    // Multiplying by the direction flips the order; a context of 0 would make all keys compare
    // equal.
    return c * direction;
  };
  list.SetCompareContext(1);
}

std::vector<int> Keys(const TSortedList<Item>& list) {
  std::vector<int> keys;
  for (int i = 0; i < list.Count(); ++i) keys.push_back(list.Items(i)->key);
  return keys;
}

TEST(SortedListTest, AddKeepsCompareOrderAndFindGivesTheInsertionPlace) {
  TSortedList<Item> list;
  OrderByKey(list);
  for (int key : {5, 1, 9, 3}) list.Add(std::make_unique<Item>(Item{key}));
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 3, 5, 9}));
  int index = -1;
  EXPECT_TRUE(list.Find(Item{9}, index));
  EXPECT_EQ(index, 3);
  // A miss gives the index of the first larger key: 4 belongs before 5, at 2, and 10 after the
  // last item, at 4.
  EXPECT_FALSE(list.Find(Item{4}, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find(Item{10}, index));
  EXPECT_EQ(index, 4);
}

TEST(SortedListTest, SortFollowsTheCompareContext) {
  TSortedList<Item> list;
  OrderByKey(list);
  for (int key : {5, 1, 9}) list.Add(std::make_unique<Item>(Item{key}));
  list.SetCompareContext(-1);
  list.Sort();
  EXPECT_EQ(Keys(list), (std::vector<int>{9, 5, 1}));
  EXPECT_TRUE(list.Sorted());
}

}  // namespace
