/*
 * Checks the undo and redo lists of a TdtpDocument that a DocumentFixture builds afresh for each
 * test. Some tests hand ready-made commands to AddUndo and look at how they are grouped, merged,
 * counted and dropped. Others change a real shape through its setters and follow the value back
 * with Undo and forward with Redo. Setting up a shape may record commands of its own, so the tests
 * that count a shape's edits call ClearUndo after the setup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../document_test_support.h"
#include "engine/document/dtp_document.h"

namespace enginetest {
namespace {

using engine::TdtpCommand;
using engine::TdtpDocument;

std::unique_ptr<TdtpCommand> Property(int32_t shape, const std::string& name,
                                      const std::string& value) {
  return std::make_unique<TdtpCommand>(engine::ckProperty, name, value, shape);
}

// A command of about the given size in bytes.
std::unique_ptr<TdtpCommand> Sized(int64_t bytes) {
  // A command counts as the length of its name and value plus 4 bytes, so with a one-letter name
  // the value gets bytes - 5 characters. A size below 5 would turn negative and become a huge
  // size_t.
  return Property(1, "P", std::string(static_cast<size_t>(bytes - 5), 'x'));
}

TEST(DtpDocumentUndo, GroupsTakeTheOuterCaptionAndChainTheirCommands) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.BeginUndo("A");
  // The inner group brings no caption or boundary of its own: its EndUndo only returns to group A,
  // so the DocTop command after it still chains to DocLeft.
  d.BeginUndo("B");
  d.AddUndo(Property(1, "DocLeft", "1"));
  d.EndUndo();
  d.AddUndo(Property(1, "DocTop", "2"));
  d.EndUndo();
  d.AddUndo(Property(2, "DocTop", "3"));
  ASSERT_EQ(d.GetUndoCount(), 3);
  EXPECT_EQ(d.GetUndoCommand(0)->Caption, "A");
  EXPECT_EQ(d.GetUndoCommand(0)->GroupContinues, 0);
  EXPECT_EQ(d.GetUndoCommand(1)->Caption, "A");
  EXPECT_EQ(d.GetUndoCommand(1)->GroupContinues, 1);
  EXPECT_EQ(d.GetUndoCommand(2)->GroupContinues, 0);  // a step of its own
  EXPECT_EQ(d.GetUndoCommand(3), nullptr);
  // Name, value and 4 bytes per command: 12 for DocLeft and 11 for each DocTop, 34 in all.
  // Captions are not counted.
  EXPECT_EQ(d.UndoMemory(), (7 + 1 + 4) + (6 + 1 + 4) * 2);
}

TEST(DtpDocumentUndo, RepeatedPropertyValuesAreRecordedOnce) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.AddUndo(Property(1, "DocLeft", "1"));
  // Only this call repeats shape, name and value together; the next differs in the shape and the
  // last in the value, so three of the four are kept.
  d.AddUndo(Property(1, "DocLeft", "1"));
  d.AddUndo(Property(2, "DocLeft", "1"));
  d.AddUndo(Property(2, "DocLeft", "2"));
  EXPECT_EQ(d.GetUndoCount(), 3);
}

TEST(DtpDocumentUndo, DisabledUndoRecordsNothing) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.AddUndo(Property(1, "DocLeft", "1"));
  // Switching undo off also throws away what was recorded before.
  d.SetUndoEnabled(false);
  EXPECT_EQ(d.GetUndoCount(), 0);
  d.AddUndo(Property(1, "DocLeft", "2"));
  EXPECT_EQ(d.GetUndoCount(), 0);
  d.Undo();
  d.SetUndoEnabled(true);
  d.DisableUndo();
  EXPECT_FALSE(d.UndoEnabled());
  d.AddUndo(Property(1, "DocLeft", "2"));
  d.EnableUndo();
  EXPECT_EQ(d.GetUndoCount(), 0);
}

TEST(DtpDocumentUndo, MemoryIsCappedAtTenMebibytes) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.AddUndo(Sized(6 << 20));
  d.AddUndo(Sized(3 << 20));
  EXPECT_EQ(d.GetUndoCount(), 2);
  d.AddUndo(Sized(2 << 20));  // 11 MiB in all: the oldest goes
  EXPECT_EQ(d.GetUndoCount(), 2);
  // 3 + 2 MiB are left once the 6 MiB command is gone.
  EXPECT_EQ(d.UndoMemory(), 5 << 20);
  d.AddUndo(Sized(11 << 20));  // too large on its own: everything goes
  EXPECT_EQ(d.GetUndoCount(), 0);
  EXPECT_EQ(d.UndoMemory(), 0);
}

TEST(DtpDocumentUndo, UndoAndRedoAGroupedStep) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* shape = f.AddShape(10, 20, 30, 40);
  d.ClearUndo();
  d.BeginUndo("X");
  shape->SetDocLeft(11);
  shape->SetDocTop(21);
  shape->SetDocWidth(31);
  d.EndUndo();
  ASSERT_EQ(d.GetUndoCount(), 3);

  // One Undo takes back all three chained commands. Each leaves a command in the redo list, and
  // the memory count of the undo list falls to 0.
  d.Undo();
  EXPECT_FLOAT_EQ(shape->DocLeft(), 10);
  EXPECT_FLOAT_EQ(shape->DocTop(), 20);
  EXPECT_FLOAT_EQ(shape->DocWidth(), 30);
  EXPECT_EQ(d.GetUndoCount(), 0);
  EXPECT_EQ(d.UndoMemory(), 0);
  ASSERT_EQ(d.GetRedoCount(), 3);
  // Commands recorded during an undo carry this fixed caption, not the "X" of the group; those
  // recorded by Redo carry "Rehacer".
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.GetRedoCommand(i)->Caption, "Deshacer");
  EXPECT_FALSE(d.IsUndoing());

  d.Redo();
  EXPECT_FLOAT_EQ(shape->DocLeft(), 11);
  EXPECT_FLOAT_EQ(shape->DocTop(), 21);
  EXPECT_FLOAT_EQ(shape->DocWidth(), 31);
  EXPECT_EQ(d.GetRedoCount(), 0);
  ASSERT_EQ(d.GetUndoCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.GetUndoCommand(i)->Caption, "Rehacer");
}

TEST(DtpDocumentUndo, OneUndoTakesBackOneStep) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* shape = f.AddShape(10, 20);
  d.ClearUndo();
  shape->SetDocLeft(11);
  shape->SetDocLeft(12);
  // Without BeginUndo each setter call is a step of its own, so this goes from 12 to 11 and not to
  // 10.
  d.Undo();
  EXPECT_FLOAT_EQ(shape->DocLeft(), 11);
  EXPECT_EQ(d.GetUndoCount(), 1);
  EXPECT_EQ(d.GetRedoCount(), 1);
}

TEST(DtpDocumentUndo, NewChangesDropTheRedoListButRedoneOnesDoNot) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* shape = f.AddShape(10, 20);
  d.ClearUndo();
  shape->SetDocLeft(11);
  shape->SetDocTop(21);
  d.Undo();
  d.Undo();
  ASSERT_EQ(d.GetRedoCount(), 2);
  // Redo records an undo command too, yet it must keep the DocTop change that still waits in the
  // redo list.
  d.Redo();
  EXPECT_EQ(d.GetRedoCount(), 1);
  shape->SetDocWidth(5);
  EXPECT_EQ(d.GetRedoCount(), 0);
}

TEST(DtpDocumentUndo, ExtraEndUndoRaisesAndLeavesGroupingUsable) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  try {
    d.EndUndo();
    FAIL();
  } catch (const engine::EDocumentError& e) {
    EXPECT_STREQ(e.what(), "EndUndo called more often than BeginUndo");
  }
  // The rejected EndUndo must not leave the nesting depth below zero, or this call would not open
  // a group and the two commands would not chain.
  d.BeginUndo("G");
  d.AddUndo(Property(1, "A", "1"));
  d.AddUndo(Property(1, "B", "1"));
  d.EndUndo();
  EXPECT_EQ(d.GetUndoCommand(0)->GroupContinues, 0);
  EXPECT_EQ(d.GetUndoCommand(1)->GroupContinues, 1);
  EXPECT_EQ(d.UpdateCount(), 0);
}

TEST(DtpDocumentUndo, ExecuteCommandFindsTheShapeOnAnyPage) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* shape = f.AddShape(10, 20);
  d.AddPage(nullptr);
  d.SetCurrentPageIndex(1);
  // The shape is on the first page while the second is current, so its number has to be looked up
  // beyond the current page.
  TdtpCommand command(engine::ckProperty, "DocLeft", "44", shape->ShapeNumber());
  EXPECT_TRUE(d.ExecuteCommand(command));
  EXPECT_FLOAT_EQ(shape->DocLeft(), 44);
  TdtpCommand nobody(engine::ckProperty, "DocLeft", "1", 0);
  EXPECT_FALSE(d.ExecuteCommand(nobody));
}

TEST(DtpDocumentUndo, SavingClearsUndoUnlessUndoPastSave) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  d.AddUndo(Property(1, "A", "1"));
  d.SetUndoPastSave(true);
  d.SaveToArchive();
  EXPECT_EQ(d.GetUndoCount(), 1);
  d.SetUndoPastSave(false);
  d.SaveToArchive();
  EXPECT_EQ(d.GetUndoCount(), 0);
}

TEST(DtpDocumentUndo, GeometrySettersGivenTheCurrentValuesAreNoEdit) {
  DocumentFixture f;
  TdtpDocument& d = f.document;
  engine::TdtpShape* shape = f.AddShape(10, 20, 40, 30);
  shape->SetDocAngle(30);
  d.ClearUndo();
  d.SetModified(false);
  int changes = 0;
  d.OnShapeChanged = [&](TdtpDocument*, engine::TdtpShape*) { ++changes; };
  // Each call passes what the shape already holds: 390 degrees is 30 after a full turn, and
  // Inflate by 0 keeps the size.
  const std::vector<std::pair<const char*, std::function<void()>>> setters = {
      {"SetDocAngle", [&] { shape->SetDocAngle(30); }},
      {"SetDocAngle a turn on", [&] { shape->SetDocAngle(390); }},
      {"SetDocLeft", [&] { shape->SetDocLeft(10); }},
      {"SetDocHeight", [&] { shape->SetDocHeight(30); }},
      {"SetDocPosition", [&] { shape->SetDocPosition(10, 20); }},
      {"SetDocSize", [&] { shape->SetDocSize(40, 30); }},
      {"SetDocBounds", [&] { shape->SetDocBounds(10, 20, 40, 30); }},
      {"SetDocBoundsAngle", [&] { shape->SetDocBoundsAngle(10, 20, 40, 30, 30); }},
      {"RotateAroundCenter", [&] { shape->RotateAroundCenter(30); }},
      {"MoveTo", [&] { shape->MoveTo(10, 20); }},
      {"ResizeTo", [&] { shape->ResizeTo(40, 30); }},
      {"Inflate", [&] { shape->Inflate(0, 0); }},
      {"SetFlipped", [&] { shape->SetFlipped(false); }},
  };
  // Nothing is reset between setters, so one that records an edit makes the later ones fail as
  // well; the first name reported is the culprit.
  for (const auto& [name, set] : setters) {
    set();
    EXPECT_EQ(d.GetUndoCount(), 0) << name;
    EXPECT_FALSE(d.Modified()) << name;
    EXPECT_EQ(changes, 0) << name;
  }
  // A real change proves that the counters react: one command and one notification.
  shape->SetDocAngle(45);
  EXPECT_EQ(d.GetUndoCount(), 1);
  EXPECT_TRUE(d.Modified());
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace enginetest
