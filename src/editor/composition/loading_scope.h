#pragma once

#include "album/document/document.h"

namespace editor {

// The document's loading flag for the time of a scope, then as it was.
class TLoadingScope {
 public:
  explicit TLoadingScope(album::TDocument& document)
      : FDocument(document), FWas(document.BulkUpdate()) {
    FDocument.SetBulkUpdate(true);
  }
  ~TLoadingScope() { FDocument.SetBulkUpdate(FWas); }
  TLoadingScope(const TLoadingScope&) = delete;
  TLoadingScope& operator=(const TLoadingScope&) = delete;

 private:
  album::TDocument& FDocument;
  bool FWas;
};

}  // namespace editor
