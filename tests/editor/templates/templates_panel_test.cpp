// The templates tab: types and picture counts, the type check against the page, the filtered
// browsers, saving the current page as a user template and deleting one.
#include "editor/templates/templates_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/templates/template_page_type.h"
#include "packages/template_index.h"
#include "packages/template_package.h"
#include "persist/persist_manager_fixture.h"
#include "persist/save_fault_check.h"
#include "platform/manual_timer.h"
#include "recording_messages.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/thumbs/thumbnail_viewer.h"
#include "support/files.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

// The picture count offered by the filter is the sum of BShapeCounterH and BShapeCounterV: d4 with
// 2 and 2 counts as 4, s3 with 2 and 1 as 3.
constexpr const char* kProductIndex =
    "<?xml version=\"1.0\"?>\r\n<index>\r\n"
    "<Simples><item Filename=\"s2.nvb\" BShapeCounterH=\"2\" BShapeCounterV=\"0\" Auto=\"-1\"/>"
    "<item Filename=\"s3.nvb\" BShapeCounterH=\"2\" BShapeCounterV=\"1\" Auto=\"0\"/></Simples>\r\n"
    "<Dobles><item Filename=\"d3.nvb\" BShapeCounterH=\"3\" BShapeCounterV=\"0\" Auto=\"0\"/>"
    "<item Filename=\"d4.nvb\" BShapeCounterH=\"2\" BShapeCounterV=\"2\" Auto=\"-1\"/></Dobles>\r\n"
    "<Primera_pagina><item Filename=\"p1.nvb\" BShapeCounterH=\"1\" BShapeCounterV=\"0\" "
    "Auto=\"-1\"/></Primera_pagina>\r\n</index>\r\n";

// Only u6, with 4 and 2, brings the count 6 into the list. There is no Primera_pagina section, so
// that type leaves the user's browser empty.
constexpr const char* kUserIndex =
    "<?xml version=\"1.0\"?>\r\n<index>\r\n"
    "<Simples><item Filename=\"u3.nvb\" BShapeCounterH=\"3\" BShapeCounterV=\"0\" "
    "Auto=\"0\"/></Simples>\r\n"
    "<Dobles><item Filename=\"u6.nvb\" BShapeCounterH=\"4\" BShapeCounterV=\"2\" "
    "Auto=\"0\"/></Dobles>\r\n</index>\r\n";

std::vector<std::string> Texts(const TOptionList& list) {
  std::vector<std::string> texts;
  for (const foundation::TV& item : list.Items()) texts.push_back(item.Key);
  return texts;
}

// Gives the position in list order, which is what Choose takes, or kNone when the text isn't
// listed.
int IndexOf(const TOptionList& list, const std::string& text) {
  const std::vector<std::string> texts = Texts(list);
  const auto found = std::ranges::find(texts, text);
  return found == texts.end() ? TOptionList::kNone : static_cast<int>(found - texts.begin());
}

