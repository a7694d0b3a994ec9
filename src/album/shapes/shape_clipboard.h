#pragma once

#include <memory>

#include "engine/shapes/dtp_shape.h"
#include "foundation/util/ccp_item.h"

namespace album {

// Cut and paste of album shapes and pages through the copy/paste manager.

// Keeps a shape or page that was cut alive while the program-wide manager holds it, so that it
// can still be pasted; the next cut frees those the manager no longer holds.
void KeepCutShape(std::unique_ptr<engine::TdtpShape> shape);

// Takes the shape off its parent and keeps it.
void CutShape(engine::TdtpShape& shape);

// A copy of the shape added to the current page of document (an engine document); nullptr
// when the document has no current page.
foundation::ICCPItem* PasteShapeClone(engine::TdtpShape& shape, foundation::ICCPDocument& document);

}  // namespace album
