/*
 * Checks which drags an album page accepts while the pointer is over it. Fake sources stand in for
 * the dragged item, and Over turns a document position into client pixels and asks the document.
 * The answer depends on the source, the shape under the pointer, the editable half and the set of
 * accepted item kinds. An accepted drag also changes the selection, so several tests look at that
 * side effect too.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "../fake_drag_source.h"
#include "album/effects/effects_manager.h"
#include "album/effects/msk_forma.h"
#include "album/interaction/drag_source.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/background.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/memo_shape.h"
#include "engine/raster/png_helpers.h"
#include "engine/shapes/dtp_rectangle_shape.h"

namespace album {
namespace {

using albumtest::TFakeSource;
using ItemKind = IDragItem::TKind;
using SourceKind = IDragSource::TKind;

// Records the shapes handed to the editor, so that a test can prove no call was made; the other
// methods do nothing.
class TCountingEditor : public IPropertyEditor {
 public:
  void SetShape(engine::TdtpShape* shape) override { Shapes.push_back(shape); }
  void SetActive(bool) override {}
  engine::TdtpShape* GetShape() const override { return nullptr; }
  void Refresh() override {}
  std::vector<engine::TdtpShape*> Shapes;
};

class DocumentDrag : public albumtest::AlbumTest {
 protected:
  // Only the left half, 0 to 300, is editable. Shapes meant as drop targets must therefore stay
  // left of 300, or the half would refuse the drag before the shape could matter.
  DocumentDrag() {
    albumtest::AddPages(Document(), {"EN"});
    Document().SetCurrentPage(0);
    Document().SetAcceptedDropKinds(1942);
  }

  TPage& Page() { return *Document().GetPage(0); }

  // The box is 80 x 80, so its middle is 40 beyond the given corner. Cliparts get a real picture
  // file, bitmap frames only a file name that is not loaded, and for other types, such as text
  // boxes, the name is ignored.
  template <typename Shape = TBitmapShape>
  Shape& Add(float left, float top, const std::string& file) {
    auto shape = std::make_unique<Shape>();
    Shape& added = *shape;
    Page().AddShape(std::move(shape));
    added.SetDocBounds(left, top, 80, 80);
    if constexpr (std::is_same_v<TClipartShape, Shape>)
      added.SetFileName(RedPicture(file).string());
    else if constexpr (std::is_base_of_v<TBitmapShape, Shape>)
      albumtest::PointAt(added, file);
    return added;
  }

  // Cliparts are hit where their picture is opaque.
  std::filesystem::path RedPicture(const std::string& name) {
    const std::filesystem::path file = dir_ / name;
    platform::TBitmap32 picture(8, 8);
    picture.Clear(platform::clRed32);
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return file;
  }

  // Client coordinates are cut to whole pixels, so test points should lie well inside a shape and
  // not on its edge. A null source is passed on as it is.
  bool Over(const IDragSource* source, float docX, float docY) {
    const platform::TFloatPoint p = Document().DocToClient({docX, docY});
    return Document().DragOver(source, static_cast<int>(p.X), static_cast<int>(p.Y));
  }

  void RemoveBackgrounds() {
    // Runs from the last index down, because deleting a shape shifts the ones behind it.
    for (int i = Page().GetShapeCount() - 1; i >= 0; --i)
      if (dynamic_cast<TBackGround*>(Page().GetShapes(i))) Page().DeleteShape(i);
  }
};

// The target is a key into the table of positions and must exist there, as the lookup throws for
// an unknown one.
struct TDropCase {
  const char* what;
  ItemKind item;
  int bit;
  const char* target;  // "full", "empty", "fixedfull", "clipart", "memo", "permanent", "mask"
  bool accepted;
};

// A frame effect or a mask over the kinds of targets the pages hold.
TEST_F(DocumentDrag, TheDropAcceptanceTable) {
  Add(10, 10, "a.jpg");
  Add(100, 10, "");
  TBitmapShape& fixedFull = Add(190, 10, "b.jpg");
  // Fixed content protects the photo, not its decoration: another photo is refused, while a mask
  // or a frame effect is still accepted.
  fixedFull.SetFixedContent(true);
  Add<TClipartShape>(10, 100, "c.png");
  Add<TMemoShape>(100, 100, "");
  TBitmapShape& permanent = Add(190, 100, "d.jpg");
  // A mask is permanent unless SetNoPerm(true) is called on it, as for the next shape. Only the
  // latter gives way to a new mask.
  TEffectsManager::AddEffectToShape(permanent, std::make_unique<TMskForma>());
  TBitmapShape& replaceable = Add(10, 190, "e.jpg");
  auto mask = std::make_unique<TMskForma>();
  mask->SetNoPerm(true);
  TEffectsManager::AddEffectToShape(replaceable, std::move(mask));
  // The points are the middles of the boxes added above: a corner at (190, 100) gives (230, 140).
  const std::map<std::string, platform::TFloatPoint> at = {
      {"full", {50, 50}},        {"empty", {140, 50}}, {"fixedfull", {230, 50}},
      {"clipart", {50, 140}},    {"memo", {140, 140}}, {"permanent", {230, 140}},
      {"replaceable", {50, 230}}};

  // A frame effect needs a photo to act on, so it is refused on an empty frame, while a photo is
  // welcome there. Cliparts and text boxes take neither of the items tried on them.
  const TDropCase cases[] = {
      {"a photo on a photo", ItemKind::Photo, dkPhoto, "full", true},
      {"a photo on an empty frame", ItemKind::Photo, dkPhoto, "empty", true},
      {"a photo on a fixed frame with a photo", ItemKind::Photo, dkPhoto, "fixedfull", false},
      {"a mask on a fixed frame with a photo", ItemKind::MaskEffect, dkEffect, "fixedfull", true},
      {"a frame on a fixed frame with a photo", ItemKind::FrameEffect, dkEffect, "fixedfull", true},
      {"a frame on a photo", ItemKind::FrameEffect, dkEffect, "full", true},
      {"a frame on an empty frame", ItemKind::FrameEffect, dkEffect, "empty", false},
      {"a frame on a clipart", ItemKind::FrameEffect, dkEffect, "clipart", false},
      {"a photo on a clipart", ItemKind::Photo, dkPhoto, "clipart", false},
      {"a photo on a text box", ItemKind::Photo, dkPhoto, "memo", false},
      {"a mask over a permanent mask", ItemKind::MaskEffect, dkEffect, "permanent", false},
      {"a mask over a replaceable mask", ItemKind::MaskEffect, dkEffect, "replaceable", true},
      {"a mask on a frame without one", ItemKind::MaskEffect, 15, "full", true},
      {"a kind the album does not take", ItemKind::Photo, 3, "full", false},
  };
  for (const TDropCase& c : cases) {
    const TFakeSource source(c.item, c.bit);
    const platform::TFloatPoint p = at.at(c.target);
    EXPECT_EQ(Over(&source, p.X, p.Y), c.accepted) << c.what;
  }
  // The drag state lasts only for the duration of a DragOver call, so it is off again whatever the
  // last answer was.
  EXPECT_FALSE(Document().InDragOver());
}

TEST_F(DocumentDrag, OtherSourcesOnFramesCliparts) {
  Add(10, 10, "a.jpg");
  Add<TClipartShape>(100, 10, "c.png");
  const TFakeSource text(SourceKind::Text);
  const TFakeSource colour(SourceKind::Color);
  EXPECT_TRUE(Over(&colour, 50, 50));
  // Text and colour differ on a clipart: the text is taken and the colour refused, so the two
  // source kinds cannot share one rule.
  EXPECT_TRUE(Over(&text, 140, 50)) << "a text on a clipart";
  EXPECT_FALSE(Over(&colour, 140, 50)) << "a colour on a clipart";
  EXPECT_FALSE(Over(nullptr, 50, 50)) << "a drag from another program";
}

TEST_F(DocumentDrag, AnAcceptedTargetBecomesTheOnlySelectedShapeWithoutTheEditor) {
  TCountingEditor editor;
  Document().SetShapeEditor(&editor);
  TBitmapShape& first = Add(10, 10, "a.jpg");
  TBitmapShape& second = Add(100, 10, "b.jpg");
  first.SetSelected(true);
  // Selecting the first shape may itself inform the editor, so the record is cleared to leave only
  // the calls made by the drag.
  editor.Shapes.clear();
  const TFakeSource photo(ItemKind::Photo, dkPhoto);
  ASSERT_TRUE(Over(&photo, 140, 50));
  EXPECT_FALSE(first.Selected());
  EXPECT_TRUE(second.Selected());
  EXPECT_TRUE(editor.Shapes.empty()) << "the editor is not touched during a drag";
  // The editor is a local of this test and dies before the document, which must not keep a pointer
  // to it.
  Document().SetShapeEditor(nullptr);
}

TEST_F(DocumentDrag, TheNonEditableHalfRefusesExceptOnCovers) {
  const TFakeSource colour(SourceKind::Color);
  EXPECT_TRUE(Over(&colour, 150, 150));
  EXPECT_FALSE(Over(&colour, 450, 150)) << "the second half is not editable";
  EXPECT_FALSE(Over(&colour, 700, 150)) << "outside the page";
  // The cover is appended as page 1 and made current, since drags are judged against the current
  // page.
  albumtest::AddPages(Document(), {"DC"});
  Document().SetCurrentPage(1);
  // Locking the second half reproduces the condition that refused the same point on the spread;
  // being a cover is what changes the answer.
  Document().GetPage(1)->GetLogicPage(1).SetEditable(false);
  EXPECT_TRUE(Over(&colour, 450, 150)) << "a cover takes drops on every half";
}

TEST_F(DocumentDrag, WithoutAShapeTheItemsKindDecidesAndTheSelectionGoes) {
  // Without the background, and with the frame covering only 200 to 280, nothing lies under the
  // point (50, 50).
  RemoveBackgrounds();
  TBitmapShape& frame = Add(200, 200, "a.jpg");
  frame.SetSelected(true);
  const TFakeSource clipart(ItemKind::Clipart, dkClipart);
  // Both sources carry the same kind of item and differ only in the number checked against the
  // album's accepted kinds, so the refusal comes from that number.
  const TFakeSource foreign(ItemKind::Clipart, 3);
  EXPECT_TRUE(Over(&clipart, 50, 50));
  // An accepted drop on a bare spot clears the selection, as the dragged item will not go into the
  // selected frame.
  EXPECT_FALSE(frame.Selected());
  EXPECT_FALSE(Over(&foreign, 50, 50));
  Document().SetAcceptedDropKinds(0);
  EXPECT_FALSE(Over(&clipart, 50, 50)) << "a new album takes no browser items";
}

TEST_F(DocumentDrag, AShapeWithoutSharedPropertiesIsRefused) {
  RemoveBackgrounds();
  // This is the engine's plain rectangle, not one of the album's own shapes. Being hit is not
  // enough for a drop: a target without the album's shared properties is refused.
  auto plain = std::make_unique<engine::TdtpRectangleShape>();
  engine::TdtpShape& shape = *plain;
  Page().AddShape(std::move(plain));
  shape.SetDocBounds(10, 10, 80, 80);
  const TFakeSource colour(SourceKind::Color);
  EXPECT_FALSE(Over(&colour, 50, 50));
}

}  // namespace
}  // namespace album
