/*
 * Drives the wait for the resource browsers with hand-advanced timers and a view that records what
 * it is told. A wait starts with the window disabled and ends after all eight browser kinds have
 * reported, when the window comes back and the tabs and pages are shown. The loaded flags outlive
 * a wait, so a test that runs several clears them before each start. The last two tests check the
 * fixed tables of sort kinds and tab names.
 */
#include "editor/window/resource_wait.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/manual_timer.h"

namespace {

using editor::TBrowserKind;
using editor::TResourceWait;

// LoadAllBut and the loops below walk this list. A kind that the wait needs but that is not listed
// here would never report, and AllLoaded would stay false.
constexpr TBrowserKind kKinds[] = {
    TBrowserKind::Templates,   TBrowserKind::UserTemplates, TBrowserKind::Covers,
    TBrowserKind::Backgrounds, TBrowserKind::Cliparts,      TBrowserKind::Shapes,
    TBrowserKind::Frames,      TBrowserKind::Masks,
};

class TRecordingWaitView : public editor::IResourceWaitView {
 public:
  bool Enabled = true;
  int Busy = 0;  // the hourglasses shown and not taken back
  bool Cover = false;
  std::vector<std::string> Calls;

  void SetWindowEnabled(bool enabled) override { Enabled = enabled; }
  // A counter shows what a flag would hide: two shows without a take-back give 2, and one
  // take-back too many gives -1.
  void SetBusyCursor(bool busy) override { Busy += busy ? 1 : -1; }
  bool FirstPageIsCover() const override { return Cover; }
  void PagesChanged() override { Calls.emplace_back("pages"); }
  void ShowCoversTab() override { Calls.emplace_back("Tapas"); }
  void ChoosePredefinedTemplates() override { Calls.emplace_back("Predefinidas"); }
  void HideCollectionDownloads() override { Calls.emplace_back("no downloads"); }
  void ShowCollectionPages(const std::array<std::string, 4>& pages) override {
    // The joined names keep this entry apart from the bare "pages" of PagesChanged: {"c", "f",
    // "m", "s"} gives "pages c f m s".
    Calls.push_back("pages " + pages[0] + " " + pages[1] + " " + pages[2] + " " + pages[3]);
  }
};

class ResourceWaitTest : public ::testing::Test {
 protected:
  ResourceWaitTest() {
    // The factory goes in before the wait is built, so that its timer is a manual one. Wait is
    // optional to allow this order.
    platform::SetTimerFactory(&Timers);
    Wait.emplace(View);
  }
  ~ResourceWaitTest() override {
    // The wait goes first, while the factory and the manual timers it was built with are still in
    // place.
    Wait.reset();
    platform::SetTimerFactory(nullptr);
  }

  // Reports one item for each of the other seven kinds, which leaves the wait one report short.
  void LoadAllBut(TBrowserKind missing) {
    for (TBrowserKind kind : kKinds)
      if (kind != missing) Wait->BrowserLoaded(kind, 1);
  }

