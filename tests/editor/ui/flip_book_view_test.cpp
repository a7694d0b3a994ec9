/*
 * Exports small albums to a folder, loads them into the viewer and checks the result by page
 * numbers, by the commands it sends and by the colours it paints. Spread n shows book pages 2n and
 * 2n+1. The album's cover page supplies both ends of the book, its right half as the front cover
 * at spread 0 and its left half as the back cover at the last spread.
 */
#include "editor/ui/flipbook/flip_book_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "editor/flipbook/flip_book_error.h"
#include "editor/flipbook/flip_book_export.h"
#include "flipbook/flip_book_fixture.h"
#include "support/files.h"
#include "ui/flip_ui_events.h"
#include "ui/ui_test_app.h"

namespace editor {
namespace {

using flipbooktest::LeftColor;
using flipbooktest::RightColor;

const QColor kBackground(0x49, 0x61, 0x18);

// Compares channel by channel with a tolerance of 12, because the pages pass through JPEG files
// and do not come back with exact colours.
bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
         std::abs(a.blue() - b.blue()) <= 12;
}

// Unpacks red from bits 16 to 23, green from 8 to 15 and blue from the lowest eight; the top byte
// is ignored. 0xFF496118 gives (0x49, 0x61, 0x18).
QColor Colour(platform::TColor32 color) {
  return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

class FlipBookViewTest : public flipbooktest::FlipBookTest {
 protected:
  FlipBookViewTest() {
    view_.resize(800, 450);
    // With no animation a turn is finished when the call returns, so a test can grab the new
    // spread at once.
    view_.SetTurnDuration(0);
    view_.OnCommand = [this](const std::string& command, const std::string& arguments) {
      commands_.push_back(command + " " + arguments);
    };
  }
  void Export(int pageCount, int current) {
    MakeAlbum(pageCount);
    // A failed assertion leaves only this helper, so the book is then not loaded but the calling
    // test goes on.
    ASSERT_TRUE(ExportFlipBook(document_, folder_, {800, 400, true, current, 2 * current, false},
                               nullptr, nullptr));
    view_.Load(folder_);
  }
  QImage Shot() { return view_.grab().toImage(); }
  // The colour a quarter of the book in from the left or the right edge.
  QColor LeftSide() {
    // Row 225 is the middle of the 450 pixel high view. For a book 800 wide at x = 0 this samples
    // x = 200, and RightSide samples x = 599, both well away from the fold and the edges.
    return Shot().pixelColor(view_.BookRect().left() + view_.BookRect().width() / 4, 225);
  }
  QColor RightSide() {
    return Shot().pixelColor(view_.BookRect().right() - view_.BookRect().width() / 4, 225);
  }
  // The fraction runs across the book's width, not the view's: 0.75 falls on the right page and
  // 0.25 on the left.
  void Click(double fraction) {
    const QRect book = view_.BookRect();
    fliptest::Click(
        view_, QPoint(book.left() + static_cast<int>(book.width() * fraction), book.center().y()));
  }

  std::filesystem::path folder_ = dir_ / "book";
  // Must stay declared before view_: members are built in this order, and a widget needs the
  // application to exist.
  QApplication& app_ = foundation::App();
  TFlipBookView view_;
  std::vector<std::string> commands_;
};

TEST_F(FlipBookViewTest, OpensAtTheFirstPageShowingTwoFacingPages) {
  Export(4, 1);
  EXPECT_EQ(view_.Spread(), 1);
  EXPECT_EQ(view_.LeftPage(), 2);
  EXPECT_EQ(view_.RightPage(), 3);
  const QImage shot = Shot();
  // Kept in the build tree for a look at what the viewer shows.
  shot.save(QStringLiteral(PB_BINARY_DIR "/tests/flip_book_view.png"));
  // The 800 x 400 book leaves 50 of the view's 450 rows free, split into 25 above and 25 below.
  EXPECT_EQ(view_.BookRect(), QRect(0, 25, 800, 400));
  EXPECT_TRUE(Near(LeftSide(), Colour(LeftColor(1)))) << LeftSide().name().toStdString();
  EXPECT_TRUE(Near(RightSide(), Colour(RightColor(1)))) << RightSide().name().toStdString();
  EXPECT_TRUE(Near(shot.pixelColor(400, 5), kBackground));
  EXPECT_TRUE(commands_.empty()) << "the pages of the first spread are there already";
}

TEST_F(FlipBookViewTest, ClicksAndKeysTurnThePagesAndAskForThem) {
  Export(4, 1);
  Click(0.75);
  EXPECT_EQ(view_.Spread(), 2);
  EXPECT_TRUE(Near(LeftSide(), Colour(LeftColor(2))));
  Click(0.25);
  EXPECT_EQ(view_.Spread(), 1);
  fliptest::Key(view_, Qt::Key_End);
  EXPECT_EQ(view_.Spread(), 4);
  EXPECT_EQ(view_.LeftPage(), 8) << "the back cover alone on the left";
  // Zero means no page on that side, although the command for this spread still names the pair
  // 8/9.
  EXPECT_EQ(view_.RightPage(), 0);
  EXPECT_TRUE(Near(LeftSide(), Colour(LeftColor(0))));
  EXPECT_TRUE(Near(RightSide(), kBackground));
  fliptest::Key(view_, Qt::Key_Right);
  EXPECT_EQ(view_.Spread(), 4) << "nothing after the back cover";
  fliptest::Key(view_, Qt::Key_Home);
  EXPECT_EQ(view_.LeftPage(), 0);
  EXPECT_EQ(view_.RightPage(), 1) << "the front cover alone on the right";
  EXPECT_TRUE(Near(RightSide(), Colour(RightColor(0))));
  fliptest::Key(view_, Qt::Key_Left);
  // Six inputs moved the book but only four commands are listed from the turns that changed the
  // spread: Right at the back cover and Left at the front cover send nothing.
  EXPECT_EQ(commands_,
            (std::vector<std::string>{"onFlip 4/5", "onFlip 2/3", "onFlip 8/9", "onFlip 0/1"}));
}

TEST_F(FlipBookViewTest, AnimatesATurnAndEndsOnTheNewSpread) {
  Export(4, 1);
  view_.SetTurnDuration(100);
  view_.show();
  view_.TurnForward();
  // The spread number changes as soon as the turn starts; the picture is checked only after twice
  // the turn's duration.
  EXPECT_EQ(view_.Spread(), 2);
  fliptest::Pump(200);
  EXPECT_TRUE(Near(LeftSide(), Colour(LeftColor(2))));
  EXPECT_TRUE(Near(RightSide(), Colour(RightColor(2))));
}

TEST_F(FlipBookViewTest, APageThatCannotBeReadShowsWhite) {
  Export(4, 1);
  // Damaged after loading, so only a read made during the turns below can meet the bad data. The
  // right half of the spread has its own file and must still show.
  testsupport::WriteFileBytes(folder_ / "BODY_0.jpg", "not a picture");
  view_.TurnForward();
  view_.TurnBack();
  EXPECT_TRUE(Near(LeftSide(), Qt::white)) << LeftSide().name().toStdString();
  EXPECT_TRUE(Near(RightSide(), Colour(RightColor(1))));
}

TEST_F(FlipBookViewTest, AFolderWithoutABookIsRefused) {
  // The folder exists but is empty, so the refusal is due to the missing book and not to a missing
  // folder.
  std::filesystem::create_directories(folder_);
  EXPECT_THROW(view_.Load(folder_), EFlipBookError);
}

}  // namespace
}  // namespace editor
