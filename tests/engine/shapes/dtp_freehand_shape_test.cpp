/*
 * Drives a freehand shape through mouse and key events as a user would and checks the contours,
 * the bounds and whether the shape survives the end of the edit. The shape asks its document to
 * end the edit, the document calls EndEdit back, and a shape that is cancelled or empty asks to be
 * removed. The fake document only notes that request, so a test must call FreePending once the
 * event has returned.
 */
#include "engine/shapes/dtp_freehand_shape.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <memory>

#include "../fake_shape_document.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/xml_values.h"

namespace {

using namespace engine;
using Button = TdtpFreehandShape::TMouseButton;

// A document that edits one freehand shape on a page, frees removed shapes only after the shape's
// handler has returned, and maps client pixels to millimetres one to one.
class FreehandDocument : public enginetest::FakeShapeDocument {
 public:
  FreehandDocument() {
    // The document is attached and the shape added to the page before BeginEdit, so the edit
    // starts with everything in place.
    page.SetDocument(this);
    page.SetDocBounds(0, 0, 200, 200);
    auto created = std::make_unique<TdtpFreehandShape>();
    shape = created.get();
    page.AddShape(std::move(created));
    shape->SetDocBounds(0, 0, 1, 1);
    edited = shape;
    shape->BeginEdit();
  }
  // The page is a member and is destroyed after this body has run. Detaching it keeps it from
  // calling a document that is already half gone.
  ~FreehandDocument() override { page.SetDocument(nullptr); }

  void EndShapeEdit(bool accept) override {
    edited = nullptr;
    // EndEdit may ask for removal while it is still running, so deleting the shape here would pull
    // it away under its own code.
    shape->EndEdit(accept ? 1 : 0);
  }
  void RemoveShape(TdtpShape* s) override { pending = s; }
  // After the event handler returns.
  void FreePending() {
    if (pending) page.DeleteShape(page.IndexOfShape(pending));
    // The pointers are compared but not followed, since the object has just been deleted.
    if (pending == shape) shape = nullptr;
    pending = nullptr;
  }

  TdtpShape page;
  TdtpFreehandShape* shape = nullptr;
  TdtpShape* pending = nullptr;
};

void Stroke(TdtpFreehandShape& shape, std::initializer_list<platform::TFloatPoint> points) {
  // The list needs at least one point; the last one serves for both the final move and the
  // release.
  auto it = points.begin();
  shape.MouseDown(Button::mbLeft, *it);
  for (++it; it != points.end(); ++it) shape.MouseMove(*it);
  shape.MouseUp(*(points.end() - 1));
}

TEST(FreehandShape, StrokesAcceptedWithARightClickSurviveSaving) {
  InitShapeClasses();
  FreehandDocument doc;
  // The second point is about 0.28 mm from the first, below the 0.5 mm limit, so three of the four
  // points remain.
  Stroke(*doc.shape, {{10, 10}, {10.2f, 10.2f}, {20, 15}, {30, 40}});
  Stroke(*doc.shape, {{50, 50}, {60, 55}});
  EXPECT_EQ(doc.shape->Points().size(), 3u);     // two strokes and the restarted empty contour
  EXPECT_EQ(doc.shape->Points()[0].size(), 3u);  // the move within 0.5 mm was skipped
  EXPECT_FLOAT_EQ(doc.shape->DocLeft(), 10);
  // Both strokes together span 10 to 60 across and 10 to 55 down. Points are stored relative to
  // that corner, so the first becomes 0, 0.
  EXPECT_FLOAT_EQ(doc.shape->DocWidth(), 50);
  EXPECT_FLOAT_EQ(doc.shape->DocHeight(), 45);
  EXPECT_EQ(doc.shape->Points()[0][0], (platform::TFloatPoint{0, 0}));

  doc.shape->MouseDown(Button::mbRight, {0, 0});
  doc.FreePending();
  ASSERT_NE(doc.shape, nullptr);
  EXPECT_EQ(doc.undoDepth, 0);
  EXPECT_NE(std::find(doc.captions.begin(), doc.captions.end(), "Editar"), doc.captions.end());
  ASSERT_EQ(doc.shape->Points().size(), 2u);  // the empty contour is dropped

  pugi::xml_document xml;
  doc.shape->SaveToXml(xml.append_child("shape"));
  auto copy = TdtpShape::CreateFromXml(xml.document_element());
  auto* loaded = dynamic_cast<TdtpFreehandShape*>(copy.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Points(), doc.shape->Points());
  EXPECT_TRUE(loaded->AutoRestart());
  EXPECT_FALSE(loaded->IsClosed());
}

TEST(FreehandShape, EscapeOrAnEmptyEditRemovesTheShapeAfterItsHandler) {
  for (bool drawFirst : {true, false}) {
    FreehandDocument doc;
    if (drawFirst) Stroke(*doc.shape, {{10, 10}, {20, 20}});
    // Kept for the comparison below.
    TdtpFreehandShape* shape = doc.shape;
    if (drawFirst)
      shape->KeyDown(27);
    else
      shape->KeyDown(13);  // accepted, but with no points
    EXPECT_EQ(doc.pending, shape);
    EXPECT_EQ(doc.undoDepth, 0);  // closed before the removal
    doc.FreePending();
    EXPECT_EQ(doc.page.GetShapeCount(), 0);
  }
}

TEST(FreehandShape, SpaceClosesAndAcceptsWithoutAutoRestartTheStrokeEnds) {
  FreehandDocument doc;
  doc.shape->SetAutoRestart(false);
  // With automatic restart off, releasing the button accepts the stroke, so no key or right click
  // is needed.
  Stroke(*doc.shape, {{10, 10}, {20, 20}});  // ends the edit by itself
  EXPECT_EQ(doc.edited, nullptr);
  EXPECT_EQ(doc.pending, nullptr);

  FreehandDocument closing;
  Stroke(*closing.shape, {{10, 10}, {20, 20}, {10, 30}});
  // Space closes the contour and accepts the edit in one step.
  closing.shape->KeyDown(32);
  EXPECT_TRUE(closing.shape->IsClosed());
  EXPECT_EQ(closing.pending, nullptr);
}

}  // namespace
