#include "album/shapes/text_shared_base.h"

#include <pugixml.hpp>

#include "album/document/document.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/fixed_params_journal.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/shape_clipboard.h"
#include "engine/storage/xml_values.h"

namespace album {

void TTextSharedBase::SetFixedContent(bool value) {
  FFixedContent = value;
  StopTextEditing();
}

void TTextSharedBase::SetFixedParams(bool value) {
  TFixedParamsJournal::Record(FShape, *this);
  FFixedParams = value;
  TISharedUtility::ApplyFixedParams(FShape, value);
}

void TTextSharedBase::RefreshPropertyEditor() const {
  auto* document = dynamic_cast<TDocument*>(FShape.Document());
  IPropertyEditor* editor = document ? document->CurrentEditor() : nullptr;
  if (editor && editor->GetShape() == &FShape) editor->Refresh();
}

platform::TFloatPoint TTextSharedBase::GetMousePosInParent() const {
  return TISharedUtility::MousePosInParent(FShape);
}

void TTextSharedBase::Cut() { CutShape(FShape); }

foundation::ICCPItem* TTextSharedBase::CloneFor(foundation::ICCPDocument& document) {
  return TISharedUtility::CloneForDocument(document, FShape);
}

bool TTextSharedBase::ReplaySharedEntry(const std::string& name, const std::string& value) {
  if (!TFixedParamsJournal::IsEntry(name)) return false;
  TFixedParamsJournal::Replay(FShape, *this, FJournalBypass, value);
  return true;
}

void TTextSharedBase::LoadSharedFlags(pugi::xml_node node) {
  FShadowEnabled = engine::ReadBool(node, "ShadowEnabled", false);
  FFixedContent = engine::ReadBool(node, "FixedContent", false);
  FAlwaysPrint = engine::ReadBool(node, "AlwaysPrint", false);
  FFixedParams = engine::ReadBool(node, "FixedParams", false);
}

void TTextSharedBase::SaveSharedFlags(pugi::xml_node node) const {
  engine::WriteBool(node, "ShadowEnabled", FShadowEnabled, false);
  engine::WriteBool(node, "FixedContent", FFixedContent, false);
  engine::WriteBool(node, "AlwaysPrint", FAlwaysPrint, false);
  engine::WriteBool(node, "FixedParams", FFixedParams, false);
}

}  // namespace album
