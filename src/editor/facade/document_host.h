#pragma once

namespace album {
class TDocument;
}

namespace editor {

// The panel a document view is shown in: it makes the document's control its child, 10 pixels
// wider and higher than the panel, then aligned to the panel's whole client area.
class IDocumentHost {
 public:
  virtual ~IDocumentHost() = default;
  virtual void Adopt(album::TDocument& document) = 0;
  // Called before the document goes, so that the panel no longer shows it.
  virtual void Release(album::TDocument& document) = 0;
};

}  // namespace editor
