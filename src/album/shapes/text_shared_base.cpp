/*
 * Holds the flags and actions that text shapes have in common and carries them out on the shape
 * behind FShape, partly through shared helpers. SetFixedParams journals the old lock value before
 * changing it; ReplaySharedEntry plays such an entry back, with FJournalBypass silencing the entry
 * that the setter would add.
 */
#include "album/shapes/text_shared_base.h"

#include <pugixml.hpp>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/shape_clipboard.h"
#include "engine/shapes/dtp_command.h"
#include "engine/storage/xml_values.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace album {
namespace {

// The journal's form of a flag.
const char* JournalFlag(bool value) { return value ? "-1" : "0"; }

// The journal's flags read back: a number is true unless 0, otherwise only "true" is.
bool JournalFlagValue(const std::string& value) {
  int32_t number = 0;
  if (platform::TryParseInt(value, number)) return number != 0;
  return platform::SameNameNoCase(value, "true");
}

}  // namespace

void TTextSharedBase::SetFixedContent(bool value) {
  FFixedContent = value;
  StopTextEditing();
}

void TTextSharedBase::SetFixedParams(bool value) {
  FShape.StoreUndo(engine::ckProperty, kFixedParamsEntry, JournalFlag(FFixedParams));
  FFixedParams = value;
  TISharedUtility::ApplyFixedParams(FShape, value);
}

platform::TFloatPoint TTextSharedBase::GetMousePosInParent() const {
  auto* document = dynamic_cast<TDocument*>(FShape.Document());
  if (!document) throw EAlbumError("Assertion failure");
  const platform::TPoint mouse = document->MousePos();
  // The pointer goes from window to document coordinates, then into the shape's own system, and
  // from there to its parent's.
  const platform::TFloatPoint local =
      FShape.DocumentToLocal(document->ClientToDoc({float(mouse.X), float(mouse.Y)}));
  return FShape.LocalToParent(local);
}

void TTextSharedBase::Cut() { CutShape(FShape); }

foundation::ICCPItem* TTextSharedBase::CloneFor(foundation::ICCPDocument& document) {
  return TISharedUtility::CloneForDocument(document, FShape);
}

bool TTextSharedBase::ReplaySharedEntry(const std::string& name, const std::string& value) {
  if (!platform::SameNameNoCase(name, kFixedParamsEntry)) return false;
  // The inverse entry must be recorded before the bypass is on, since the shape drops entries
  // while it is set. Replaying "0" on a locked shape records "-1" and then unlocks it; the scope
  // puts the switch back before the refresh.
  FShape.StoreUndo(engine::ckProperty, kFixedParamsEntry, JournalFlag(FFixedParams));
  {
    TSwitchScope bypass([this](bool v) { FJournalBypass = v; }, FJournalBypass, true);
    SetFixedParams(JournalFlagValue(value));
  }
  FShape.RefreshAll();
  return true;
}

void TTextSharedBase::LoadSharedFlags(pugi::xml_node node) {
  // Written straight to the fields, so loading records no undo entry as SetFixedParams would. The
  // defaults must match those in SaveSharedFlags.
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
