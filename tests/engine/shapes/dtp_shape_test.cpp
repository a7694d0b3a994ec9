/*
 * Exercises the shape object without painting: its defaults, change notification, child list, undo
 * recording, selection and hints, plus the registry that creates shapes by class name.
 * FakeShapeDocument stands in for the owner and records what a shape reports to it, such as
 * changes, removals and undo commands. Its flags for loading, undoing and undo recording decide
 * how the shape reacts, so the tests switch them between calls. Shapes own their children through
 * unique pointers, and the raw pointers held by the tests only observe them.
 */
#include "engine/shapes/dtp_shape.h"

#include <gtest/gtest.h>

#include <cctype>

#include "../fake_shape_document.h"
#include "engine/shapes/shape_class_registry.h"

namespace {

using engine::TdtpAnchor;
using engine::TdtpAnchors;
using engine::TdtpShape;
using enginetest::FakeShapeDocument;
using enginetest::MakeShape;

// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} with upper-case hexadecimal digits.
bool IsBracedUpperGuid(const std::string& id) {
  // An 'f' stands for any upper-case hexadecimal digit; the braces and hyphens have to match
  // literally.
  const std::string pattern = "{ffffffff-ffff-ffff-ffff-ffffffffffff}";
  // Equal lengths let the loop index both strings with the same position.
  if (id.size() != pattern.size()) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const bool hex =
        std::isdigit(static_cast<unsigned char>(id[i])) || (id[i] >= 'A' && id[i] <= 'F');
    if (pattern[i] == 'f' ? !hex : id[i] != pattern[i]) return false;
  }
  return true;
}

TEST(DtpShape, NewShapeHasTheDocumentedDefaults) {
  // Const, so the defaults have to be readable without changing the shape.
  const TdtpShape shape;
  EXPECT_TRUE(IsBracedUpperGuid(shape.Id())) << shape.Id();
  // Ids are made per object: a second new shape must not repeat the first one's.
  EXPECT_NE(shape.Id(), TdtpShape().Id());
  EXPECT_TRUE(shape.AllowEdit() && shape.AllowDelete() && shape.AllowResize() &&
              shape.AllowMove() && shape.AllowRotate() && shape.AllowSelect());
  EXPECT_EQ(shape.Anchors(),
            (TdtpAnchors{TdtpAnchor::Default, TdtpAnchor::LeftLock, TdtpAnchor::TopLock}));
  // 0x61 has bits 0, 5 and 6 set, one for each of the three anchors. This pins the numeric form as
  // well as the set.
  EXPECT_EQ(shape.Anchors().Bits(), 0x61);
  EXPECT_EQ(shape.MasterAlpha(), 255);
  EXPECT_TRUE(shape.Visible());
  EXPECT_EQ(shape.DocWidth(), 0);
  EXPECT_EQ(shape.DocHeight(), 0);
  EXPECT_EQ(shape.Cursor(), -3);
  EXPECT_EQ(shape.ClassName(), std::string("TdtpShape"));
}

TEST(DtpShape, ChangesInsideAnUpdateBracketFireOnce) {
  TdtpShape shape;
  int fired = 0;
  shape.OnChange = [&](TdtpShape*) { ++fired; };
  shape.BeginUpdate();
  shape.Changed();
  // The modified flag is set at once; only the event waits for the bracket to close.
  EXPECT_TRUE(shape.Modified());
  shape.Changed();
  shape.Changed();
  EXPECT_EQ(fired, 0);
  shape.EndUpdate();
  // Three changes were collected, and closing the bracket reports them as one event.
  EXPECT_EQ(fired, 1);
}

TEST(DtpShape, ExtraEndUpdateRaisesAndLeavesTheCounterUsable) {
  TdtpShape shape;
  int fired = 0;
  shape.OnChange = [&](TdtpShape*) { ++fired; };
  try {
    // Must throw without lowering the counter. If it were left at -1, the bracket below would only
    // bring it up to 0 and changes inside it would no longer be held back.
    shape.EndUpdate();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "EndUpdate called more often than BeginUpdate");
  }
  shape.BeginUpdate();
  shape.Changed();
  shape.EndUpdate();
  EXPECT_EQ(fired, 1);
}