// The names of the browser's shown viewers, sorted, without folder and extension.
std::string Shown(sources::TFrameEntradaSingle& browser) {
  std::vector<std::string> names;
  // A filter hides viewers but leaves them in the browser, so visibility, not the number of
  // viewers, tells what it let through.
  for (const auto& viewer : browser.GetViewers())
    if (viewer->Visible()) names.push_back(fs::path(viewer->FileName()).stem().string());
  // Sorted by name, so that the browser's own order, by date after a save, doesn't affect the
  // comparison.
  std::ranges::sort(names);
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

// An album of a single cover and spreads "EE", "EE", then "P", "NE", "EN", "NN", with an open
// template whose browsers show the thumbnails of its index and of the user's index.
class TemplatesPanelTest : public persisttest::PersistManagerFixture {
 protected:
  // The steps build on each other: the index file is on disk before TIndex is created on it, the
  // template is complete before the panel gets it, and the browsers are attached before thumbnails
  // are loaded. The manual timers are installed before the panel exists, so that tests can run its
  // delete delay by hand.
  TemplatesPanelTest() {
    platform::SetTimerFactory(&timers_);
    albumtest::AddPages(Document(), {"P", "NE", "EN", "NN"});
    template_.UnpackedFolder = dir_ / "template";
    fs::create_directories(template_.GetTemplatesDir());
    const fs::path productIndex = template_.GetTemplatesDir() / "index.xml";
    testsupport::WriteFileBytes(productIndex, kProductIndex);
    template_.Index = std::make_shared<packages::TIndex>(productIndex);
    panel_ = std::make_unique<TTemplatesPanel>(messages_, Manager);
    panel_->SetTemplate(&template_);
    panel_->SetBrowsers(&predefined_, &mine_);
    predefined_.LoadPhotoFiles(
        Thumbnails(template_.GetTemplatesDir() / ".thumbs", {"s2", "s3", "d3", "d4", "p1"}));
  }
  // The factory is global and points at timers_, a member of this fixture, so it is taken back
  // before that member is destroyed.
  ~TemplatesPanelTest() override { platform::SetTimerFactory(nullptr); }

  // A thumbnail belongs to an index entry by its name without extension: s2.png stands for s2.nvb.
  // The names passed here therefore have to equal those in the index.
  std::vector<std::string> Thumbnails(const fs::path& folder,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names)
      files.push_back(Png(name + ".png", 0xFF808080, folder).string());
    return files;
  }
  // Puts the user's index on disk. Tests that expect its counts in the filter call this before
  // FillTemplateFilters.
  void WithUserTemplates() {
    fs::create_directories(panel_->MyTemplatesDir());
    testsupport::WriteFileBytes(panel_->UserIndexFile(), kUserIndex);
    mine_.LoadPhotoFiles(Thumbnails(panel_->ThumbsDir(), {"u3", "u6"}));
  }
  // Acts as the user does, in two steps: select the row, then report the change. The type is
  // checked against the page passed in.
  void ChooseType(const std::string& type, const album::TPage* page) {
    panel_->Types().Choose(IndexOf(panel_->Types(), type));
    panel_->FilterChanged(page);
  }
  // Without a page there is no type check, so a type chosen beforehand stands, even
  // Primera_pagina.
  void ChooseCount(const std::string& count) {
    panel_->Counts().Choose(IndexOf(panel_->Counts(), count));
    panel_->FilterChanged(nullptr);
  }
  album::TPage& Page(int index) { return *Document().GetPage(index); }

  // Members are destroyed in reverse order, so panel_ goes first, while the messages, browsers,
  // template and timers it works with still exist.
  platform::TManualTimers timers_;
  packages::TNVT template_;
  sources::TFrameEntradaSingle predefined_, mine_;
  editortest::TRecordingMessages messages_;
  std::unique_ptr<TTemplatesPanel> panel_;
};

TEST_F(TemplatesPanelTest, TheFiltersListTheIndexTypesAndEveryPictureCount) {
  WithUserTemplates();
  panel_->FillTemplateFilters();
  // "Todas" is no section of the index; it is added behind the sections and chosen at first.
  EXPECT_EQ(Texts(panel_->Types()),
            (std::vector<std::string>{"Simples", "Dobles", "Primera_pagina", "Todas"}));
  EXPECT_EQ(panel_->Types().ChosenText(), "Todas");
  // The counts are the distinct sums over both indexes: 2, 3, 3, 4 and 1 from the template, 3 and
  // 6 from the user. No template has 5 pictures, so 5 isn't offered.
  EXPECT_EQ(Texts(panel_->Counts()), (std::vector<std::string>{"--", "1", "2", "3", "4", "6"}));
  EXPECT_EQ(panel_->Counts().ChosenText(), "--");
}

TEST_F(TemplatesPanelTest, AnIndexOfSinglesOnlyOffersSimplesWithoutTodas) {
  testsupport::WriteFileBytes(
      template_.GetTemplatesDir() / "index.xml",
      "<index><Simples><item Filename=\"s1.nvb\" BShapeCounterH=\"1\" BShapeCounterV=\"0\" "
      "Auto=\"-1\"/></Simples></index>");
  // Reset comes after the rewrite and before the fill, so that the filters reflect the new content
  // and not what the fixture wrote.
  template_.Index->Reset();
  panel_->FillTemplateFilters();
  EXPECT_EQ(Texts(panel_->Types()), std::vector<std::string>{"Simples"});
  EXPECT_EQ(panel_->Types().ChosenText(), "Simples");
}

