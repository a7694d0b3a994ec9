/*
 * Drives drops onto the album document and checks what happens around them. A fake source plays
 * the drag, a millimetre point is turned into client pixels, and DragDrop gets both. What the item
 * does is set through its OnDrop handler, so a test can move a shape, add one, resize the page or
 * throw in mid-drop. Results are read from the event log, the undo caption, the document's
 * callbacks, a recording editor and the zoom mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "../fake_drag_source.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/background.h"
#include "engine/shapes/dtp_rectangle_shape.h"

namespace album {
namespace {

using albumtest::TFakeSource;
using ItemKind = IDragItem::TKind;
using SourceKind = IDragSource::TKind;

// Keeps what the document sends, in order, as two separate logs. A null shape is recorded too, and
// GetShape answers with the last entry, so the document reads back what it last set.
class TRecordingEditor : public IPropertyEditor {
 public:
  void SetShape(engine::TdtpShape* shape) override { Shapes.push_back(shape); }
  void SetActive(bool active) override { Active.push_back(active); }
  engine::TdtpShape* GetShape() const override { return Shapes.empty() ? nullptr : Shapes.back(); }
  void Refresh() override {}
  std::vector<engine::TdtpShape*> Shapes;
  std::vector<bool> Active;
};

// A wrap-around cover and a spread; the spread is the current page. The drop events are logged.
class DocumentDrop : public albumtest::AlbumTest {
 protected:
  // Page 0 is the cover and page 1 the spread, so a drop lands on the spread unless a test changes
  // the current page.
  DocumentDrop() {
    albumtest::AddPages(Document(), {"DC", "EE"});
    Document().SetCurrentPage(1);
    Document().SetAcceptedDropKinds(1942);
    Document().OnDropBegin = [this](TDocument*) { log_ += "begin "; };
    Document().OnDropEnd = [this](TDocument*) { log_ += "end"; };
  }

  template <class Shape = engine::TdtpRectangleShape>
  Shape& Add(TPage& page, float left) {
    auto created = std::make_unique<Shape>();
    // The reference is taken before the move because the pointer is empty afterwards; the shape
    // keeps its address and the page owns it.
    Shape& shape = *created;
    page.AddShape(std::move(created));
    shape.SetDocBounds(left, 10, 40, 30);
    return shape;
  }
  platform::TPoint At(float docX, float docY) {
    const platform::TFloatPoint p = Document().DocToClient({docX, docY});
    // The casts cut off the fraction of a pixel, so the document may see a point slightly short of
    // the one asked for.
    return {static_cast<int>(p.X), static_cast<int>(p.Y)};
  }
  void Drop(const IDragSource* source, float docX = 100, float docY = 100) {
    const platform::TPoint p = At(docX, docY);
    Document().DragDrop(source, p.X, p.Y);
  }

  std::string log_;
};

TEST_F(DocumentDrop, AnItemsDropIsOneUndoStep) {
  engine::TdtpShape& shape = Add(*Document().GetPage(1), 10);
  // Adding the shape is setup; clearing it away lets the empty caption after one undo prove that
  // the drop left a single step.
  Document().ClearUndo();
  TFakeSource photo(ItemKind::Photo, dkPhoto);
  photo.Item.OnDrop = [&](int, int) {
    shape.SetDocBounds(100, 10, 40, 30);
    shape.SetDocBounds(200, 50, 40, 30);
  };
  Drop(&photo);
  EXPECT_EQ(photo.Item.Document, &Document());
  EXPECT_EQ(log_, "begin end");
  EXPECT_EQ(Document().GetUndoCaption(), "Arrastrar objeto");
  Document().Undo();
  EXPECT_FLOAT_EQ(shape.DocLeft(), 10) << "one undo takes the whole drop back";
  EXPECT_FLOAT_EQ(shape.DocTop(), 10);
  EXPECT_EQ(Document().GetUndoCaption(), "");
}

TEST_F(DocumentDrop, AFailingDropEndsItsEventsAndItsUndoGroup) {
  engine::TdtpShape& shape = Add(*Document().GetPage(1), 10);
  Document().ClearUndo();
  TFakeSource photo(ItemKind::Photo, dkPhoto);
  photo.Item.OnDrop = [&](int, int) {
    shape.SetDocBounds(100, 10, 40, 30);
    // The shape has already moved to 100 when this is thrown, so the drop fails with its undo
    // group open.
    throw std::runtime_error("Create content exception:broken");
  };
  EXPECT_THROW(Drop(&photo), std::runtime_error);
  EXPECT_EQ(log_, "begin end");
  // Undoing the move to 300 must stop at 100. Had the group stayed open, this move would have
  // joined it and the undo would go back to 10.
  shape.SetDocBounds(300, 10, 40, 30);
  Document().Undo();
  EXPECT_FLOAT_EQ(shape.DocLeft(), 100) << "the group was closed: a later change is its own step";
}

TEST_F(DocumentDrop, DropsFromOtherProgramsAndEmptyListsAreIgnored) {
  // A null source stands for a drag from another program. The log stays empty because both drops
  // are turned away before OnDropBegin.
  Drop(nullptr);
  const TFakeSource empty(SourceKind::List);
  Drop(&empty);
  EXPECT_EQ(log_, "");
}

TEST_F(DocumentDrop, ColoursTextsAndImageListsGoToTheEditorAtTheDocumentPoint) {
  std::vector<std::string> told;
  Document().OnDropColor = [&](TDocument*, const IDragSource& source) {
    told.push_back(source.Kind() == SourceKind::Color ? "colour" : "?");
  };
  Document().OnDropText = [&](TDocument*, const IDragSource&, platform::TFloatPoint p) {
    // Adding 0.5 before the cast rounds to the nearest millimetre, which hides the pixel fraction
    // lost in At: 119.7 is told as 120.
    told.push_back("text " + std::to_string(static_cast<int>(p.X + 0.5f)));
  };
  Document().OnDropImage = [&](TDocument*, platform::TFloatPoint p,
                               const std::vector<std::string>& files) {
    told.push_back("images " + std::to_string(files.size()) + " " +
                   std::to_string(static_cast<int>(p.Y + 0.5f)));
  };
  const TFakeSource colour(SourceKind::Color);
  const TFakeSource text(SourceKind::Text);
  const TFakeSource images(SourceKind::Image, {"a.jpg", "b.jpg"});
  Drop(&colour);
  Drop(&text, 120);
  Drop(&images, 100, 80);
  EXPECT_EQ(told, (std::vector<std::string>{"colour", "text 120", "images 2 80"}));
}

TEST_F(DocumentDrop, ClipartsAndVectorShapesAreToldAfterTheirOwnDrop) {
  std::string order;
  Document().OnDropClipart = [&](TDocument*, platform::TFloatPoint) { order += "clipart "; };
  Document().OnDropShape = [&](TDocument*, platform::TFloatPoint) { order += "shape "; };
  TFakeSource clipart(ItemKind::Clipart, dkClipart);
  TFakeSource forma(ItemKind::Forma, dkForma);
  clipart.Item.OnDrop = forma.Item.OnDrop = [&](int, int) { order += "drop "; };
  Drop(&clipart);
  Drop(&forma);
  EXPECT_EQ(order, "drop clipart drop shape ");
}

TEST_F(DocumentDrop, TheDroppedShapeGoesToTheEditorActiveOnlyForThePhotosAndTemplates) {
  TRecordingEditor editor;
  Document().SetShapeEditor(&editor);
  Document().SetPropertyEditorActive(true);
  TBitmapShape& frame = Add<TBitmapShape>(*Document().GetPage(1), 10);
  struct TCase {
    ItemKind kind;
    int bit;
    bool active;
  };
  const TCase cases[] = {
      {ItemKind::Photo, dkPhoto, true},           {ItemKind::PageTemplate, dkPageTemplate, true},
      {ItemKind::Clipart, dkClipart, false},      {ItemKind::MaskEffect, dkEffect, false},
      {ItemKind::FrameEffect, dkEffect, false},   {ItemKind::Forma, dkForma, false},
      {ItemKind::Background, dkBackground, false}};
  for (const TCase& c : cases) {
    TFakeSource source(c.kind, c.bit);
    source.Item.OnDrop = [&](int, int) { frame.SetSelected(true); };
    // Old entries go first, so what is checked below came from this drop and not from the case
    // before.
    editor.Shapes.clear();
    editor.Active.clear();
    Drop(&source);
    ASSERT_FALSE(editor.Shapes.empty());
    EXPECT_EQ(editor.Shapes.back(), &frame);
    EXPECT_EQ(editor.Active.back(), c.active) << static_cast<int>(c.kind);
  }
  // The editor is a local that dies before the fixture's document, so it is detached first.
  Document().SetShapeEditor(nullptr);
}

// The cover was laid out for 2 pages at 600 mm; 6 pages widen it by 6 mm, and a template
// dropped on it follows: its front-cover frame moves with the front cover.
TEST_F(DocumentDrop, ATemplateOnAGrownCoverFollowsTheCoversWidth) {
  // Four pages more than the 2 laid out, at 1.5 mm each, give 6 mm: 600 becomes 606.
  Document().SetCoverGrowth(2, 1.5f, 600);
  ASSERT_TRUE(Document().SetPageCount(6, nullptr, false));
  TPage& cover = *Document().GetPage(0);
  ASSERT_FLOAT_EQ(cover.DocWidth(), 606);
  Document().SetCurrentPage(0);
  TBitmapShape* front = nullptr;
  TFakeSource pageTemplate(ItemKind::PageTemplate, dkPageTemplate);
  // The frame is placed at 450 as for the 600 mm layout; the document then shifts it by the 6 mm
  // of growth to 456.
  pageTemplate.Item.OnDrop = [&](int, int) { front = &Add<TBitmapShape>(cover, 450); };
  Drop(&pageTemplate, 300, 150);
  ASSERT_NE(front, nullptr);
  EXPECT_FLOAT_EQ(front->DocLeft(), 456);
  EXPECT_TRUE(cover.Modified());

  Document().SetCurrentPage(1);
  TBitmapShape* onSpread = nullptr;
  pageTemplate.Item.OnDrop = [&](int, int) {
    onSpread = &Add<TBitmapShape>(*Document().GetPage(1), 450);
  };
  Drop(&pageTemplate);
  EXPECT_FLOAT_EQ(onSpread->DocLeft(), 450) << "only a cover grows";
}

TEST_F(DocumentDrop, ATemplateThatResizesThePageFitsTheView) {
  Document().ZoomIn();
  ASSERT_EQ(Document().ZoomMode(), 2);
  TFakeSource pageTemplate(ItemKind::PageTemplate, dkPageTemplate);
  // Resizing the page inside the drop is what makes the document go back to mode 0; the photo
  // dropped later leaves the size alone and mode 2 stays.
  pageTemplate.Item.OnDrop = [&](int, int) { Document().GetPage(1)->SetDocBounds(0, 0, 400, 300); };
  Drop(&pageTemplate);
  EXPECT_EQ(Document().ZoomMode(), 0);
  TFakeSource photo(ItemKind::Photo, dkPhoto);
  Document().ZoomIn();
  Drop(&photo);
  EXPECT_EQ(Document().ZoomMode(), 2) << "other drops keep the zoom";
}

}  // namespace
}  // namespace album