TEST(DtpShape, LoadingDocumentSuppressesChanges) {
  FakeShapeDocument doc;
  TdtpShape shape;
  shape.SetDocument(&doc);
  doc.loading = true;
  shape.Changed();
  // While the document loads, a change leaves no trace: neither the shape's flag nor the
  // document's list is touched.
  EXPECT_FALSE(shape.Modified());
  EXPECT_TRUE(doc.changed.empty());
  doc.loading = false;
  shape.Changed();
  EXPECT_TRUE(doc.modified);
  EXPECT_EQ(doc.changed, std::vector<TdtpShape*>{&shape});
}

TEST(DtpShape, ClearShapesStopsAtTheFirstFixedChild) {
  TdtpShape parent;
  // Three children, of which only the middle one is fixed.
  for (bool fixed : {false, true, false}) {
    auto child = std::make_unique<TdtpShape>();
    child->SetFixed(fixed);
    parent.AddShape(std::move(child));
  }
  parent.ClearShapes();
  // Clearing works from the end: the last child goes, the fixed one at index 1 stops it, and the
  // unfixed child at index 0 survives in front of it.
  ASSERT_EQ(parent.GetShapeCount(), 2);
  EXPECT_TRUE(parent.GetShapes(1)->Fixed());
  // Clear, unlike ClearShapes, removes fixed children too.
  parent.Clear();
  EXPECT_EQ(parent.GetShapeCount(), 0);
}

TEST(DtpShape, ChildListKeepsParentAndDocument) {
  FakeShapeDocument doc;
  TdtpShape parent;
  parent.SetDocument(&doc);
  TdtpShape* a = parent.GetShapes(parent.AddShape(std::make_unique<TdtpShape>()));
  auto bOwned = std::make_unique<TdtpShape>();
  // The raw pointer is taken before the move, as bOwned is empty afterwards.
  TdtpShape* b = bOwned.get();
  // Inserting at 0 pushes the earlier child to index 1 and gives the new one the parent's
  // document.
  parent.InsertShape(0, std::move(bOwned));
  EXPECT_EQ(parent.IndexOfShape(b), 0);
  EXPECT_EQ(a->GetIndex(), 1);
  EXPECT_EQ(a->Parent(), &parent);
  EXPECT_EQ(b->Document(), &doc);
  // A null child is refused with -1 and leaves the list alone, so index 2 below is still out of
  // range.
  EXPECT_EQ(parent.AddShape(nullptr), -1);
  EXPECT_EQ(parent.GetShapes(2), nullptr);
  EXPECT_EQ(parent.GetShapes(-1), nullptr);

  // Ownership passes to the caller. The child stays alive in extracted, which is why it can still
  // be asked for its parent and document.
  std::unique_ptr<TdtpShape> extracted = parent.ExtractShape(a);
  ASSERT_EQ(extracted.get(), a);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->Document(), nullptr);
  // The shape is no longer a child, so a second extraction returns null instead of raising an
  // error.
  EXPECT_EQ(parent.ExtractShape(a), nullptr);

  // Returns the index the child had. From here on b is only compared as a pointer and not
  // dereferenced.
  EXPECT_EQ(parent.RemoveShape(b), 0);
  // The list holds b alone: extracting the other child did not count as a removal.
  EXPECT_EQ(doc.removed, std::vector<TdtpShape*>{b});
  EXPECT_EQ(parent.GetShapeCount(), 0);
}

TEST(DtpShape, ChildInsertRecordsItsIndex) {
  FakeShapeDocument doc;
  TdtpShape parent;
  parent.SetDocument(&doc);
  parent.AddShape(std::make_unique<TdtpShape>());
  parent.AddShape(std::make_unique<TdtpShape>());
  ASSERT_EQ(doc.undo.size(), 2u);
  EXPECT_EQ(doc.undo[1].Kind, 1);
  // The command stores the position of the new child as text, 1 for the second one, under the
  // parent's shape number.
  EXPECT_EQ(doc.undo[1].Value, "1");
  EXPECT_EQ(doc.undo[1].ShapeNumber, parent.ShapeNumber());
}