  platform::TManualTimers Timers;
  TRecordingWaitView View;
  std::optional<TResourceWait> Wait;
};

TEST_F(ResourceWaitTest, TheWindowStaysDisabledUntilEveryBrowserHasLoaded) {
  for (TBrowserKind last : kKinds) {
    // The flags of the round before are all set, and without this the new wait would have nothing
    // left to wait for.
    Wait->ClearLoaded();
    View.Calls.clear();
    Wait->Start(false, {"c", "f", "m", "s"});
    LoadAllBut(last);
    // Three intervals pass with one kind still out. Busy must stay at 1, so the repeated ticks may
    // not show another hourglass.
    Timers.Advance(TResourceWait::kWaitIntervalMs * 3);
    EXPECT_FALSE(View.Enabled) << TResourceWait::TabOf(last);
    EXPECT_EQ(View.Busy, 1) << "one hourglass for the whole wait";
    EXPECT_TRUE(Wait->Waiting());
    EXPECT_TRUE(View.Calls.empty());
    // A browser that loaded zero items still counts as loaded. It ends the wait, while HasItems
    // stays false for it.
    Wait->BrowserLoaded(last, 0);
    Timers.Advance(TResourceWait::kWaitIntervalMs);
    EXPECT_TRUE(View.Enabled) << TResourceWait::TabOf(last);
    EXPECT_EQ(View.Busy, 0);
    EXPECT_FALSE(Wait->Waiting()) << "the timer is off until the next opening";
    EXPECT_FALSE(Wait->HasItems(last));
  }
}

TEST_F(ResourceWaitTest, OnceLoadedTheCoverOrTheTemplatesTabAndTheCollectionPagesShow) {
  // The cover flag chooses between "Tapas" and "Predefinidas", and batch replaces the collection
  // pages with "no downloads". The order of the calls is part of the expectation.
  const struct {
    const char* name;
    bool cover, batch;
    std::vector<std::string> calls;
  } cases[] = {
      {"album", false, false, {"pages", "Predefinidas", "pages c f m s"}},
      {"book", true, false, {"pages", "Tapas", "pages c f m s"}},
      {"batch", false, true, {"pages", "Predefinidas", "no downloads"}},
  };
  for (const auto& c : cases) {
    Wait->ClearLoaded();
    View.Calls.clear();
    View.Cover = c.cover;
    Wait->Start(c.batch, {"c", "f", "m", "s"});
    LoadAllBut(TBrowserKind::Masks);
    Wait->BrowserLoaded(TBrowserKind::Masks, 2);
    Timers.Advance(TResourceWait::kWaitIntervalMs);
    EXPECT_EQ(View.Calls, c.calls) << c.name;
    // The closing calls may run only once per wait. The recorder only appends, so an unchanged
    // size after two more intervals means nothing was called again.
    Timers.Advance(TResourceWait::kWaitIntervalMs * 2);
    EXPECT_EQ(View.Calls.size(), c.calls.size()) << c.name;
  }
}

TEST_F(ResourceWaitTest, AnOpeningClearsTheLoadedFlags) {
  // No wait is started here: the reports set the flags on their own.
  LoadAllBut(TBrowserKind::Templates);
  Wait->BrowserLoaded(TBrowserKind::Templates, 3);
  ASSERT_TRUE(Wait->AllLoaded());
  EXPECT_TRUE(Wait->HasItems(TBrowserKind::Templates));
  Wait->ClearLoaded();
  for (TBrowserKind kind : kKinds) EXPECT_FALSE(Wait->Loaded(kind)) << TResourceWait::TabOf(kind);
  EXPECT_FALSE(Wait->AllLoaded());
}

TEST(ResourceTabs, EachBrowserIsSortedByItsKind) {
  // Templates and user templates share the tab "Plantillas" but differ in sort kind, 3 against 1,
  // so the tab alone does not settle the sorting.
  const struct {
    TBrowserKind kind;
    int sort;
    const char* tab;
  } cases[] = {
      {TBrowserKind::Covers, 3, "Tapas"},
      {TBrowserKind::Templates, 3, "Plantillas"},
      {TBrowserKind::UserTemplates, 1, "Plantillas"},
      {TBrowserKind::Backgrounds, 4, "Fondos"},
      {TBrowserKind::Cliparts, 0, "Cliparts"},
      {TBrowserKind::Frames, 0, "Marcos"},
      {TBrowserKind::Masks, 0, "Máscaras"},
      {TBrowserKind::Shapes, 0, "Formas"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TResourceWait::SortKindOf(c.kind), c.sort) << c.tab;
    EXPECT_STREQ(TResourceWait::TabOf(c.kind), c.tab);
  }
}

TEST(ResourceTabs, OnlyTheTabsOfTheProductsKindsStay) {
  using Tabs = std::vector<std::string>;
  EXPECT_EQ(TResourceWait::AbsentTabs(true, true, true, true), Tabs{});
  // Only the third flag is false and only "Máscaras" comes back, so that position belongs to the
  // masks. With all four false the tabs come in the fixed order below.
  EXPECT_EQ(TResourceWait::AbsentTabs(true, true, false, true), Tabs{"Máscaras"});
  EXPECT_EQ(TResourceWait::AbsentTabs(false, false, false, false),
            (Tabs{"Cliparts", "Marcos", "Máscaras", "Formas"}));
}

}  // namespace
