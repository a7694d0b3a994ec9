/*
 * Checks the lookups that turn a stored class name into a page or shape, and the traits that tell
 * the page classes apart. Names go through the maps both ways: an entry creates an object, whose
 * ClassName must give back the name it was found by.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "album/document/double_tapa.h"
#include "album/document/tapa_simple.h"
#include "album/shapes/barcode_shape.h"

namespace album {
namespace {

TEST(PageClasses, ThePageMapKnowsTheFourKindsByTheirExactNames) {
  for (const char* name : {"TPage", "TDoublePage", "TDoubleTapa", "TTapaSimple"}) {
    const TPage::TPageClass* entry = TPage::PageClassByName(name);
    // ASSERT rather than EXPECT, because the entry is dereferenced on the next line.
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(std::string(entry->Create()->ClassName()), name);
  }
  // A lookup miss gives null: case counts, and a shape's name is not found among the pages.
  for (const char* name : {"tpage", "TDOUBLEPAGE", "TdtpPage", "", "TBitmapShape"})
    EXPECT_EQ(TPage::PageClassByName(name), nullptr) << name;
}

TEST(PageClasses, TheShapeMapKnowsTheAlbumShapesButNotTheBarcode) {
  for (const char* name :
       {"TBitmapShape", "TBackGround", "TTextShape", "TMemoShape", "TBubbleShape",
        "TMemoNumPagShape", "TClipartShape", "TFormaShape", "TCalendarShape"}) {
    const TPage::TShapeClass* entry = TPage::ShapeClassByName(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(std::string(entry->Create()->ClassName()), name);
  }
  for (const char* name : {TBarcodeShape::kClassName, "tbitmapshape", "TPage", "TdtpMemoShape"})
    EXPECT_EQ(TPage::ShapeClassByName(name), nullptr) << name;
}

TEST(PageClasses, KindsCoversAndClassNames) {
  struct TCase {
    std::unique_ptr<TPage> page;
    int kind;
    bool cover;
    bool single;
    int logicPages;
  };
  // Filled by push_back because the unique_ptr makes TCase move-only, and an initializer list
  // would have to copy it.
  std::vector<TCase> cases;
  cases.push_back({std::make_unique<TPage>(), 1, false, true, 1});
  cases.push_back({std::make_unique<TTapaSimple>(), 1, true, true, 1});
  cases.push_back({std::make_unique<TDoublePage>(), 2, false, false, 2});
  cases.push_back({std::make_unique<TDoubleTapa>(), 0, true, false, 2});
  for (const TCase& c : cases) {
    const std::string name = c.page->ClassName();
    SCOPED_TRACE(name);
    EXPECT_EQ(c.page->GetPageKind(), c.kind);
    EXPECT_EQ(c.page->IsCover(), c.cover);
    EXPECT_EQ(TPage::IsCoverClassName(name), c.cover);
    EXPECT_EQ(c.page->IsSinglePage(), c.single);
    EXPECT_EQ(c.page->GetLogicPagesCnt(), c.logicPages);
    EXPECT_TRUE(c.page->IsClassNamed(name));
    EXPECT_EQ(std::string(c.page->NewOfSameClass()->ClassName()), name);
  }
  // Answering to the base name is not plain inheritance: the double page does, the simple cover
  // does not.
  EXPECT_TRUE(TDoublePage().IsClassNamed("TPage"));
  EXPECT_FALSE(TTapaSimple().IsClassNamed("TPage"));
  EXPECT_TRUE(TDoublePage().SplitBackground());
  EXPECT_FALSE(TDoubleTapa().SplitBackground());
  // The reference cast throws std::bad_cast if the double cover does not implement ICoverPage.
  EXPECT_EQ(dynamic_cast<ICoverPage&>(*std::make_unique<TDoubleTapa>()).GetCoverSideCount(), 2);
}

}  // namespace
}  // namespace album
