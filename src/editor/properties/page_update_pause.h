#pragma once

#include "engine/document/dtp_document.h"

namespace editor {

// Switches the document's automatic page updates off for a scope of many page changes, and on
// again however it is left.
class TPageUpdatePause {
 public:
  explicit TPageUpdatePause(engine::TdtpDocument& document) : FDocument(document) {
    FDocument.SetAutoPageUpdate(false);
  }
  ~TPageUpdatePause() { FDocument.SetAutoPageUpdate(true); }
  TPageUpdatePause(const TPageUpdatePause&) = delete;
  TPageUpdatePause& operator=(const TPageUpdatePause&) = delete;

 private:
  engine::TdtpDocument& FDocument;
};

}  // namespace editor
