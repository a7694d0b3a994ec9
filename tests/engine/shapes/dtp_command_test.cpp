/*
 * Exercises the undo commands of the shape tree: changes are recorded in a fake document, played
 * back through ApplyCommand on the root, and the tree is compared with its earlier state, often as
 * XML text. Applying a command records its inverse, which goes to the redo list while the document
 * is undoing and to the undo list otherwise. Tests clear the undo list after building their tree,
 * because adding shapes is recorded too. The last tests cover the text conversions that commands
 * rely on, and the ownership and size of a command's stream.
 */
#include "engine/shapes/dtp_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../fake_shape_document.h"
#include "../shape_test_classes.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/storage/zs_storage.h"
#include "platform/number_text.h"

namespace {

using namespace engine;
using enginetest::FakeShapeDocument;
using enginetest::MakeShape;
using enginetest::ResourceShape;
using enginetest::XmlOf;

// Puts text into the archive as raw bytes, so a test can later compare the stream's content
// exactly.
void WriteStream(TzsStorage& storage, const std::string& name, const std::string& data) {
  platform::TMemoryStream in(std::vector<uint8_t>(data.begin(), data.end()));
  storage.WriteStream(name, in);
}

// Plays a list back the way the document does: last command first, with recording switched to
// the other list.
void Undo(FakeShapeDocument& doc, TdtpShape& root) {
  // The list is taken out first because applying a command makes the document record new ones.
  // Looping over the live list could invalidate the iterators.
  std::vector<TdtpCommand> commands = std::move(doc.undo);
  doc.undo.clear();
  doc.undoOn = false;
  doc.undoing = true;
  for (auto it = commands.rbegin(); it != commands.rend(); ++it)
    EXPECT_TRUE(root.ApplyCommand(*it));
  doc.undoing = false;
  doc.undoOn = true;
}

// Recording stays on here, so the applied commands refill the undo list. The redo list also runs
// backwards: its last entry reverses the undo of the earliest change, which has to be redone
// first.
void Redo(FakeShapeDocument& doc, TdtpShape& root) {
  std::vector<TdtpCommand> commands = std::move(doc.redo);
  doc.redo.clear();
  for (auto it = commands.rbegin(); it != commands.rend(); ++it)
    EXPECT_TRUE(root.ApplyCommand(*it));
}

class UndoCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::RegisterTestShapeClasses();
    doc.storage = &storage;
    root.SetDocument(&doc);
  }

  // The raw pointer is taken before ownership moves to the root. It is good only while the root
  // still holds the child, so tests that delete the child copy what they need beforehand.
  TdtpShape* Add(std::unique_ptr<TdtpShape> child) {
    TdtpShape* added = child.get();
    root.AddShape(std::move(child));
    return added;
  }

  // Members are destroyed in reverse order, so the root goes first, while the document and storage
  // it refers to still exist.
  TzsStorage storage;
  FakeShapeDocument doc;
  TdtpShape root;
};

TEST_F(UndoCommands, MovingRecordsTheOldPositionAndUndoRestoresIt) {
  TdtpShape* shape = Add(MakeShape(10, 10, 5, 5));
  doc.undo.clear();
  shape->MoveTo(20, 30);
  EXPECT_NE(std::find(doc.captions.begin(), doc.captions.end(), "Posición y tamaño"),
            doc.captions.end());
  EXPECT_NE(std::find(doc.captions.begin(), doc.captions.end(), "Posición"), doc.captions.end());
  // One move gives two commands, one for each coordinate, holding the old values. Both are "10"
  // because the shape started at 10, 10; the new 20 and 30 are not stored here.
  ASSERT_EQ(doc.undo.size(), 2u);
  for (const TdtpCommand& c : doc.undo) {
    EXPECT_EQ(c.Kind, ckProperty);
    EXPECT_EQ(c.Value, "10");
    EXPECT_EQ(c.ShapeNumber, shape->ShapeNumber());
  }
  EXPECT_EQ(doc.undo[0].PropertyName, "DocLeft");
  EXPECT_EQ(doc.undo[1].PropertyName, "DocTop");
  Undo(doc, root);
  EXPECT_EQ(shape->DocLeft(), 10);
  EXPECT_EQ(shape->DocTop(), 10);
  // Undoing two property changes leaves two inverse commands for redo.
  EXPECT_EQ(doc.redo.size(), 2u);
  EXPECT_TRUE(doc.undo.empty());
}

