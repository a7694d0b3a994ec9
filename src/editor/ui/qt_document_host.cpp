/*
 * Shows one album at a time in a view inside the panel's layout; adopting another album replaces
 * the view.
 */
#include "editor/ui/qt_document_host.h"

#include <QVBoxLayout>

#include "album/document/document.h"
#include "engine/ui/qt_document_view.h"
#include "sources/ui/document_drop_target.h"

namespace editor {

TQtDocumentHost::TQtDocumentHost(QWidget& panel) : FPanel(panel) {
  if (!FPanel.layout()) {
    auto* layout = new QVBoxLayout(&FPanel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
}

TQtDocumentHost::~TQtDocumentHost() = default;

void TQtDocumentHost::Adopt(album::TDocument& document) {
  FView = std::make_unique<engine::TQtDocumentView>(document, &FPanel);
  FView->resize(FPanel.width() + 10, FPanel.height() + 10);
  // The browsers' thumbnails and the toolbox's buttons are dropped on the page it shows.
  new sources::TDocumentDropTarget(*FView->viewport(), document);
  FPanel.layout()->addWidget(FView.get());
}

void TQtDocumentHost::Release(album::TDocument& document) {
  // Only the album on show can remove the view, so releasing an earlier one after another was
  // adopted leaves the new view in place.
  if (FView && &FView->Document() == &document) FView.reset();
}

}  // namespace editor