TEST_F(TemplatesPanelTest, EachPageTypeOffersItsOwnList) {
  struct Case {
    int page;
    std::vector<std::string> offered;
  };
  // The added pages follow the cover (0) and the two "EE" spreads (1 and 2), which makes 3 the
  // "P", 4 the "NE", 5 the "EN" and 6 the "NN" page.
  const Case cases[] = {
      {3, {"Simples"}},       {1, {"Todas", "Simples", "Dobles"}}, {4, {"Primera_pagina"}},
      {5, {"Ultima_pagina"}}, {6, {"Dobles_no_editable"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TTemplatePageType::Of(Page(c.page)).Offered, c.offered) << "page " << c.page;
}

TEST_F(TemplatesPanelTest, TheTypeCheckForcesWhatThePageAccepts) {
  struct Case {
    const char* name;
    int page;
    const char* chosen;
    const char* message;  // nullptr: none
    const char* result;   // empty: nothing chosen
  };
  // After a refusal the panel chooses a type that the page does accept: Simples for the single
  // page, Dobles for the spread, Primera_pagina for the first inner page. Page 5 accepts only
  // Ultima_pagina, which this index lacks, so the choice ends up empty.
  const Case cases[] = {
      {"a single page takes singles", 3, "Simples", nullptr, "Simples"},
      {"a single page refuses doubles", 3, "Dobles", TTemplatePageType::kSingleOnlyText, "Simples"},
      {"a spread takes all", 1, "Todas", nullptr, "Todas"},
      {"a spread takes singles", 1, "Simples", nullptr, "Simples"},
      {"a spread refuses the first inner page's", 1, "Primera_pagina",
       TTemplatePageType::kNotAcceptedText, "Dobles"},
      {"the first inner page takes its own", 4, "Primera_pagina", nullptr, "Primera_pagina"},
      {"the first inner page refuses doubles", 4, "Dobles", TTemplatePageType::kNotAcceptedText,
       "Primera_pagina"},
      {"the last page's type is not listed: nothing chosen", 5, "Todas",
       TTemplatePageType::kNotAcceptedText, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with refilled filters and no messages, so that the comparison below sees
    // only what this choice caused.
    panel_->FillTemplateFilters();
    messages_.Informations.clear();
    ChooseType(c.chosen, &Page(c.page));
    EXPECT_EQ(messages_.Informations,
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(panel_->Types().ChosenText(), c.result);
  }
}

TEST_F(TemplatesPanelTest, BothBrowsersShowTheTemplatesOfTheTypeAndCount) {
  WithUserTemplates();
  struct Case {
    const char* type;
    const char* count;
    const char* predefined;
    const char* mine;
  };
  // "Todas" covers Simples and Dobles but not Primera_pagina: p1 stays hidden even when no count
  // is set. An empty string means that no viewer is left visible.
  const Case cases[] = {
      {"Todas", "--", "d3 d4 s2 s3", "u3 u6"}, {"Todas", "3", "d3 s3", "u3"},
      {"Simples", "--", "s2 s3", "u3"},        {"Dobles", "4", "d4", ""},
      {"Primera_pagina", "--", "p1", ""},      {"Dobles", "6", "", "u6"},
  };
  panel_->FillTemplateFilters();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.count);
    // Choosing the type alone doesn't filter yet; the FilterChanged call inside ChooseCount
    // applies type and count together.
    panel_->Types().Choose(IndexOf(panel_->Types(), c.type));
    ChooseCount(c.count);
    EXPECT_EQ(Shown(predefined_), c.predefined);
    EXPECT_EQ(Shown(mine_), c.mine);
  }
}

TEST_F(TemplatesPanelTest, TheFirstInnerPageFiltersBothBrowsersToItsSection) {
  WithUserTemplates();
  panel_->FillTemplateFilters();
  // PagesChanged adapts the type list to the page instead of judging a choice of the user. Page 4
  // leaves one type in the list, both browsers follow it, and no message appears.
  panel_->PagesChanged(Page(1));
  EXPECT_EQ(Shown(predefined_), "d3 d4 s2 s3");
  panel_->PagesChanged(Page(4));
  EXPECT_EQ(Texts(panel_->Types()), std::vector<std::string>{"Primera_pagina"});
  EXPECT_EQ(Shown(predefined_), "p1");
  EXPECT_EQ(Shown(mine_), "");
  EXPECT_TRUE(messages_.Informations.empty());
}

TEST_F(TemplatesPanelTest, TheSameTypeAndCountAreNotAppliedAgain) {
  panel_->FillTemplateFilters();
  // A count of 0 sets no limit: s2 and s3 both remain, with 2 and 3 pictures.
  panel_->ApplyTemplateFilter("Simples", 0);
  ASSERT_EQ(Shown(predefined_), "s2 s3");
  // Showing all viewers by hand undoes the filter without telling the panel. The repeated call
  // then leaves them all visible, because type and count equal those applied last; "Dobles"
  // differs and filters again.
  for (const auto& viewer : predefined_.GetViewers()) viewer->SetVisible(true);
  panel_->ApplyTemplateFilter("Simples", 0);
  EXPECT_EQ(Shown(predefined_), "d3 d4 p1 s2 s3") << "nothing filtered again";
  panel_->ApplyTemplateFilter("Dobles", 0);
  EXPECT_EQ(Shown(predefined_), "d3 d4");
}

class UserTemplatesTest : public TemplatesPanelTest {
 protected:
  // The first spread with two landscape frames and one portrait frame, as the current page.
  void ThreeFrameSpread() {
    FillAlbum();
    album::TBitmapShape& upright = Frame(Page(1), 140, "u.png");
    // 20 wide and 40 high makes this the portrait frame, which the saved template counts in
    // BShapeCounterV.
    upright.SetDocBounds(140, 10, 20, 40);
    // AddCurrentPage saves the document's current page, so the spread has to be made current
    // first.
    Document().GoToPage(1);
  }
  // Looks at the disk and not at the index. The folder has to exist, since directory_iterator
  // throws on a missing one.
  std::vector<fs::path> Packages() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(panel_->MyTemplatesDir()))
      if (entry.path().extension() == ".nvb") files.push_back(entry.path());
    return files;
  }
  // Reads the user's index from disk with a TIndex of its own, so tests see what was written and
  // not what the panel holds in memory. Kind 0 is the section of the doubles, 2 that of the first
  // inner page.
  std::vector<packages::TTemplateInfo> Listed(int kind) {
    packages::TIndex index(panel_->UserIndexFile());
    std::vector<packages::TTemplateInfo> list;
    index.ListSection(list, kind, false, -1);
    return list;
  }
};

