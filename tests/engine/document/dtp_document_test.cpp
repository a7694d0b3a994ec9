/*
 * Checks the document's own behaviour through its public calls: page handling, resampler choice,
 * the busy, undo, update and printing brackets, shape order, deletion, modes and thumbnails. Tests
 * that need a document take a fresh fixture, which also records the cursors sent to its window, so
 * no state passes from one test to another. Refusals are compared by message through a small
 * helper, and events are collected by handlers set on the document. Page tests fill the pages with
 * differing numbers of shapes, which then serve to recognise a page after it has moved.
 */
#include "engine/document/dtp_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../document_test_support.h"
#include "platform/kernels.h"
#include "platform/memory_stream.h"
#include "platform/resamplers.h"

namespace enginetest {
namespace {

using engine::EDocumentError;
using engine::TdtpDocument;

// Runs the action and returns the message of the exception it throws, or an empty string when it
// throws none, so a call that wrongly succeeds fails the comparison with the expected message. An
// exception not derived from std::exception passes through and fails the test.
template <class F>
std::string ErrorOf(F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The default page is A4, 210 x 297 millimetres. Creating it must count neither as a modification
// nor as a step to undo.
TEST(DtpDocument, NewDocumentHasOneDefaultPage) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  ASSERT_EQ(d.GetPageCount(), 1);
  EXPECT_EQ(d.CurrentPageIndex(), 0);
  EXPECT_FLOAT_EQ(d.PageWidth(), 210);
  EXPECT_FLOAT_EQ(d.PageHeight(), 297);
  EXPECT_FALSE(d.Modified());
  EXPECT_EQ(d.GetUndoCount(), 0);
  EXPECT_EQ(d.GetRedoCount(), 0);
  EXPECT_STREQ(d.Version(), "2.6.0");
  EXPECT_EQ(d.Mode(), engine::vmEdit);
  EXPECT_EQ(d.Quality(), engine::sfLinear);
  EXPECT_EQ(d.ViewStyle(), engine::vsPrintLayout);
  EXPECT_FLOAT_EQ(d.RenderDPI(), 150);
  EXPECT_EQ(d.GetPages(0)->Document(), &d);
}

// Nearest and draft have resamplers of their own, while cosine, Lanczos and Mitchell share the
// kernel resampler and differ in the kernel it holds. A filter without an entry throws, with the
// filter's number in the message.
TEST(DtpDocument, FilterToResamplerTable) {
  EXPECT_NE(dynamic_cast<platform::TNearestResampler*>(
                TdtpDocument::FilterToResampler(engine::sfNearest).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<platform::TDraftResampler*>(
                TdtpDocument::FilterToResampler(engine::sfDraft).get()),
            nullptr);
  for (auto filter : {engine::sfCosine, engine::sfLanczos, engine::sfMitchell}) {
    auto resampler = TdtpDocument::FilterToResampler(filter);
    auto* kernel = dynamic_cast<platform::TKernelResampler*>(resampler.get());
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(kernel->KernelMode(), platform::kmTableLinear);
    // The duplicate is of the same kind.
    auto copy = TdtpDocument::DuplicateFilter(*resampler);
    auto* copyKernel = dynamic_cast<platform::TKernelResampler*>(copy.get());
    ASSERT_NE(copyKernel, nullptr);
    // Both resamplers being kernel resamplers would not show that the right kernel was carried
    // over, so the kernels' types are compared as well.
    EXPECT_EQ(typeid(copyKernel->Kernel()), typeid(kernel->Kernel()));
  }
  EXPECT_EQ(ErrorOf([] { TdtpDocument::FilterToResampler(engine::sfSpline); }),
            "FilterToResampler 4");
  EXPECT_EQ(
      ErrorOf([] { TdtpDocument::FilterToResampler(static_cast<engine::TStretchFilter>(7)); }),
      "FilterToResampler 7");
  // The spline kernel can be put into a resampler directly, but duplicating it is refused, just as
  // the filter table refuses sfSpline.
  const platform::TKernelResampler spline(std::make_unique<platform::TSplineKernel>());
  EXPECT_EQ(ErrorOf([&] { TdtpDocument::DuplicateFilter(spline); }), "DuplicateFilter");
  auto draft = TdtpDocument::DuplicateFilter(platform::TDraftResampler());
  EXPECT_NE(dynamic_cast<platform::TDraftResampler*>(draft.get()), nullptr);
}

// Counts from 0 to 25 are accepted; -1 and 26 throw and leave the pages as they were.
TEST(DtpDocument, PageCountIsLimited) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  EXPECT_EQ(ErrorOf([&] { d.SetPageCount(26); }), "Invalid page count");
  EXPECT_EQ(ErrorOf([&] { d.SetPageCount(-1); }), "Invalid page count");
  EXPECT_EQ(d.GetPageCount(), 1);
  d.SetPageCount(25);
  EXPECT_EQ(d.GetPageCount(), 25);
  d.SetPageCount(0);
  EXPECT_EQ(d.GetPageCount(), 0);
  // The index stays 0 even without pages, so it does not tell whether a current page exists. A
  // null from GetCurrentPage does, and the page width then reads 0.
  EXPECT_EQ(d.CurrentPageIndex(), 0);
  EXPECT_EQ(d.GetCurrentPage(), nullptr);
  EXPECT_FLOAT_EQ(d.PageWidth(), 0);
  // A page added to a document without a current page becomes current.
  d.AddPage(nullptr);
  EXPECT_EQ(d.GetCurrentPage(), d.GetPages(0));
}

// The position may be anything from 0 to the page count, the count itself meaning the end. The
// inserted page becomes current and is reported through OnPageChanged. With two pages, position 3
// is already refused.
TEST(DtpDocument, InsertPage) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  std::vector<engine::TdtpPage*> changed;
  d.OnPageChanged = [&](TdtpDocument*, engine::TdtpPage* page) { changed.push_back(page); };
  d.InsertPage(d.GetPageCount(), nullptr);
  EXPECT_EQ(d.GetPageCount(), 2);
  EXPECT_EQ(d.CurrentPageIndex(), 1);
  EXPECT_EQ(changed.back(), d.GetPages(1));
  EXPECT_EQ(ErrorOf([&] { d.InsertPage(-1, nullptr); }), "Cannot insert a page at that position");
  EXPECT_EQ(ErrorOf([&] { d.InsertPage(3, nullptr); }), "Cannot insert a page at that position");
  EXPECT_EQ(d.GetPageCount(), 2);
}

// The pages start with 1, 2 and 3 shapes, so the counts show where the copy went. It is inserted
// at the target index: copying page 2 to 0 gives 3, 1, 2, 3. A target out of range goes to the
// nearer end, 99 to the back and -5 to the front, while a source that does not exist changes
// nothing.
TEST(DtpDocument, CopyPageTargets) {
  struct Case {
    int source;
    int target;
    std::vector<int> counts;
  };
  const Case cases[] = {
      {2, 2, {1, 2, 3, 3}},  {2, 0, {3, 1, 2, 3}}, {0, 99, {1, 2, 3, 1}},
      {1, -5, {2, 1, 2, 3}}, {7, 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    DocumentFixture f;
    FillPages(f.document, 3);
    f.document.CopyPage(c.source, c.target);
    EXPECT_EQ(ShapeCounts(f.document), c.counts) << c.source << " -> " << c.target;
  }
}

// The target is the index the page has after the move, and one past the end means the last place:
// moving page 0 to 99 turns 1, 2, 3 into 2, 3, 1. Moving a page onto itself or naming a missing
// source leaves the order alone.
TEST(DtpDocument, MovePage) {
  DocumentFixture f;
  FillPages(f.document, 3);
  f.document.MovePage(1, 1);
  EXPECT_EQ(ShapeCounts(f.document), (std::vector<int>{1, 2, 3}));
  f.document.MovePage(0, 99);
  EXPECT_EQ(ShapeCounts(f.document), (std::vector<int>{2, 3, 1}));
  f.document.MovePage(2, 0);
  EXPECT_EQ(ShapeCounts(f.document), (std::vector<int>{1, 2, 3}));
  f.document.MovePage(9, 0);
  EXPECT_EQ(ShapeCounts(f.document), (std::vector<int>{1, 2, 3}));
}

// Deleting a page before the current one must lower the index, or it would point at another page:
// the current page stays the same object while its index goes from 2 to 1.
TEST(DtpDocument, DeletingPagesKeepsTheCurrentPageValid) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  FillPages(d, 3);
  d.SetCurrentPageIndex(2);
  engine::TdtpPage* current = d.GetCurrentPage();
  d.DeletePage(0);
  EXPECT_EQ(d.GetCurrentPage(), current);
  EXPECT_EQ(d.CurrentPageIndex(), 1);
  // No page follows this one, so the index steps back to 0, the page with 2 shapes.
  d.DeletePage(1);  // the current, last page
  EXPECT_EQ(d.CurrentPageIndex(), 0);
  EXPECT_EQ(d.GetCurrentPage()->GetShapeCount(), 2);
  d.DeletePage(5);
  EXPECT_EQ(d.GetPageCount(), 1);
  EXPECT_TRUE(d.Modified());
}

// The index is 0 before and after, yet it names another page, so comparing indexes would miss the
// change. The new page still has to be reported, and the focus has to be dropped because its shape
// went away with the old page.
TEST(DtpDocument, DeletingTheCurrentPageMakesItsSuccessorCurrentProperly) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  FillPages(d, 3);
  d.SetCurrentPageIndex(0);
  std::vector<engine::TdtpPage*> changed;
  d.OnPageChanged = [&](TdtpDocument*, engine::TdtpPage* page) { changed.push_back(page); };
  engine::TdtpShape* focused = d.GetShapes(0);
  d.SetFocusedShape(focused);
  d.DeletePage(0);
  EXPECT_EQ(d.CurrentPageIndex(), 0);
  EXPECT_EQ(d.GetCurrentPage()->GetShapeCount(), 2);
  EXPECT_EQ(d.GetFocusedShape(), nullptr);
  // Asks just that the new current page was reported, leaving room for further events.
  EXPECT_NE(std::find(changed.begin(), changed.end(), d.GetCurrentPage()), changed.end());
}

