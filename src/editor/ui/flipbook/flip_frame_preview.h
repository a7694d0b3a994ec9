#pragma once

#include <QWidget>
#include <string>

#include "editor/flipbook/flip_preview.h"

namespace album {
class TDocument;
}

namespace foundation {
class TLinkedTranslator;
}

namespace editor {

class TFlipBookView;

// The preview frame: exports the album with TFlipPreview and shows it in our page-flip viewer,
// which lives in the panel contdoc from the first ShowBook until FreePlayer; pages the viewer
// turns to are rendered then. Export errors and progress go to the user.
class TFramePreview : public QWidget {
  Q_OBJECT

 public:
  explicit TFramePreview(QWidget* parent = nullptr);

  // Exports the album around the page and shows it; false for an album without a cover. Raises
  // what the export raises.
  bool ShowBook(album::TDocument& document, int pageIndex, bool keepView);
  void FreePlayer();
  void RestoreDocument();
  // The viewer's request for the pages it shows; errors are shown, never raised.
  void PlayerCommand(const std::string& command, const std::string& arguments);
  // IDS_0, a line break and the message, in an error box.
  void ShowExportError(const std::string& message);
  void ShowExportProgress(int percent);

  TFlipBookView* Player() const { return FPlayer; }
  const TFlipPreview& Preview() const { return FPreview; }

  QWidget* contdoc;
  foundation::TLinkedTranslator* siLangLinked1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreatePlayer();

  TFlipPreview FPreview;
  TFlipBookView* FPlayer = nullptr;
};

}  // namespace editor
