/*
 * Implements what effects have in common: the enabled flag, the source selection, undo, XML and
 * the link to the owning shape. A setter ignores an equal value, records the old one, stores the
 * new one and then notifies the shape; without a shape the undo and notification steps do nothing.
 * The XML form also serves for copying an effect and for packing it into a string with its
 * resources.
 */
#include "engine/effects/dtp_effect.h"

#include <pugixml.hpp>

#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "engine/storage/resource_package.h"
#include "engine/storage/xml_values.h"
#include "platform/number_text.h"

namespace engine {

namespace {

constexpr size_t kPrefixLength = 4;  // "Tdtp"
constexpr size_t kSuffixLength = 6;  // "Effect"

}  // namespace

TdtpEffect::~TdtpEffect() = default;

// Cuts by length alone, without checking the text. A name of ten characters or fewer has no middle
// part, so the base class itself gives an empty name.
std::string TdtpEffect::EffectName() const {
  const std::string_view name = ClassName();
  if (name.size() <= kPrefixLength + kSuffixLength) return {};
  return std::string(name.substr(kPrefixLength, name.size() - kPrefixLength - kSuffixLength));
}

// Works through the virtual save and load, so derived fields are copied as far as their XML
// carries them. Assign itself calls neither Loaded nor Update.
void TdtpEffect::Assign(TdtpEffect& source) {
  if (&source == this) return;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("effect");
  source.SaveToXml(root);
  LoadFromXml(root);
}

void TdtpEffect::Repaint() {
  if (FShape) FShape->Repaint();
}

void TdtpEffect::Update() {
  if (FShape) FShape->Refresh();
}

void TdtpEffect::Changed() {
  // Loaded runs first so that an effect can bring derived data up to date before the shape
  // refreshes.
  Loaded();
  Update();
  if (FShape) FShape->Changed();
}

int TdtpEffect::GetIndex() const { return FShape ? FShape->IndexOfEffect(this) : -1; }

void TdtpEffect::SetEnabled(bool value) {
  if (value == FEnabled) return;
  StoreUndo("Enabled", FEnabled ? "True" : "False");
  FEnabled = value;
  Update();
}

void TdtpEffect::SetSource(int32_t value) {
  if (value == FSource) return;
  StoreUndo("Source", std::to_string(FSource));
  FSource = value;
  // Unlike SetEnabled, which only updates, this also runs Loaded and the shape's Changed.
  Changed();
}

void TdtpEffect::StoreUndo(const std::string& name, const std::string& value) {
  if (FShape) FShape->StoreEffectUndo(ckEffectProperty, this, name, value, GetIndex());
}

void TdtpEffect::SetPropertyByName(const std::string& name, const std::string& value) {
  if (name == "Source") SetSource(platform::ParseInt(value));
  if (name == "Enabled") SetEnabled(TextToBool(value));
}

// The fallbacks match the defaults given to the writers in SaveToXml; change them in pairs. A
// missing "Enabled" reads as false, although a new effect starts enabled.
void TdtpEffect::LoadFromXml(pugi::xml_node node) {
  if (!node) throw EXmlError("XML Node is not assigned");
  FEnabled = ReadBool(node, "Enabled", false);
  FSource = ReadInteger(node, "Source", kNoSource);
}

void TdtpEffect::SaveToXml(pugi::xml_node node) {
  WriteString(node, "ClassName", ClassName());
  WriteBool(node, "Enabled", FEnabled, false);
  WriteInteger(node, "Source", FSource, kNoSource);
}

const platform::TBitmap32* TdtpEffect::SourceBitmap() const {
  if (!FShape) return nullptr;
  if (FSource == kPreEffectSource) return FShape->PreEffectBitmap();
  const TdtpEffect* source = FShape->GetEffects(FSource);
  return source ? source->FSavedSource.get() : nullptr;
}

std::string EffectToString(TdtpEffect& effect) {
  // An effect without a shape has no storage, so no resource names are gathered for the package.
  TzsStorage* storage = effect.Shape() ? effect.Shape()->GetStorage() : nullptr;
  std::vector<std::string> names;
  if (storage) effect.GetResourceNames(names);
  pugi::xml_document document;
  effect.SaveToXml(document.append_child("effect"));
  return PackResources(storage, names, document);
}

void LoadEffectFromString(TdtpEffect& effect, std::string_view package) {
  if (package.empty()) return;
  TResourcePackage unpacked;
  UnpackResources(package, unpacked);
  // The streams go into the archive first, so they are in place when the XML that names them is
  // loaded.
  StoreResources(effect.Shape() ? effect.Shape()->GetStorage() : nullptr, unpacked);
  effect.LoadFromXml(unpacked.Xml.document_element());
}

}  // namespace engine