TEST_F(UserTemplatesTest, TheSavedPageIsIndexedWithItsFramesAndShownUnderMine) {
  ThreeFrameSpread();
  panel_->FillTemplateFilters();
  panel_->AddCurrentPage(Document());
  const std::vector<fs::path> packages = Packages();
  ASSERT_EQ(packages.size(), 1u);
  const std::string name = packages[0].stem().string();
  const std::vector<packages::TTemplateInfo> doubles = Listed(0);
  ASSERT_EQ(doubles.size(), 1u);
  // The section lists names without the .nvb extension, so the package's stem is compared.
  EXPECT_EQ(doubles[0].FileName, name);
  EXPECT_EQ(doubles[0].BShapeCounterH, 2);
  EXPECT_EQ(doubles[0].BShapeCounterV, 1);
  const fs::path thumbnail = panel_->ThumbsDir() / (name + ".bmp");
  EXPECT_TRUE(fs::exists(thumbnail));
  // No user templates were set up here, so the one viewer has to come from the save itself.
  ASSERT_EQ(mine_.GetViewerCount(), 1);
  EXPECT_EQ(mine_.GetViewers()[0]->FileName(), thumbnail.string());
  EXPECT_EQ(Shown(mine_), name) << "shown at once";
  EXPECT_EQ(mine_.LastSortKind(), 1) << "sorted by date";
  EXPECT_EQ(panel_->Category(), TTemplatesPanel::TCategory::Mine);
}

TEST_F(UserTemplatesTest, EachFailedWriteOfTheSaveLeavesTheIndexAndAddsNothing) {
  ThreeFrameSpread();
  WithUserTemplates();
  // The counts are taken anew at every call, as the helper may run the save repeatedly. The
  // exception is rethrown after the checks, so that the failure still reaches the helper.
  const auto save = [&] {
    const size_t packages = Packages().size();
    const int viewers = mine_.GetViewerCount();
    try {
      panel_->AddCurrentPage(Document());
    } catch (...) {
      EXPECT_EQ(Packages().size(), packages) << "no package left behind";
      EXPECT_EQ(mine_.GetViewerCount(), viewers) << "no viewer added";
      throw;
    }
  };
  // The last argument recognises the new index: u6 and the saved page together make two doubles.
  // It ignores the path it gets, because Listed reads the user's index itself.
  persisttest::ExpectEachFailedWriteKeepsTheOldFile(
      panel_->UserIndexFile(), save, [&](const fs::path&) { return Listed(0).size() == 2; });
}