// The busy check comes before anything else in these operations, so it does not matter that
// nothing is selected, the stream is empty or the file may not exist.
TEST(DtpDocument, BusyOperationsRefuse) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  platform::TMemoryStream stream;
  const std::vector<std::function<void()>> operations = {
      [&] { d.CopySelection(); },
      [&] { d.CutSelection(); },
      [&] { d.DeleteSelection(); },
      [&] { d.LoadFromFile("x.dtp"); },
      [&] { d.LoadFromStream(stream); },
      [&] { d.SendBackward(); },
      [&] { d.BringForward(); },
      [&] { d.Paste(); },
      [&] { d.Print({0}); },
      [&] { d.Redo(); },
      [&] { d.SaveToFile("x.dtp"); },
      [&] { d.SaveToStream(stream); },
      [&] { d.Undo(); },
  };
  d.BeginBusy(engine::crHourGlass);
  for (size_t i = 0; i < operations.size(); ++i)
    EXPECT_EQ(ErrorOf(operations[i]), TdtpDocument::kBusyError) << i;
  d.EndBusy();
  EXPECT_FALSE(d.IsBusy());
  EXPECT_EQ(d.GetPageCount(), 1);
}

// An extra closing call at zero is ignored. If the busy counter went to -1 instead, the next
// BeginBusy would bring it just to 0 and the document would not count as busy.
TEST(DtpDocument, ExtraEndBusyAndEnableUndoDoNotBreakTheirCounters) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.EndBusy();
  d.BeginBusy(engine::crHourGlass);
  EXPECT_TRUE(d.IsBusy());
  d.EndBusy();
  d.EnableUndo();
  d.DisableUndo();
  d.EnableUndo();
  EXPECT_TRUE(d.UndoEnabled());
}

