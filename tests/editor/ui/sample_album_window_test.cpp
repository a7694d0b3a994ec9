// The sample's ALB2020 product (20 x 20 cm, 24 pages) in the editor window as the program opens
// it: its template holds a cover and two spreads, and the window grows it to the product's page
// count when it shows the album.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>

#include "editor_window_fixture.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"

namespace {

namespace fs = std::filesystem;

class SampleAlbumWindow : public editortest::EditorWindowFixture {
 protected:
  album::TDocument& OpenSample() {
    persist::TPersistXML source(
        (fs::path(PB_SOURCE_DIR) / "resources" / "templates" / "alb2020.def").string());
    source.Kind = persist::TPersists::kOpenProject;
    persist::TPersistDoc adapter(&Document());
    source.Transfer(adapter, source);
    editor::TLoadRequest request;
    request.File = MakeTemplate("alb2020", "id=ALB2020\r\nversion=2\r\n", {});
    Facade.GetProduct().Chosen.Pages = 24;
    MakeWindow();
    Window->Model().SetRequest(request);
    Window->Model().OpenProject(false, dir_.path());
    album::TDocument& album = AlbumShown();
    Window->resize(1024, 768);
    Window->show();
    QCoreApplication::processEvents();
    return album;
  }

  // The part of the page view that differs from the view's own ground at its corner: the page.
  QRect ShownPage() {
    QCoreApplication::processEvents();
    const QImage shot = PageView().viewport()->grab().toImage();
    const QRgb ground = shot.pixel(0, 0);
    QRect page;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, y) != ground) page |= QRect(x, y, 1, 1);
    return page;
  }
};

// A spread the page count added is a spread of the template's, 40 x 20 cm: the window shows it
// twice as wide as high, as the template's own spreads.
TEST_F(SampleAlbumWindow, TheLastSpreadShowsTwiceAsWideAsHigh) {
  album::TDocument& album = OpenSample();
  ASSERT_EQ(album.GetPageCount(), 13) << "a cover and twelve spreads";
  auto* last = foundation::Child<QPushButton>(*Window, "btnultima");
  ASSERT_TRUE(ClickOn(*last));
  ASSERT_EQ(album.GetCurrentPage(), album.GetPage(12));
  const QRect view = PageView().viewport()->rect();
  const QRect page = ShownPage();
  ASSERT_TRUE(view.adjusted(2, 2, -2, -2).contains(page)) << "the page in the view";
  ASSERT_GT(page.height(), 20);
  const double ratio = static_cast<double>(page.width()) / page.height();
  EXPECT_NEAR(ratio, 2.0, 0.1) << page.width() << " x " << page.height() << " pixels";
}

}  // namespace
