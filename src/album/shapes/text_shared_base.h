#pragma once

#include <memory>
#include <string>

#include "album/shapes/fileless_shared.h"
#include "album/shapes/state_templates.h"
#include "foundation/util/ccp_item.h"
#include "platform/geometry.h"

namespace pugi {
class xml_node;
}

namespace album {

// What the text kinds (text line, text box, speech bubble) answer alike behind IShared and the
// copy/paste manager: the shared flags as fields, no file, never empty, content that is always
// stretched to the box, the geometry lock with its journal entry, and the switch that keeps the
// shape from recording undo commands while a journal entry is replayed.
class TTextSharedBase : public TFilelessShared, public foundation::ICCPItem {
 public:
  bool GetStretchShape() const override { return true; }
  void SetStretchShape(bool) override {}
  bool GetFixedContent() const override { return FFixedContent; }
  // Fixed or not, the text is no longer edited in place.
  void SetFixedContent(bool value) override;
  bool GetFixedParams() const override { return FFixedParams; }
  // Journals the old flag, then locks or frees moving, resizing and rotating.
  void SetFixedParams(bool value) override;
  std::unique_ptr<TStateTemplates> GetStateTemplates(bool) override { return nullptr; }
  void SwapContent(engine::TdtpShape*) override {}
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override { return nullptr; }

  void Copy() override {}
  void Cut() override;
  ICCPItem* CloneFor(foundation::ICCPDocument& document) override;

  // The pointer's last position in the shape's parent, where a new shape goes; raises
  // EAlbumError "Assertion failure" outside an album document.
  platform::TFloatPoint GetMousePosInParent() const;

  // While set, the shape records no undo commands.
  bool JournalBypassed() const { return FJournalBypass; }

 protected:
  explicit TTextSharedBase(engine::TdtpShape& shape) : FShape(shape) {}

  // The property editor refreshes when it shows this shape.
  void RefreshPropertyEditor() const;
  // Switches in-place editing of the text off.
  virtual void StopTextEditing() = 0;
  // Replays the geometry lock's journal entry: the inverse entry is recorded, the value set
  // without a second one. False for any other name.
  bool ReplaySharedEntry(const std::string& name, const std::string& value);
  // The flags as the text line stores them.
  void LoadSharedFlags(pugi::xml_node node);
  void SaveSharedFlags(pugi::xml_node node) const;

 private:
  engine::TdtpShape& FShape;
  bool FFixedContent = false;
  bool FFixedParams = false;
  bool FJournalBypass = false;
};

}  // namespace album