TEST(DtpDocument, BusyCursor) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.BeginBusy(engine::crHourGlass);
  d.UpdateCursor(engine::crHandPoint);  // shown: the control's cursor is the default
  d.SetCursor(engine::crAppStart);
  d.UpdateCursor(engine::crHandPoint);  // held back while busy
  d.UpdateCursor(engine::crHourGlass);  // the one exception
  d.EndBusy();
  // Four calls reach the window: BeginBusy, the first UpdateCursor, the hourglass one and EndBusy.
  // SetCursor sends nothing while busy, but its cursor is the one EndBusy puts back.
  EXPECT_EQ(f.window.cursors, (std::vector<int16_t>{engine::crHourGlass, engine::crHandPoint,
                                                    engine::crHourGlass, engine::crAppStart}));
}

// The inner EndUpdate releases nothing. The outer one raises each kind of event once, in a fixed
// order that does not depend on the order of the calls, here focus first. Changes to two shapes
// are merged into a single OnShapeChanged with a null shape, so handlers must accept null.
TEST(DtpDocument, HeldEventsComeInOrderOnTheClosingEndUpdate) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* a = f.AddShape(0, 0);
  engine::TdtpShape* b = f.AddShape(30, 0);
  std::vector<std::string> events;
  d.OnShapeChanged = [&](TdtpDocument*, engine::TdtpShape* s) {
    events.push_back(s ? "shape" : "shape(nil)");
  };
  d.OnSelectionChanged = [&](TdtpDocument*) { events.push_back("selection"); };
  d.OnFocusShape = [&](TdtpDocument*, engine::TdtpShape* s) {
    events.push_back(s == b ? "focus(b)" : "focus");
  };
  d.BeginUpdate();
  d.BeginUpdate();
  d.SetFocusedShape(b);
  a->SetSelected(true);
  a->SetDocLeft(5);
  b->SetDocLeft(40);
  d.EndUpdate();
  EXPECT_TRUE(events.empty());
  d.EndUpdate();
  EXPECT_EQ(events, (std::vector<std::string>{"shape(nil)", "selection", "focus(b)"}));
}

