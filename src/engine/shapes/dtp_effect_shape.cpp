/*
 * Keeps a shape's effects in list order, runs them over the render buffer, stores them as XML and
 * records undo steps. AddEffect, InsertEffect and DeleteEffect record before they change the list,
 * so the stored index fits the list as it was then. ApplyCommand plays steps back through
 * InsertEffect and DeleteEffect, which record again while recording is on, so a played step leaves
 * its opposite behind. During painting, ApplyFlips has RunEffects fill temporary bitmaps for
 * effects that read another stage, and EndEffectRun frees them.
 */
#include "engine/shapes/dtp_effect_shape.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

#include "engine/effects/effect_class_registry.h"
#include "engine/shapes/dtp_command.h"
#include "engine/storage/shape_string.h"
#include "engine/storage/xml_values.h"
#include "engine/storage/zs_storage.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace engine {

TdtpEffectShape::~TdtpEffectShape() = default;

// --- undo recording ---

void TdtpEffectShape::StoreEffectUndo(uint8_t kind, TdtpEffect* effect, const std::string& name,
                                      const std::string& value, int index) {
  const std::string indexText = std::to_string(index);
  switch (kind) {
    case ckEffectInsert:
      if (IsRecording())
        RecordCommand(std::make_unique<TdtpCommand>(kind, "", indexText, ShapeNumber()));
      break;
    case ckEffectDelete:
      if (!effect) return;
      if (IsRecording()) {
        auto stream = std::make_unique<platform::TMemoryStream>();
        WriteByteString(*stream, EffectToString(*effect));
        RecordCommand(std::make_unique<TdtpCommand>(kind, std::move(stream), indexText,
                                                    effect->ClassName(), ShapeNumber()));
      }
      // The effect string holds their bytes now; without undo they go for good.
      DeleteTempStreams(*effect);
      break;
    case ckEffectProperty:
      // The index and the name share one string: index 2 with the name "A.B" becomes "2.A.B".
      // ReplayEffectProperty splits at the first dot, so dots inside the name survive.
      if (IsRecording())
        RecordCommand(
            std::make_unique<TdtpCommand>(kind, indexText + "." + name, value, ShapeNumber()));
      break;
    default:
      break;
  }
}

void TdtpEffectShape::DeleteTempStreams(const TdtpEffect& effect) {
  TzsStorage* storage = GetStorage();
  if (!storage) return;
  std::vector<std::string> names;
  effect.GetResourceNames(names);
  // Only streams with a temporary name are deleted; others the effect refers to stay in the
  // storage.
  for (const std::string& name : names)
    if (TzsStorage::IsTempStreamName(name)) storage->DeleteStream(name);
}

// --- the effect list ---

int TdtpEffectShape::AddEffect(std::unique_ptr<TdtpEffect> effect) {
  if (!effect) return -1;
  Repaint();
  const int index = GetEffectCount();
  // Recorded while the count is still the old one: with two effects the index is 2, just where the
  // new effect lands and where undo will delete.
  StoreEffectUndo(ckEffectInsert, effect.get(), "", "", index);
  TdtpEffect* added = effect.get();
  FEffects.push_back(std::move(effect));
  added->SetShape(this);
  Refresh();
  Changed();
  return index;
}

TdtpEffect* TdtpEffectShape::InsertEffect(int index, std::unique_ptr<TdtpEffect> effect) {
  if (!effect || index < 0 || index > GetEffectCount()) return nullptr;
  Repaint();
  StoreEffectUndo(ckEffectInsert, effect.get(), "", "", index);
  TdtpEffect* inserted = effect.get();
  FEffects.insert(FEffects.begin() + index, std::move(effect));
  inserted->SetShape(this);
  Refresh();
  Changed();
  return inserted;
}

void TdtpEffectShape::DeleteEffect(int index) {
  TdtpEffect* effect = GetEffects(index);
  if (!effect) return;
  Repaint();
  // The effect must still be alive here, because recording writes it out as a string; the erase
  // below destroys it and moves later effects down by one.
  StoreEffectUndo(ckEffectDelete, effect, "", "", index);
  FEffects.erase(FEffects.begin() + index);
  Refresh();
  Changed();
}

TdtpEffect* TdtpEffectShape::AddNewEffect(const TEffectClassHolder* effectClass, bool enabled) {
  if (!effectClass) return nullptr;
  std::unique_ptr<TdtpEffect> effect = effectClass->Create();
  // Detached: nothing is recorded.
  effect->SetEnabled(enabled);
  TdtpEffect* added = effect.get();
  AddEffect(std::move(effect));
  return added;
}

// An effect that is not in the list gives -1, which DeleteEffect ignores. Otherwise the effect is
// destroyed, and the caller's pointer must not be used again.
int TdtpEffectShape::RemoveEffect(TdtpEffect* effect) {
  const int index = IndexOfEffect(effect);
  DeleteEffect(index);
  return index;
}

void TdtpEffectShape::MoveEffectToEnd(int index) {
  if (!GetEffects(index)) return;
  Repaint();
  // The others keep their order: A, B, C, D with index 1 becomes A, C, D, B.
  std::rotate(FEffects.begin() + index, FEffects.begin() + index + 1, FEffects.end());
  Refresh();
  Changed();
}

void TdtpEffectShape::ExchangeEffects(int i, int j) {
  if (i == j || !GetEffects(i) || !GetEffects(j)) return;
  Repaint();
  std::swap(FEffects[i], FEffects[j]);
  Refresh();
  Changed();
}

// Also serves as the range check for the methods that take an index: nullptr tells them to do
// nothing.
TdtpEffect* TdtpEffectShape::GetEffects(int index) const {
  return index >= 0 && index < GetEffectCount() ? FEffects[index].get() : nullptr;
}