TEST_F(UserTemplatesTest, ADeclinedDeleteKeepsTemplateThumbnailAndIndexEntry) {
  ThreeFrameSpread();
  panel_->AddCurrentPage(Document());
  const fs::path thumbnail = mine_.GetViewers()[0]->FileName();
  // Makes the recorded question count as answered with no. Delete only starts the wait; the
  // question comes once kDeleteDelay has passed.
  messages_.Answer = false;
  mine_.GetViewers()[0]->Delete();
  EXPECT_TRUE(messages_.Confirmations.empty()) << "the question waits for the timer";
  timers_.Advance(TTemplatesPanel::kDeleteDelay);
  EXPECT_EQ(messages_.Confirmations, std::vector<std::string>{TTemplatesPanel::kDeleteQuestion});
  EXPECT_EQ(mine_.GetViewerCount(), 1);
  EXPECT_TRUE(fs::exists(thumbnail));
  EXPECT_EQ(Packages().size(), 1u);
  EXPECT_EQ(Listed(0).size(), 1u);
}

TEST_F(UserTemplatesTest, AConfirmedDeleteRemovesViewerThumbnailPackageAndIndexEntry) {
  ThreeFrameSpread();
  panel_->AddCurrentPage(Document());
  // The path is copied before the delete, because afterwards there is no viewer left to ask for
  // it.
  const fs::path thumbnail = mine_.GetViewers()[0]->FileName();
  messages_.Answer = true;
  mine_.GetViewers()[0]->Delete();
  timers_.Advance(TTemplatesPanel::kDeleteDelay);
  EXPECT_EQ(mine_.GetViewerCount(), 0);
  EXPECT_FALSE(fs::exists(thumbnail));
  EXPECT_TRUE(Packages().empty());
  EXPECT_TRUE(Listed(0).empty());
  // A repeating timer would ask again during these five further delays.
  timers_.Advance(TTemplatesPanel::kDeleteDelay * 5);
  EXPECT_EQ(messages_.Confirmations.size(), 1u) << "the timer ran once";
}

TEST_F(UserTemplatesTest, ATemplateOfTheFirstInnerPageIsFiledAndDeletedUnderItsSection) {
  // The section matters for both steps: the save files page 4 under it although the page is a
  // spread, and the delete has to find the entry there again.
  constexpr int kFirstInnerPage = 2;  // "Primera_pagina"
  Document().GoToPage(4);
  panel_->AddCurrentPage(Document());
  ASSERT_EQ(Listed(kFirstInnerPage).size(), 1u);
  messages_.Answer = true;
  mine_.GetViewers()[0]->Delete();
  timers_.Advance(TTemplatesPanel::kDeleteDelay);
  EXPECT_TRUE(Listed(kFirstInnerPage).empty());
  EXPECT_TRUE(Packages().empty());
}

TEST_F(UserTemplatesTest, AViewerGoneBeforeTheTimerIsNotAsked) {
  WithUserTemplates();
  mine_.GetViewers()[0]->Delete();
  // Clear removes the viewer while its delete is still waiting. When the timer fires there is
  // nothing to ask about, and u6 stays in the index.
  mine_.Clear();
  timers_.Advance(TTemplatesPanel::kDeleteDelay);
  EXPECT_TRUE(messages_.Confirmations.empty());
  EXPECT_EQ(Listed(0).size(), 1u);
}

TEST_F(UserTemplatesTest, OnlyAlbumsThatOpenWithACoverHaveUserTemplates) {
  EXPECT_TRUE(TTemplatesPanel::UserTemplatesEnabled(Document()));
  // The fixture's album begins with a single cover; this one gets nothing but spreads.
  NewDocument();
  albumtest::AddPages(Document(), {"EE", "EE"});
  EXPECT_FALSE(TTemplatesPanel::UserTemplatesEnabled(Document()));
}

}  // namespace
}  // namespace editor
