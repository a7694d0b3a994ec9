// The text box and the page-number text: shared interface, journal, storage and painting.
#include "album/shapes/memo_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "album/shapes/old_style_text.h"
#include "album/shapes/text_shape.h"
#include "engine/shapes/dtp_command.h"
#include "platform/color.h"

namespace album {
namespace {

using platform::TColor32;

// A box of 40 x 10 mm is therefore painted into 160 x 40 pixels.
constexpr float kScale = 4;  // pixels per millimetre of the test renderings

uint8_t Alpha(TColor32 c) { return platform::AlphaComponent(c); }

// Zero means that not one pixel was touched, which lets the tests tell drawn from blank without
// knowing colours or glyph shapes.
uint8_t MaxAlpha(const platform::TBitmap32& bitmap) {
  uint8_t most = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) most = std::max(most, Alpha(bitmap.Pixel(x, y)));
  return most;
}

// Puts one page in the document, which Add needs because it places its boxes on page 0.
class TextBox : public albumtest::AlbumTest {
 protected:
  TextBox() { albumtest::AddPages(Document(), {"P"}); }

  template <class T = TMemoShape>
  T& Add(const std::string& text, float width = 40, float height = 10) {
    // The page takes ownership, so the reference is taken before the pointer is moved away and
    // stays usable while the page keeps the box.
    auto memo = std::make_unique<T>();
    T& added = *memo;
    Document().GetPage(0)->AddShape(std::move(memo));
    added.SetDocBounds(10, 10, width, height);
    added.SetFontName("DejaVu Sans");
    // Set after the font name, because picking a font outside a bulk update switches the old style
    // off.
    added.SetOldStyle(true);
    added.SetFontHeight(4);
    added.SetText(text);
    return added;
  }