TEST_F(UndoCommands, DeletedChildComesBackWithItsIdNumberAndStreams) {
  Add(MakeShape(0, 0, 1, 1));
  Add(MakeShape(0, 0, 1, 1));
  auto picture = std::make_unique<ResourceShape>();
  // The same child reports both names, yet deletion takes only the TMP stream out of the archive.
  // The other one may be in use elsewhere and has to stay.
  picture->resources = {"TMP1234567.png", "shared.png"};
  picture->SetDocBounds(3, 4, 5, 6);
  ResourceShape* deleted = static_cast<ResourceShape*>(Add(std::move(picture)));
  Add(MakeShape(0, 0, 1, 1));
  WriteStream(storage, "TMP1234567.png", "own pixels");
  WriteStream(storage, "shared.png", "shared pixels");
  // The id and number are copied now, since the child is destroyed by the deletion and the pointer
  // must not be used after it.
  const std::string id = deleted->Id();
  const int32_t number = deleted->ShapeNumber();
  const std::string before = XmlOf(root);
  doc.undo.clear();

  root.DeleteShape(2);
  ASSERT_EQ(doc.undo.size(), 1u);
  const TdtpCommand& command = doc.undo[0];
  // The command is addressed to the parent, as the child is gone by the time it is replayed. Its
  // value names the class to create again.
  EXPECT_EQ(command.Kind, ckChildDelete);
  EXPECT_EQ(command.PropertyName, "ClassName");
  EXPECT_EQ(command.Value, "TTestResourceShape");
  EXPECT_EQ(command.ShapeNumber, root.ShapeNumber());
  // The shape string now holds the child's own stream; shared ones stay in the archive.
  EXPECT_FALSE(storage.StreamExists("TMP1234567.png"));
  EXPECT_TRUE(storage.StreamExists("shared.png"));

  Undo(doc, root);
  // The child must return to index 2, between its old neighbours, and not at the end of the list.
  ASSERT_EQ(root.GetShapeCount(), 4);
  TdtpShape* back = root.GetShapes(2);
  EXPECT_STREQ(back->ClassName(), "TTestResourceShape");
  EXPECT_EQ(back->Id(), id);
  EXPECT_EQ(back->ShapeNumber(), number);
  EXPECT_EQ(back->DocTop(), 4);
  platform::TMemoryStream data;
  storage.ReadStream("TMP1234567.png", data);
  EXPECT_EQ(std::string(data.Bytes().begin(), data.Bytes().end()), "own pixels");
  EXPECT_EQ(XmlOf(root), before);
  // Re-inserting recorded the way forward again.
  ASSERT_EQ(doc.redo.size(), 1u);
  EXPECT_EQ(doc.redo[0].Kind, ckChildInsert);
  // The inverse of a deletion is an insert command whose value is the child's index, which is
  // enough to delete it again.
  EXPECT_EQ(doc.redo[0].Value, "2");
}

TEST_F(UndoCommands, UndoOfAnAddDeletesAndRedoRecreates) {
  doc.undo.clear();
  TdtpShape* child = Add(MakeShape(1, 2, 3, 4));
  // Undo destroys this child and Redo builds a new object, so identity is compared by id and
  // number and not by pointer.
  const std::string id = child->Id();
  const int32_t number = child->ShapeNumber();
  Undo(doc, root);
  EXPECT_EQ(root.GetShapeCount(), 0);
  ASSERT_EQ(doc.redo.size(), 1u);
  // Undoing the add is itself a deletion, so the redo entry carries the whole child and can
  // rebuild it.
  EXPECT_EQ(doc.redo[0].Kind, ckChildDelete);
  Redo(doc, root);
  ASSERT_EQ(root.GetShapeCount(), 1);
  EXPECT_EQ(root.GetShapes(0)->Id(), id);
  EXPECT_EQ(root.GetShapes(0)->ShapeNumber(), number);
  EXPECT_EQ(root.GetShapes(0)->DocHeight(), 4);
  EXPECT_EQ(doc.undo.size(), 1u);  // the redo is undoable again
}