int TdtpEffectShape::IndexOfEffect(const TdtpEffect* effect) const {
  for (int i = 0; effect && i < GetEffectCount(); ++i)
    if (FEffects[i].get() == effect) return i;
  return -1;
}

// --- overrides ---

void TdtpEffectShape::ClearShapes() {
  FEffects.clear();
  TdtpShape::ClearShapes();
}

void TdtpEffectShape::GetResourceNames(std::vector<std::string>& names) const {
  TdtpShape::GetResourceNames(names);
  for (const auto& effect : FEffects) effect->GetResourceNames(names);
}

// An enabled effect counts as a flip even when nothing is mirrored, which makes the shape render
// through its buffer; disabled effects do not force that.
bool TdtpEffectShape::HasFlips(const TdtpPaintInfo& info) const {
  return TdtpShape::HasFlips(info) ||
         std::any_of(FEffects.begin(), FEffects.end(), [](const auto& e) { return e->Enabled(); });
}

// Each effect receives the margins as the one before left them, and the base class comes last.
// Enabled is not checked here.
void TdtpEffectShape::AdjustCurbs(float& left, float& top, float& right, float& bottom) const {
  for (const auto& effect : FEffects) effect->AdjustCurbs(left, top, right, bottom);
  TdtpShape::AdjustCurbs(left, top, right, bottom);
}

void TdtpEffectShape::ApplyFlips(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) {
  // The cleanup has to run on failure too: a leftover FPreEffects would be taken for the current
  // rendering in the next run, since it is only created when null.
  try {
    RunEffects(bitmap, info);
  } catch (...) {
    EndEffectRun();
    throw;
  }
  EndEffectRun();
  TdtpShape::ApplyFlips(bitmap, info);
}

void TdtpEffectShape::RunEffects(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) {
  // Sources are marked in a pass of their own, before any painting, because an effect must know
  // while it runs that a later one needs its result.
  for (const auto& effect : FEffects) {
    const int32_t source = effect->Source();
    if (source == TdtpEffect::kPreEffectSource && !FPreEffects)
      FPreEffects = std::make_unique<platform::TBitmap32>(bitmap);
    else if (TdtpEffect* named = GetEffects(source))
      named->FNeededAsSource = true;
  }
  for (const auto& effect : FEffects) {
    if (effect->Enabled()) effect->PaintEffect(bitmap, info);
    // Copied even when the effect is disabled, so the source then holds the buffer as it passed
    // through. If effect 2 reads effect 0, the copy is taken before effect 1 changes the buffer.
    if (effect->FNeededAsSource)
      effect->FSavedSource = std::make_unique<platform::TBitmap32>(bitmap);
  }
}

void TdtpEffectShape::EndEffectRun() {
  for (const auto& effect : FEffects) {
    effect->FNeededAsSource = false;
    effect->FSavedSource.reset();
  }
  FPreEffects.reset();
}

// --- persistence ---

void TdtpEffectShape::LoadFromXml(pugi::xml_node node) {
  TdtpShape::LoadFromXml(node);
  for (pugi::xml_node element = node.first_child(); element; element = element.next_sibling()) {
    if (element.type() != pugi::node_element || !platform::SameNameNoCase(element.name(), "Effect"))
      continue;
    std::unique_ptr<TdtpEffect> effect =
        FindEffectClass(ReadString(element, "ClassName", "")).Create();
    TdtpEffect* added = effect.get();
    // Added before its values are read, so the effect already knows its shape while loading. The
    // order of the elements sets the list order; the Index attribute is not read here.
    AddEffect(std::move(effect));
    added->LoadFromXml(element);
    added->Loaded();
  }
  // The effects' own values may widen the curbs.
  UpdateCurbs();
}

void TdtpEffectShape::SaveToXml(pugi::xml_node node) {
  TdtpShape::SaveToXml(node);
  for (int i = 0; i < GetEffectCount(); ++i) {
    pugi::xml_node element = AddNode(node, "Effect");
    element.append_attribute("Index").set_value(i + 1);
    FEffects[i]->SaveToXml(element);
  }
}

// --- undo playback ---

bool TdtpEffectShape::ApplyCommand(TdtpCommand& command) {
  if (command.ShapeNumber != ShapeNumber()) return TdtpShape::ApplyCommand(command);
  switch (command.Kind) {
    case ckEffectInsert:
      DeleteEffect(platform::ParseInt(command.Value));
      return true;
    case ckEffectDelete:
      ReplayEffectDelete(command);
      return true;
    case ckEffectProperty:
      ReplayEffectProperty(command);
      return true;
    default:
      return TdtpShape::ApplyCommand(command);
  }
}

void TdtpEffectShape::ReplayEffectDelete(TdtpCommand& command) {
  if (!command.Stream) throw EShapeStringError("Shape string is damaged");
  // Rewound on each playback, as an earlier read may have left the position at the end.
  command.Stream->SetPosition(0);
  const std::string package = ReadByteString(*command.Stream);
  const int index = platform::ParseInt(command.PropertyName);
  // Inserted first and loaded afterwards, so the values are read by an effect that has its shape.
  // An index beyond the current count yields nullptr and the step ends there.
  TdtpEffect* effect = InsertEffect(index, FindEffectClass(command.Value).Create());
  if (!effect) return;
  LoadEffectFromString(*effect, package);
  // Its loaded values may change the curbs and the rendering.
  Refresh();
}

void TdtpEffectShape::ReplayEffectProperty(const TdtpCommand& command) {
  const std::string& name = command.PropertyName;
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return;
  if (TdtpEffect* effect = GetEffects(platform::ParseInt(name.substr(0, dot))))
    effect->SetPropertyByName(name.substr(dot + 1), command.Value);
}

}  // namespace engine