// The counter must still be 0 after the exception, so that the next change to a shape is reported
// at once and not held back or counted twice.
TEST(DtpDocument, ExtraEndUpdateRaisesAndLeavesTheBracketUsable) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  EXPECT_EQ(ErrorOf([&] { d.EndUpdate(); }), "EndUpdate called more often than BeginUpdate");
  EXPECT_EQ(d.UpdateCount(), 0);
  engine::TdtpShape* shape = f.AddShape(0, 0);
  int changes = 0;
  d.OnShapeChanged = [&](TdtpDocument*, engine::TdtpShape*) { ++changes; };
  shape->SetDocLeft(3);
  EXPECT_EQ(changes, 1);  // not held back by a broken counter
}

// After the refused call a normal pair works again, which shows that the counter was left at 0.
TEST(DtpDocument, ExtraEndPrintingRaisesAndResets) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  EXPECT_EQ(ErrorOf([&] { d.EndPrinting(); }), "EndPrinting called more often than BeginPrinting");
  EXPECT_FALSE(d.IsPrinting());
  d.BeginPrinting();
  EXPECT_TRUE(d.IsPrinting());
  d.EndPrinting();
  EXPECT_FALSE(d.IsPrinting());
}

// Index 0 is the back. Selected shapes move one place as a block and keep their order: with 1 and
// 2 selected, 0 1 2 3 becomes 1 2 0 3, and two steps forward give 0 1 2 3 and then 0 3 1 2. A
// selected shape already at the back stays there.
TEST(DtpDocument, SendBackwardAndBringForwardMoveSelectedBlocks) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  std::vector<engine::TdtpShape*> s;
  for (int i = 0; i < 4; ++i) s.push_back(f.AddShape(10.0f * i, 0));
  auto order = [&] {
    std::vector<engine::TdtpShape*> result;
    for (int i = 0; i < d.GetShapeCount(); ++i) result.push_back(d.GetShapes(i));
    return result;
  };
  s[0]->SetSelected(true);
  d.SendBackward();
  EXPECT_EQ(order(), s);
  s[0]->SetSelected(false);
  s[1]->SetSelected(true);
  s[2]->SetSelected(true);
  d.SendBackward();
  EXPECT_EQ(order(), (std::vector<engine::TdtpShape*>{s[1], s[2], s[0], s[3]}));
  d.BringForward();
  d.BringForward();
  EXPECT_EQ(order(), (std::vector<engine::TdtpShape*>{s[0], s[3], s[1], s[2]}));
  EXPECT_EQ(d.GetSelectedCount(), 2);
  EXPECT_EQ(d.GetSelectedShape(0), s[1]);
  EXPECT_EQ(d.GetSelectedShape(1), s[2]);
  EXPECT_EQ(d.GetSelectedShape(2), nullptr);
}