TEST_F(UndoCommands, UndoOfEveryRecordedChangeRestoresTheXml) {
  TdtpShape* group = Add(MakeShape(5, 5, 50, 50));
  TdtpShape* inner = group->GetShapes(group->AddShape(MakeShape(1, 1, 10, 10)));
  group->AddShape(MakeShape(2, 2, 3, 3));
  Add(MakeShape(7, 7, 7, 7));
  doc.undo.clear();
  const std::string before = XmlOf(root);

  // The steps mix property changes at two levels with deleting, inserting and moving children.
  // Later commands hold indexes that are right only after the earlier steps, so playback works
  // only in strict reverse order.
  group->SetDocBoundsAngle(1.25f, 2.5f, 60, 40, 15);
  inner->SetMasterAlpha(100);
  inner->SetDocAngle(270);
  inner->SetDocSize(4, 8);
  group->DeleteShape(1);
  root.InsertShape(0, MakeShape(9, 9, 9, 9));
  // After the insert at 0 the root holds the new shape, the group and the 7, 7 shape, so index 2
  // is the last of these. It then moves into the group.
  std::unique_ptr<TdtpShape> extracted = root.ExtractShape(root.GetShapes(2));
  group->AddShape(std::move(extracted));
  EXPECT_NE(XmlOf(root), before);

  Undo(doc, root);
  EXPECT_EQ(XmlOf(root), before);
  // And redo brings the changed tree back.
  Redo(doc, root);
  // This second undo runs on commands recorded during the redo, which shows that they are as
  // complete as the first ones.
  Undo(doc, root);
  EXPECT_EQ(XmlOf(root), before);
}

TEST_F(UndoCommands, ExtractingLeavesTheArchiveAlone) {
  auto picture = std::make_unique<ResourceShape>();
  picture->resources = {"TMP7654321.png"};
  TdtpShape* moved = Add(std::move(picture));
  WriteStream(storage, "TMP7654321.png", "pixels");
  // Extraction hands the child to the caller alive, still naming its stream. Dropping the stream
  // as a deletion does would leave the child without its data.
  std::unique_ptr<TdtpShape> taken = root.ExtractShape(moved);
  EXPECT_TRUE(storage.StreamExists("TMP7654321.png"));
  // The shape lives on elsewhere with its data.
  Add(std::move(taken));
  EXPECT_TRUE(storage.StreamExists("TMP7654321.png"));
}

TEST_F(UndoCommands, DeletingWithoutUndoStillDropsTheChildsOwnStreams) {
  auto picture = std::make_unique<ResourceShape>();
  picture->resources = {"TMP1111111.png"};
  Add(std::move(picture));
  WriteStream(storage, "TMP1111111.png", "pixels");
  // With recording off no command keeps the stream's bytes, but the archive still has to lose
  // them, or unused streams would pile up.
  doc.undoOn = false;
  doc.undo.clear();
  root.DeleteShape(0);
  EXPECT_TRUE(doc.undo.empty());
  EXPECT_TRUE(doc.redo.empty());
  EXPECT_FALSE(storage.StreamExists("TMP1111111.png"));
}

