// TdtpShape: recording of child deletions and the playback of undo commands.
#include <utility>
#include <vector>

#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/shape_string.h"
#include "engine/storage/stream_integers.h"
#include "engine/storage/zs_storage.h"
#include "platform/delphi_math.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace engine {

// Records changes for undo and plays the commands back. A deleted child is packed whole into a
// stream with its index and number. Playback searches the tree for the shape whose number the
// command carries, then sets a property, removes an inserted child or rebuilds a deleted one.
// StoreUndoShape and ReplayChildDelete must keep the same order of fields in the stream.
void TdtpShape::StoreUndoFontStyle(uint8_t kind, const std::string& name, TFontStyles value) {
  StoreUndo(kind, name, FontStyleToText(value));
}

void TdtpShape::StoreUndoShape(uint8_t kind, TdtpShape* child) {
  if (kind != ckChildDelete || !child || !IsRecording()) return;
  auto stream = std::make_unique<platform::TMemoryStream>();
  // The child must still be in the list at this point, since its index is the place it returns to.
  WriteLE<int32_t>(*stream, IndexOfShape(child));
  WriteLE<int32_t>(*stream, child->ShapeNumber());
  WriteByteString(*stream, ShapeToString(*child));
  // The command carries this parent's number, because the child itself is gone when it is played
  // back.
  RecordCommand(std::make_unique<TdtpCommand>(ckChildDelete, std::move(stream), "ClassName",
                                              child->ClassName(), FShapeNumber));
}

void TdtpShape::DeleteTempStreams(const TdtpShape& child) {
  TzsStorage* storage = GetStorage();
  if (!storage) return;
  std::vector<std::string> names;
  child.GetResourceNames(names);
  for (const std::string& name : names)
    if (TzsStorage::IsTempStreamName(name)) storage->DeleteStream(name);
}

bool TdtpShape::ApplyCommand(TdtpCommand& command) {
  // A command for another number goes down depth first and stops at the first shape that takes it;
  // false means none in this subtree did.
  if (command.ShapeNumber != FShapeNumber) {
    for (int i = 0; i < GetShapeCount(); ++i)
      if (FShapes[i]->ApplyCommand(command)) return true;
    return false;
  }
  switch (command.Kind) {
    case ckProperty:
      SetPropertyByName(command.PropertyName, command.Value);
      break;
    case ckChildInsert:
      // Undoing an insertion deletes the child at the index held as text in Value.
      DeleteShape(platform::ParseInt(command.Value));
      break;
    case ckChildDelete:
      ReplayChildDelete(command);
      break;
    default:
      break;  // the effect kinds belong to effect shapes
  }
  return true;
}

void TdtpShape::ReplayChildDelete(TdtpCommand& command) {
  if (!command.Stream) throw EShapeStringError("Shape string is damaged");
  platform::TMemoryStream& in = *command.Stream;
  // Writing left the stream at its end, so it is rewound before reading.
  in.SetPosition(0);
  const int32_t index = ReadLE<int32_t>(in);
  const int32_t number = ReadLE<int32_t>(in);
  const std::string package = ReadByteString(in);
  std::unique_ptr<TdtpShape> child = FindShapeClass(command.Value).Create();
  TdtpShape* restored = child.get();
  InsertShape(index, std::move(child));
  restored->LoadFromString(package);
  // Older commands address the child by its old number.
  restored->SetShapeNumber(number);
}

void TdtpShape::SetPropertyByName(const std::string& name, const std::string& value) {
  using platform::SameNameNoCase;
  // Going through the setters makes playback lay out children and repaint as an edit does. A name
  // not listed here changes nothing.
  if (SameNameNoCase(name, "DocLeft")) SetDocLeft(static_cast<float>(TextToFloat(value)));
  if (SameNameNoCase(name, "DocTop")) SetDocTop(static_cast<float>(TextToFloat(value)));
  if (SameNameNoCase(name, "DocWidth")) SetDocWidth(static_cast<float>(TextToFloat(value)));
  if (SameNameNoCase(name, "DocHeight")) SetDocHeight(static_cast<float>(TextToFloat(value)));
  if (SameNameNoCase(name, "DocAngle")) SetDocAngle(static_cast<float>(TextToFloat(value)));
  // Recorded through the float form ("128").
  if (SameNameNoCase(name, "MasterAlpha"))
    SetMasterAlpha(static_cast<int>(platform::DelphiRound(TextToFloat(value))));
}

}  // namespace engine