  // Paints the box alone, from its own origin, onto a new bitmap. Tests that expect alpha 0 rely
  // on that bitmap starting fully transparent.
  static platform::TBitmap32 Paint(TMemoShape& memo, engine::TDeviceType mode) {
    platform::TBitmap32 target(static_cast<int>(memo.DocWidth() * kScale),
                               static_cast<int>(memo.DocHeight() * kScale));
    engine::TdtpPaintInfo info;
    info.Mode = mode;
    info.Scale = kScale;
    memo.PaintTo(target, {0, 0, memo.DocWidth(), memo.DocHeight()}, true, info);
    return target;
  }
};

// Both classes run through the same checks. The setters for the empty flag, file name and stretch
// accept a value that the getters then ignore: a text box is never empty, has no file and always
// stretches. Swapping is allowed between the two classes but not with a TTextShape.
TEST_F(TextBox, SharedInterfaceOfTextBoxesAndPageNumbers) {
  TMemoShape& memo = Add("Hola");
  TMemoNumPagShape& number = Add<TMemoNumPagShape>("3");
  TTextShape line;
  for (TMemoShape* box : {&memo, static_cast<TMemoShape*>(&number)}) {
    SCOPED_TRACE(box->ClassName());
    box->SetEmpty(true);
    box->SetFileName("a.png");
    box->SetStretchShape(false);
    EXPECT_TRUE(box->GetStretchShape());
    EXPECT_FALSE(box->GetEmpty());
    EXPECT_EQ(box->GetFileName(), "");
    EXPECT_EQ(box->GetStateTemplates(true), nullptr);
    EXPECT_EQ(box->CreateEmptyTwin(), nullptr);
    EXPECT_TRUE(box->CanSwapContent(&memo));
    EXPECT_TRUE(box->CanSwapContent(&number)) << "a page number is a text box too";
    EXPECT_FALSE(box->CanSwapContent(&line));
    box->SetAlwaysPrint(true);
    EXPECT_TRUE(box->GetAlwaysPrint());
  }
  memo.SetAllowEdit(true);
  memo.SetFixedContent(true);
  EXPECT_TRUE(memo.GetFixedContent());
  EXPECT_FALSE(memo.AllowEdit()) << "fixed content is not edited in place";
  // Fixed content also refuses a swap that the loop above allowed.
  EXPECT_FALSE(memo.CanSwapContent(&number));
}

// One lock switches off moving, resizing and rotating together. The journal entry stores the value
// to go back to, so locking records "0", and undoing it leaves "-1", the stored form of true, for
// the redo.
TEST_F(TextBox, TheGeometryLockIsJournalledAndUndone) {
  TMemoShape& memo = Add("Hola");
  // Drops the entries that building the box may have left, so the count of 1 below belongs to the
  // lock alone.
  Document().ClearUndo();
  memo.SetFixedParams(true);
  EXPECT_FALSE(memo.AllowMove());
  EXPECT_FALSE(memo.AllowResize());
  EXPECT_FALSE(memo.AllowRotate());
  ASSERT_EQ(Document().GetUndoCount(), 1);
  EXPECT_EQ(Document().GetUndoCommand(0)->PropertyName, "FixedParams:f");
  EXPECT_EQ(Document().GetUndoCommand(0)->Value, "0");

  Document().Undo();
  EXPECT_FALSE(memo.GetFixedParams());
  EXPECT_TRUE(memo.AllowMove());
  ASSERT_EQ(Document().GetRedoCount(), 1);
  EXPECT_EQ(Document().GetRedoCommand(0)->Value, "-1") << "the inverse entry";
  Document().Redo();
  EXPECT_TRUE(memo.GetFixedParams());

  Document().ClearUndo();
  // With the bypass on, the setter still runs but adds no entry to the cleared journal.
  memo.SetBypassUndos(true);
  memo.SetFixedParams(false);
  EXPECT_EQ(Document().GetUndoCount(), 0) << "bypassed";
}

// Saves a box whose values differ from the defaults, checks the order of the keys, and reads them
// into a second box. A node without any keys then shows what reading falls back to.
TEST_F(TextBox, StorageKeepsTheBoxsValuesAndReadsDefaults) {
  TMemoShape& memo = Add("Hola");
  memo.SetDefaultText("Escriba");
  memo.SetShadowEnabled(true);
  memo.SetFixedContent(true);
  memo.SetFixedParams(true);
  memo.SetAlwaysPrint(true);
  memo.SetColorFons(0x123456);
  memo.SetFonsTransparent(77);
  memo.SetVarDocwidth(true);
  memo.SetUseInAutoMatic(true);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Shape");
  memo.SaveToXml(node);
  const char* keys[] = {"SrcContent",  "ShadowEnabled", "FixedContent", "FixedParams",
                        "AlwaysPrint", "OldStyle",      "BackColor",    "TransparentBack",
                        "VarDocWidth", "UseInAutomatic"};
  // Collects only the listed keys, in document order, so other children of the node don't matter
  // but a missing, repeated or moved key fails the comparison.
  std::vector<std::string> order;
  for (pugi::xml_node child : node.children())
    if (std::find(std::begin(keys), std::end(keys), std::string(child.name())) != std::end(keys))
      order.emplace_back(child.name());
  EXPECT_EQ(order, std::vector<std::string>(std::begin(keys), std::end(keys)));

  TMemoShape copy;
  copy.LoadFromXml(node);
  EXPECT_EQ(copy.SrcContent(), "Escriba");
  EXPECT_TRUE(copy.GetShadowEnabled() && copy.GetFixedContent() && copy.GetFixedParams());
  EXPECT_TRUE(copy.GetAlwaysPrint() && copy.OldStyle() && copy.VarDocwidth());
  EXPECT_TRUE(copy.UseInAutoMatic());
  EXPECT_EQ(copy.ColorFons(), 0x123456u);
  EXPECT_EQ(copy.FonsTransparent(), 77);

  // The starting values of a box made by code differ from those of a box read from a bare node:
  // old style against new, and placeholder against empty source text. Loading must overwrite the
  // first with the second.
  TMemoShape made;
  EXPECT_TRUE(made.OldStyle()) << "a box made by code starts in the old style";
  EXPECT_EQ(made.SrcContent(), TMemoShape::kPlaceholderText);
  pugi::xml_document bare;
  made.LoadFromXml(bare.append_child("Shape"));
  EXPECT_FALSE(made.OldStyle()) << "a box read without the key is new-style";
  EXPECT_EQ(made.SrcContent(), "");
  EXPECT_EQ(made.ColorFons(), 0u);
}

// The bulk update stands for loading: there a font name is just a stored value and the style
// survives. Outside it the same call counts as a choice and turns the old style off.
TEST_F(TextBox, PickingAFontLeavesTheOldStyleExceptWhileLoading) {
  TMemoShape& memo = Add("Hola");
  Document().SetBulkUpdate(true);
  memo.SetFontName("DejaVu Serif");
  EXPECT_TRUE(memo.OldStyle());
  Document().SetBulkUpdate(false);
  memo.SetFontName("DejaVu Sans");
  EXPECT_FALSE(memo.OldStyle());
  EXPECT_EQ(memo.GetFontName(), "DejaVu Sans");
}

// A lone LF and a lone CR each count as one break and become CR LF, so the text splits into three
// lines.
TEST_F(TextBox, LineBreaksFromAnEditorAreKeptAsCrLf) {
  TMemoShape& memo = Add("uno\ndos\rtres");
  EXPECT_EQ(memo.Text(), "uno\r\ndos\r\ntres");
  EXPECT_EQ(memo.Lines().size(), 3u);
}

// The screen shows the placeholder in either style; output shows it only with the always-print
// flag. Every case adds another box to the page, but Paint draws just the one it is given.
TEST_F(TextBox, ThePlaceholderIsDrawnOnScreenAndInOutputOnlyWhenAlwaysPrinted) {
  struct TCase {
    const char* Name;
    bool OldStyle;
    engine::TDeviceType Mode;
    bool AlwaysPrint;
    bool Drawn;
  };
  const TCase cases[] = {
      {"old style on screen", true, engine::dtScreen, false, true},
      {"old style in output", true, engine::dtTransparent, false, false},
      {"old style in output, always printed", true, engine::dtTransparent, true, true},
      {"new style on screen", false, engine::dtScreen, false, true},
      {"new style in output", false, engine::dtTransparent, false, false},
      {"new style in output, always printed", false, engine::dtTransparent, true, true},
  };
  for (const TCase& c : cases) {
    TMemoShape& memo = Add(TMemoShape::kPlaceholderText, 60, 10);
    memo.SetOldStyle(c.OldStyle);
    memo.SetAlwaysPrint(c.AlwaysPrint);
    EXPECT_EQ(MaxAlpha(Paint(memo, c.Mode)) > 0, c.Drawn) << c.Name;
  }
}

// Opacity runs from 0 to 255 and is clamped at both ends: 300 paints as 255 and -5 as 0, while 128
// gives alpha 0x80. The first case shows that empty text doesn't suppress the background in
// output.
TEST_F(TextBox, TheBackgroundTakesItsOpacityClampedAndSystemColoursFromTheFixedTable) {
  struct TCase {
    const char* Name;
    bool OldStyle;
    const char* Text;
    platform::TColor Color;
    int Opacity;
    TColor32 Corner;
  };
  const TCase cases[] = {
      {"new style, empty text in output", false, "", platform::clRed, 128, 0x80FF0000},
      {"old style, opacity above 255", true, "x", platform::clRed, 300, 0xFFFF0000},
      {"old style, opacity below 0", true, "x", platform::clRed, -5, 0},
      {"old style, no background", true, "x", platform::clRed, 0, 0},
      {"system colour", true, "x", platform::clInfoBk, 255, 0xFFFFFFE1},
  };
  for (const TCase& c : cases) {
    TMemoShape& memo = Add(c.Text);
    memo.SetOldStyle(c.OldStyle);
    memo.SetColorFons(c.Color);
    memo.SetFonsTransparent(c.Opacity);
    const platform::TBitmap32 target = Paint(memo, engine::dtTransparent);
    // Samples two pixels in from the bottom right, for example (158, 38) in the 160 x 40 rendering
    // of a default box.
    const TColor32 corner = target.Pixel(target.Width() - 2, target.Height() - 2);
    // The page composes a translucent buffer by its alpha; an opaque one keeps its colour.
    EXPECT_EQ(Alpha(corner), Alpha(c.Corner)) << c.Name;
    if (Alpha(c.Corner) == 255) {
      EXPECT_EQ(corner, c.Corner) << c.Name;
    }
  }
}

// At 254 dpi a millimetre is 10 dots, so the 5 mm font gives lines of 50 dots and the 10 x 20 box
// a bitmap of 100 x 200.
TEST_F(TextBox, OldStyleLinesLoseTheirBreaksAndWidenTheRendering) {
  TOldStyleText::TBox box;
  box.FontName = "DejaVu Sans";
  box.FontHeightMm = 5;
  box.FontColor = platform::clBlack32;
  box.Width = 10;
  box.Height = 20;
  box.Dpi = 254;
  const TOldStyleText text(box);
  EXPECT_EQ(text.LineHeight(), 50);
  const platform::TBitmap32 plain = text.Render({u"ab"}, 0);
  EXPECT_EQ(plain.Width(), 100) << "the box's width in dots";
  EXPECT_EQ(plain.Height(), 200);
  // CR, LF and the pair must all be dropped before drawing; each rendering is compared pixel for
  // pixel with the one without a break.
  for (const std::u16string line : {u"ab\r", u"ab\n", u"ab\r\n"}) {
    const platform::TBitmap32 broken = text.Render({line}, 0);
    EXPECT_TRUE(std::equal(plain.Bits(), plain.Bits() + 100 * 200, broken.Bits()))
        << "the break draws nothing";
  }
  const std::u16string longest = u"WWWWWWWWWWWWWWWW";
  // The bitmap grows to the longest line when that exceeds the box, measured with the same font at
  // 50 dots. The shorter line beside it has no effect on the width.
  const platform::TBitmap32 wide = text.Render({u"ab\r\n", longest}, 0);
  EXPECT_GT(wide.Width(), 100);
  EXPECT_EQ(wide.Width(),
            engine::TBitmapText::Shared().TextExtent({"DejaVu Sans", 50, 0}, longest).Width);
}

// With eight equal neighbours the formula comes down to twice the centre less one neighbour: red 2
// * 60 - 40 = 80, green 2 * 30 - 40 = 20, blue 160 and alpha 100. Edge pixels lack a full ring of
// neighbours and keep their value.
TEST(OldStyleText, SharpeningWeighsTheCentreSixteenAgainstItsEightNeighbours) {
  platform::TBitmap32 bitmap(3, 3);
  bitmap.Clear(platform::Color32(40, 40, 40, 80));
  bitmap.SetPixel(1, 1, platform::Color32(60, 30, 100, 90));
  TOldStyleText::SharpenBitmap(bitmap);
  // (16 * centre - 8 * neighbour) div 8 on every channel, alpha too.
  EXPECT_EQ(bitmap.Pixel(1, 1), platform::Color32(80, 20, 160, 100));
  EXPECT_EQ(bitmap.Pixel(0, 0), platform::Color32(40, 40, 40, 80)) << "the border stays";
}

// With the 4 mm font a 5 mm box has room for one line and a 30 mm box for three. Wrapped lines
// count like typed ones, and the placeholder never overflows, even in a box 1 mm high.
TEST_F(TextBox, OverflowIsToldOnlyForTheCustomersText) {
  struct TCase {
    const char* Name;
    bool OldStyle;
    const char* Text;
    float Height;
    bool Overflows;
  };
  const TCase cases[] = {
      {"the untouched placeholder", true, TMemoShape::kPlaceholderText, 1, false},
      {"old style, three lines in one", true, "a\r\nb\r\nc", 5, true},
      {"old style, three lines in room", true, "a\r\nb\r\nc", 30, false},
      {"old style, one wrapped word too many", true, "uno dos tres cuatro cinco", 5, true},
      {"new style, three lines in one", false, "a\r\nb\r\nc", 5, true},
      {"new style, three lines in room", false, "a\r\nb\r\nc", 30, false},
  };
  for (const TCase& c : cases) {
    TMemoShape& memo = Add(c.Text, 20, c.Height);
    memo.SetOldStyle(c.OldStyle);
    // Lays the text out in the style just set, before the overflow is asked for.
    memo.UpdateTextLayout();
    EXPECT_EQ(memo.TextOverflows(), c.Overflows) << c.Name;
  }
}

// The background follows the text here: without a number, not even the white ground is painted in
// output. An ordinary text box differs, since its background is painted under empty text.
TEST_F(TextBox, APageNumberWithoutTextIsNotDrawnInOutput) {
  TMemoNumPagShape& number = Add<TMemoNumPagShape>("", 20, 8);
  EXPECT_EQ(number.FonsTransparent(), TMemoNumPagShape::kDefaultOpacity);
  EXPECT_EQ(MaxAlpha(Paint(number, engine::dtTransparent)), 0);
  number.SetText("7");
  const platform::TBitmap32 shown = Paint(number, engine::dtTransparent);
  EXPECT_EQ(Alpha(shown.Pixel(1, 1)), 205) << "its white ground at 205";
  number.SetText("");
  // Fixed content must not bring the empty number back into output.
  number.SetFixedContent(true);
  EXPECT_EQ(MaxAlpha(Paint(number, engine::dtTransparent)), 0) << "whatever its flags";
}

// Counts the refreshes of the editor's frame.
class CountingEditor : public IPropertyEditor {
 public:
  void SetShape(engine::TdtpShape* shape) override { Shown = shape; }
  void SetActive(bool) override {}
  engine::TdtpShape* GetShape() const override { return Shown; }
  void Refresh() override { ++Refreshes; }
  // Borrowed from the page, never deleted here.
  engine::TdtpShape* Shown = nullptr;
  int Refreshes = 0;
};

// The box shown decides: a change to another box leaves the count at 0. After the switch the test
// asks only for some refresh, not an exact number, so a setter may refresh more than once.
TEST_F(TextBox, AChangeRefreshesTheEditorThatShowsIt) {
  TMemoShape& memo = Add("Hola");
  TMemoShape& other = Add("Adiós");
  CountingEditor editor;
  Document().SetShapeEditor(&editor);
  editor.SetShape(&other);
  memo.SetText("Buenas");
  EXPECT_EQ(editor.Refreshes, 0);
  editor.SetShape(&memo);
  memo.SetText("Buenas tardes");
  EXPECT_GT(editor.Refreshes, 0);
  // The editor is a local of this test while the document belongs to the fixture, so it is
  // detached before it goes out of scope.
  Document().SetShapeEditor(nullptr);
}

// With margins of 10, a left of 5 is pushed to 10 and reported once. A width of 700 can't fit, so
// the box keeps its old bounds and reports nothing, whether or not an angle is passed. A page
// number skips the guard and takes even those bounds, without a report.
TEST_F(TextBox, MovesGoThroughTheGuardExceptForPageNumbers) {
  struct TCase {
    const char* Name;
    bool PageNumber;
    bool WithAngle;
    float Left, Width;
    const char* Bounds;
    int Told;
  };
  const TCase cases[] = {
      {"pushed inside the margin", false, false, 5, 50, "10 20 50 20", 1},
      {"too wide for the margins", false, false, 20, 700, "40 40 100 50", 0},
      {"too wide, with an angle", false, true, 20, 700, "40 40 100 50", 0},
      {"a page number as asked", true, false, 5, 700, "5 20 700 20", 0},
  };
  TPage& page = *Document().GetPage(0);
  page.SetMarginLeft(10);
  page.SetMarginTop(10);
  page.SetMarginRight(10);
  page.SetMarginBottom(10);
  for (const TCase& c : cases) {
    TMemoShape& memo = c.PageNumber ? Add<TMemoNumPagShape>("1") : Add("Hola");
    // Gives every case the same starting bounds before the counter is attached, so only the move
    // under test is counted.
    Document().SetBulkUpdate(true);
    memo.SetDocBounds(40, 40, 100, 50);
    Document().SetBulkUpdate(false);
    int told = 0;
    memo.OnGeometryChanged = [&](engine::TdtpShape*) { ++told; };
    if (c.WithAngle)
      memo.SetDocBoundsAngle(c.Left, 20, c.Width, 20, 0);
    else
      memo.SetDocBounds(c.Left, 20, c.Width, 20);
    // %g prints whole numbers without decimals, which lets the four bounds be compared as one
    // short string.
    char bounds[64];
    std::snprintf(bounds, sizeof bounds, "%g %g %g %g", memo.DocLeft(), memo.DocTop(),
                  memo.DocWidth(), memo.DocHeight());
    EXPECT_STREQ(bounds, c.Bounds) << c.Name;
    EXPECT_EQ(told, c.Told) << c.Name;
  }
}

}  // namespace
}  // namespace album