TEST_F(UndoCommands, CommandsFindTheirShapeOrNone) {
  TdtpShape* child = Add(MakeShape(0, 0, 1, 1));
  TdtpShape* grandchild = child->GetShapes(child->AddShape(MakeShape(0, 0, 1, 1)));
  // The command is given to the root and reaches a grandchild by its shape number. The lower-case
  // property name shows that case does not matter.
  TdtpCommand move(ckProperty, "docwidth", "12.5", grandchild->ShapeNumber());
  EXPECT_TRUE(root.ApplyCommand(move));
  EXPECT_EQ(grandchild->DocWidth(), 12.5f);
  // No shape has this number, so the result is false and nothing is changed.
  TdtpCommand nobody(ckProperty, "DocWidth", "1", 9999);
  EXPECT_FALSE(root.ApplyCommand(nobody));
  TdtpCommand effect(ckEffectProperty, "0.Source", "x", child->ShapeNumber());
  EXPECT_TRUE(root.ApplyCommand(effect));  // addressed here, unknown to a plain shape
  TdtpCommand alpha(ckProperty, "MasterAlpha", "128", child->ShapeNumber());
  root.ApplyCommand(alpha);
  EXPECT_EQ(child->MasterAlpha(), 128);
  // A comma is accepted as decimal sign, as "2,5" shows further down, so it is the trailing x that
  // makes this text fail.
  TdtpCommand bad(ckProperty, "DocLeft", "1,5x", child->ShapeNumber());
  EXPECT_THROW(root.ApplyCommand(bad), platform::EConvertError);
}

TEST_F(UndoCommands, FontStylesAsLetters) {
  TdtpShape* child = Add(MakeShape(0, 0, 1, 1));
  doc.undo.clear();
  // The caller passes the style to be recorded. Letters are written in the fixed order B, I, U, S
  // but are read back in any order, so "UB" and "BU" mean the same.
  child->StoreUndoFontStyle(ckProperty, "FontStyle", fsBold | fsUnderline);
  ASSERT_EQ(doc.undo.size(), 1u);
  EXPECT_EQ(doc.undo[0].Value, "BU");
  EXPECT_EQ(TextToFontStyle("UB"), fsBold | fsUnderline);
  EXPECT_EQ(FontStyleToText(fsBold | fsItalic | fsUnderline | fsStrikeOut), "BIUS");
  EXPECT_EQ(TextToFontStyle(""), 0);
}

TEST(DtpCommand, TextConversions) {
  EXPECT_TRUE(TextToBool("True"));
  // TextToBool wants the exact spelling "True", while TextToBoolean also takes the short and "Yes"
  // forms. Neither can stand in for the other when reading stored text.
  EXPECT_FALSE(TextToBool("true"));
  for (const char* yes : {"True", "t", "Yes", "y"}) EXPECT_TRUE(TextToBoolean(yes)) << yes;
  for (const char* no : {"", "False", "no", "1"}) EXPECT_FALSE(TextToBoolean(no)) << no;
  EXPECT_EQ(TextToFloat("2.5"), 2.5);
  EXPECT_EQ(TextToFloat("2,5"), 2.5);
  EXPECT_THROW(TextToFloat("abc"), platform::EConvertError);
}

TEST(DtpCommand, StreamIsOwnedRewoundAndCounted) {
  auto stream = std::make_unique<platform::TMemoryStream>();
  stream->WriteBuffer("12345678", 8);
  TdtpCommand command(ckChildDelete, std::move(stream), "ClassName", "TdtpShape", 3);
  // Writing left the stream at position 8. The command rewinds it, so that a reader starts at the
  // first byte.
  EXPECT_EQ(command.Stream->Position(), 0);
  // The size adds the lengths of both texts, a fixed 4 and the stream: 9 + 9 + 4 + 8 = 30. Without
  // a stream, "DocLeft" and "10" give 7 + 2 + 4 = 13.
  EXPECT_EQ(command.MemorySize(), 9 + 9 + 4 + 8);
  TdtpCommand copy = command;
  // The write starts at position 0, so a shared stream would now begin with x instead of 1.
  copy.Stream->WriteBuffer("x", 1);
  EXPECT_EQ(command.Stream->Bytes()[0], '1');  // copies do not share the stream
  EXPECT_EQ(TdtpCommand(ckProperty, "DocLeft", "10", 1).MemorySize(), 7 + 2 + 4);
}

}  // namespace
