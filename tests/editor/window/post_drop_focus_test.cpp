/*
 * Checks, with timers advanced by hand, that keyboard focus is requested one interval after a drop
 * and not during it.
 */
#include "editor/window/post_drop_focus.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/manual_timer.h"

namespace {

using editor::TDropFocus;

TEST(PostDropFocus, EachTimerFocusesOnceAfterTheDropHasFinished) {
  platform::TManualTimers timers;
  platform::SetTimerFactory(&timers);
  {
    // The inner block ends the life of focus while the manual timers are still installed as the
    // factory.
    editor::TPostDropFocus focus;
    std::vector<TDropFocus> focused;
    focus.OnFocus = [&](TDropFocus kind) { focused.push_back(kind); };
    for (TDropFocus kind :
         {TDropFocus::MemoText, TDropFocus::TextContent, TDropFocus::BubbleText}) {
      focused.clear();
      focus.Start(kind);
      EXPECT_TRUE(focus.Pending(kind));
      EXPECT_TRUE(focused.empty()) << "not inside the drop";
      timers.Advance(editor::TPostDropFocus::kIntervalMs);
      EXPECT_EQ(focused, std::vector<TDropFocus>{kind});
      timers.Advance(editor::TPostDropFocus::kIntervalMs * 5);
      EXPECT_EQ(focused.size(), 1u) << "one tick";
      EXPECT_FALSE(focus.Pending(kind));
    }
    // None starts no timer: focused still holds the BubbleText entry of the last round, so its
    // size stays 1.
    focus.Start(TDropFocus::None);
    timers.Advance(editor::TPostDropFocus::kIntervalMs);
    EXPECT_TRUE(focused.size() == 1u);
  }
  platform::SetTimerFactory(nullptr);
}

}  // namespace
