#pragma once

#include <memory>

#include "editor/facade/document_host.h"

class QWidget;

namespace engine {
class TQtDocumentView;
}

namespace editor {

// A panel of the editor that shows the facade's album in a document view filling it, which
// takes the program's drags onto the album's pages.
class TQtDocumentHost : public IDocumentHost {
 public:
  explicit TQtDocumentHost(QWidget& panel);
  ~TQtDocumentHost() override;
  TQtDocumentHost(const TQtDocumentHost&) = delete;
  TQtDocumentHost& operator=(const TQtDocumentHost&) = delete;

  void Adopt(album::TDocument& document) override;
  void Release(album::TDocument& document) override;
  engine::TQtDocumentView* View() const { return FView.get(); }

 private:
  QWidget& FPanel;
  std::unique_ptr<engine::TQtDocumentView> FView;
};

}  // namespace editor
