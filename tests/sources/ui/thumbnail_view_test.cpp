/*
 * Paints, scrolls and resizes a thumbnail view over a frame of thirty pictures, and checks that
 * pictures are decoded as they come into view and that the frame's scroll position and columns
 * follow the widget. The fixture loads the frame before the view is sized and shown. Tests call
 * grab() to force painting, then look in the frame's viewers for what was decoded.
 */
#include "sources/ui/thumbnail_view.h"

#include <gtest/gtest.h>
#include <QScrollBar>

#include "sources/browser/frame_entrada_single.h"
#include "sources/sources_test_support.h"
#include "support/temp_dir.h"
#include "ui/ui_test_app.h"

namespace sources {
namespace {

class ThumbnailViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> files;
    for (int i = 0; i < 30; ++i) {
      const auto file = dir_ / (std::to_string(i) + ".jpg");
      WritePicture(file, 320, 240, 0xFF2040E0);
      files.push_back(file.string());
    }
    frame_.LoadPhotoFiles(files);
    view_.resize(TFrameEntradaSingle::kFrameWidth, TFrameEntradaSingle::kFrameHeight);
    view_.show();
    frame_.SortThumbnails(3);
  }

  QApplication& app_ = foundation::App();  // before the first widget
  testsupport::TempDir dir_;
  TFrameEntradaSingle frame_;
  // Declared after frame_, which it refers to, so it is destroyed first.
  TThumbnailView view_{frame_};
};

TEST_F(ThumbnailViewTest, PaintsTheCellsOnScreenAndDecodesNoOthers) {
  const QImage shot = view_.grab().toImage();
  const auto& viewers = frame_.GetViewers();
  // The first cell's frame at (1, 1) of a cell placed at (1, 5).
  EXPECT_EQ(shot.pixelColor(2, 6), QColor(Qt::black));
  int decoded = 0;
  for (const auto& viewer : viewers) decoded += viewer->GetDecodedImage() != nullptr;
  // Whole cells in a row: a viewport 465 wide gives (465 - 21) / 111 = 4 columns, so at most 12
  // decoded pictures.
  const int columns = (view_.viewport()->width() - 21) / 111;
  EXPECT_GT(decoded, 0);
  EXPECT_LE(decoded, columns * 3);  // the rows in view, never the folder
  EXPECT_EQ(viewers.back()->GetDecodedImage(), nullptr);
  for (const auto& viewer : viewers)
    if (viewer->GetDecodedImage() != nullptr) {
      // The files are 320 x 240, so a side within 200 shows that the decoded picture is a reduced
      // one.
      EXPECT_LE(viewer->GetDecodedImage()->Width(), 200);
      EXPECT_LE(viewer->GetDecodedImage()->Height(), 200);
    }
}

TEST_F(ThumbnailViewTest, TheScrollBarReachesTheLastRowAndScrollingDecodesIt) {
  QScrollBar* bar = view_.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  EXPECT_EQ(frame_.SB().ScrollY(), bar->maximum());
  view_.grab();
  EXPECT_NE(frame_.GetViewers().back()->GetDecodedImage(), nullptr);
}

TEST_F(ThumbnailViewTest, ResizingChangesTheColumns) {
  view_.resize(300, 184);
  EXPECT_EQ(frame_.ColumnCount(), TFrameEntradaSingle::ColumnsFor(view_.viewport()->width()));
  EXPECT_EQ(frame_.SB().Width(), view_.viewport()->width());
}

TEST_F(ThumbnailViewTest, FindsTheViewerUnderThePointer) {
  const auto& first = frame_.GetViewers().front();
  EXPECT_EQ(view_.ViewerAt(QPoint(first->Left() + 3, first->Top() + 3)), first.get());
  // The first cell starts at (1, 5), which leaves the corner outside it.
  EXPECT_EQ(view_.ViewerAt(QPoint(0, 0)), nullptr);
}

}  // namespace
}  // namespace sources