TEST(DtpShape, ExchangeShapesIgnoresEqualAndMissingIndexes) {
  FakeShapeDocument doc;
  TdtpShape parent;
  parent.SetDocument(&doc);
  TdtpShape* a = parent.GetShapes(parent.AddShape(std::make_unique<TdtpShape>()));
  TdtpShape* b = parent.GetShapes(parent.AddShape(std::make_unique<TdtpShape>()));
  // The two insertions have already recorded commands and changes, so the checks compare against
  // these counts and not against zero.
  const size_t commands = doc.undo.size();
  const size_t changes = doc.changed.size();
  parent.ExchangeShapes(1, 1);
  // Only index 0 exists here; an exchange with a missing partner does nothing and reports no
  // change.
  parent.ExchangeShapes(0, 5);
  EXPECT_EQ(parent.GetShapes(0), a);
  EXPECT_EQ(doc.changed.size(), changes);
  parent.ExchangeShapes(0, 1);
  EXPECT_EQ(parent.GetShapes(0), b);
  // Even the real swap above records no undo command.
  EXPECT_EQ(doc.undo.size(), commands);
}

TEST(DtpShape, RebindingToADocumentTakesANewShapeNumber) {
  FakeShapeDocument doc;
  TdtpShape shape;
  shape.SetDocument(&doc);
  const int32_t first = shape.ShapeNumber();
  shape.SetDocument(nullptr);
  shape.SetDocument(&doc);
  // Detaching gives the number up, so commands kept under the old one no longer refer to this
  // shape.
  EXPECT_NE(shape.ShapeNumber(), first);
  EXPECT_GT(first, 0);
}

TEST(DtpShape, SelectionRespectsAllowSelect) {
  FakeShapeDocument doc;
  TdtpShape shape;
  shape.SetDocument(&doc);
  shape.SetAllowSelect(false);
  shape.SetSelected(true);
  EXPECT_FALSE(shape.Selected());
  // A refused selection is not reported to the document either.
  EXPECT_EQ(doc.selectionChanges, 0);
  shape.SetAllowSelect(true);
  shape.SetSelected(true);
  EXPECT_TRUE(shape.Selected());
  shape.SetVisible(false);
  EXPECT_FALSE(shape.Selected());
  // One change for the selection and one for the deselection that hiding the shape caused.
  EXPECT_EQ(doc.selectionChanges, 2);
}

TEST(DtpShape, ModifiedSpreadsUpAndClearsDown) {
  FakeShapeDocument doc;
  TdtpShape parent;
  parent.SetDocument(&doc);
  TdtpShape* child = parent.GetShapes(parent.AddShape(std::make_unique<TdtpShape>()));
  // Resets the tree, since adding the child may already have marked the parent.
  parent.SetModified(false);
  child->SetModified(true);
  EXPECT_TRUE(parent.Modified());
  EXPECT_TRUE(doc.modified);
  // Setting the flag travels up to the parent and the document, while clearing it travels down to
  // the children.
  parent.SetModified(false);
  EXPECT_FALSE(child->Modified());
}

TEST(DtpShape, UndoRecordingFollowsTheDocumentState) {
  FakeShapeDocument doc;
  TdtpShape shape;
  shape.SetDocument(&doc);
  shape.SetMasterAlpha(128);
  ASSERT_EQ(doc.undo.size(), 1u);
  EXPECT_EQ(doc.undo[0].PropertyName, "MasterAlpha");
  // The command holds the value before the change, 255, which is what undoing has to restore.
  EXPECT_EQ(doc.undo[0].Value, "255");
  doc.undoOn = false;
  // While an undo runs, the old value goes to the redo list instead, here 128.
  doc.undoing = true;
  shape.SetMasterAlpha(64);
  ASSERT_EQ(doc.redo.size(), 1u);
  EXPECT_EQ(doc.redo[0].Value, "128");
  doc.undoing = false;
  shape.SetMasterAlpha(10);
  // With recording off and no undo running, the third change is stored nowhere: one undo and one
  // redo command remain.
  EXPECT_EQ(doc.undo.size() + doc.redo.size(), 2u);
}