// A shape that disallows deletion stays, even though it is selected, and the others in the
// selection still go. OnShapeDestroy names just the deleted shape, and the focus is cleared
// because it was on that one.
TEST(DtpDocument, DeleteSelectionKeepsUndeletableShapes) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* kept = f.AddShape(0, 0);
  engine::TdtpShape* gone = f.AddShape(10, 0);
  f.AddShape(20, 0);
  kept->SetAllowDelete(false);
  kept->SetSelected(true);
  gone->SetSelected(true);
  d.SetFocusedShape(gone);
  std::vector<engine::TdtpShape*> destroyed;
  d.OnShapeDestroy = [&](TdtpDocument*, engine::TdtpShape* s) { destroyed.push_back(s); };
  d.DeleteSelection();
  EXPECT_EQ(d.GetShapeCount(), 2);
  EXPECT_EQ(d.GetShapes(0), kept);
  EXPECT_EQ(destroyed, (std::vector<engine::TdtpShape*>{gone}));
  EXPECT_EQ(d.GetFocusedShape(), nullptr);
}

// RemoveShape takes the shape out of its page at once but does not free it, so code still holding
// the pointer during the same event can use it.
TEST(DtpDocument, RemovedShapesLiveUntilTheNextTick) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* shape = f.AddShape(0, 0);
  d.RemoveShape(shape);
  EXPECT_EQ(d.GetShapeCount(), 0);
  EXPECT_EQ(shape->Parent(), nullptr);  // still a valid object here
  // The pointer is not used after this tick, as the shape may be gone by then.
  d.AnimateTimer();
}

// Read-only forces browse mode and clears the selection. While it lasts, a request for edit mode
// is ignored without an error; once it is lifted, edit mode has to be asked for.
TEST(DtpDocument, ModeAndReadOnly) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* shape = f.AddShape(0, 0);
  shape->SetSelected(true);
  d.SetReadOnly(true);
  EXPECT_EQ(d.Mode(), engine::vmBrowse);
  EXPECT_FALSE(d.HasSelection());
  d.SetMode(engine::vmEdit);
  EXPECT_EQ(d.Mode(), engine::vmBrowse);
  d.SetReadOnly(false);
  d.SetMode(engine::vmEdit);
  EXPECT_EQ(d.Mode(), engine::vmEdit);
}

// Setting the same width twice raises one event, so the two events come from the width and the
// margin. The page takes both values because it still follows the defaults.
TEST(DtpDocument, DefaultsReachDefaultPages) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  int changes = 0;
  d.OnDocumentChanged = [&](TdtpDocument*) { ++changes; };
  d.SetDefaultPageWidth(300);
  d.SetDefaultPageWidth(300);
  d.SetDefaultMarginLeft(3);
  EXPECT_EQ(changes, 2);
  EXPECT_FLOAT_EQ(d.PageWidth(), 300);
  EXPECT_FLOAT_EQ(d.GetCurrentPage()->GetMarginLeft(), 3);
}

// Values out of range are adjusted, not refused: 0 becomes 80 and 1 << 30 becomes 1024.
TEST(DtpDocument, ThumbnailSizesAreClamped) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.SetThumbnailWidth(0);
  EXPECT_EQ(d.ThumbnailWidth(), 80);
  d.SetThumbnailHeight(1 << 30);
  EXPECT_EQ(d.ThumbnailHeight(), 1024);
}

TEST(DtpDocument, AutoPageUpdateRebuildsStaleThumbnails) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.SetAutoPageUpdate(true);
  // With an interval of 0 the stale page is due at the first tick, so the test need not wait.
  d.SetPageUpdateInterval(0);
  f.AddShape(0, 0)->SetDocLeft(5);
  ASSERT_TRUE(d.GetCurrentPage()->ThumbnailStale());
  int animations = 0;
  d.OnAnimate = [&](TdtpDocument*) { ++animations; };
  d.AnimateTimer();
  EXPECT_FALSE(d.GetCurrentPage()->ThumbnailStale());
  EXPECT_EQ(animations, 1);
}

}  // namespace
}  // namespace enginetest