TEST(DtpShape, HintFallsBackToTheDefaultName) {
  FakeShapeDocument doc;
  TdtpShape shape;
  shape.SetDocument(&doc);
  shape.SetName("Marco");
  // No hint has been set yet, so the name is used.
  EXPECT_EQ(shape.GetHint(), "Marco");
  shape.SetHint("Foto");
  EXPECT_EQ(shape.GetHint(), "Foto");
  shape.SetParentShowHint(true);
  doc.showHint = true;
  EXPECT_TRUE(shape.GetShowHint());
  // An own setting ends the link to the parent: the document still says true, yet the shape now
  // answers false.
  shape.SetShowHint(false);
  EXPECT_FALSE(shape.GetShowHint());
}

TEST(DtpShape, StoreAspectRatioOfAFlatShapeKeepsNoRatio) {
  auto shape = MakeShape(0, 0, 40, 0);
  shape->StoreAspectRatio();
  EXPECT_TRUE(shape->PreserveAspect());
  // 40 / 0 has no usable ratio, so 0 is stored, although the aspect flag is switched on.
  EXPECT_EQ(shape->AspectRatio(), 0);
  shape->SetDocBounds(0, 0, 40, 20);
  shape->StoreAspectRatio();
  EXPECT_EQ(shape->AspectRatio(), 2);
}

TEST(DtpShape, AssignEventsCopiesMatchingChildren) {
  TdtpShape source, target;
  source.AddShape(std::make_unique<TdtpShape>());
  target.AddShape(std::make_unique<TdtpShape>());
  int fired = 0;
  source.GetShapes(0)->OnChange = [&](TdtpShape*) { ++fired; };
  // Children are paired by position; the target's first child takes over the handler of the
  // source's first child.
  target.AssignEvents(source);
  target.GetShapes(0)->Changed();
  EXPECT_EQ(fired, 1);
}

TEST(DtpShape, MaskBitmapSwapsTransparentAndDrawnPixels) {
  platform::TBitmap32 bitmap(3, 1);
  bitmap.SetPixel(0, 0, 0x00123456);
  bitmap.SetPixel(1, 0, 0x80FFFFFF);
  bitmap.SetPixel(2, 0, 0xFF000000);
  // Alpha decides each pixel. Fully transparent 0x00123456 turns opaque and keeps its colour,
  // while half-transparent and opaque pixels both become 0.
  TdtpShape().MaskBitmap(bitmap, 0x00000000);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF123456u);
  EXPECT_EQ(bitmap.Pixel(1, 0), 0u);
  EXPECT_EQ(bitmap.Pixel(2, 0), 0u);
}

// The constant gives the class name without an object and the method gives it from an instance;
// both must agree for the lookup test.
class OtherShape : public TdtpShape {
 public:
  static constexpr const char* kClassName = "TdtpOtherShape";
  const char* ClassName() const override { return kClassName; }
};

TEST(ShapeClassRegistry, FindsExactNamesAndFallsBackToTheBase) {
  engine::InitShapeClasses();
  engine::RegisterShapeClass<OtherShape>();
  // Registering a class again must be harmless.
  engine::RegisterShapeClass<OtherShape>();
  EXPECT_EQ(engine::FindShapeClass("TdtpOtherShape").Create()->ClassName(),
            std::string("TdtpOtherShape"));
  // Names are case-sensitive: the lower-case spelling counts as unknown and yields the base class.
  EXPECT_EQ(engine::FindShapeClass("tdtpothershape").Create()->ClassName(),
            std::string("TdtpShape"));
  EXPECT_EQ(engine::FindShapeClass("TNeverRegistered").ClassName, "TdtpShape");
  // Two lookups return the same entry and not a copy.
  EXPECT_EQ(&engine::FindShapeClass("TdtpOtherShape"), &engine::FindShapeClass("TdtpOtherShape"));
}

}  // namespace
