#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "editor/composition/cover_design.h"

class QScrollArea;

namespace editor {

class TCoverPicker;
class Tfrmautotapa;

// The cover step's two boxes of cover pickers, one picker per photo frame of the cover design:
// the front cover's in SBTapas, the back cover's in SBContraTapas. A new design keeps the photos
// chosen so far, box by box and in order, as far as it has frames.
class TFrmAutoTapas : public QWidget {
 public:
  explicit TFrmAutoTapas(QWidget* parent);

  // The pickers for the design's frames; the frames take the photos carried over.
  void Rebuild(album::TDocument& document, const TCoverDesign::TFrames& frames);
  void Clear();
  // Front cover first, then the back cover.
  std::vector<const TCoverPicker*> Pickers() const;
  const std::vector<Tfrmautotapa*>& Front() const { return FFront; }
  const std::vector<Tfrmautotapa*>& Back() const { return FBack; }

  // After each choice or turn of a picker's photo.
  std::function<void()> OnChange;

  QScrollArea* SBTapas;
  QScrollArea* SBContraTapas;

 private:
  void RebuildBox(album::TDocument& document, QScrollArea& box, std::vector<Tfrmautotapa*>& pickers,
                  const std::vector<album::TBitmapShape*>& frames);

  std::vector<Tfrmautotapa*> FFront;
  std::vector<Tfrmautotapa*> FBack;
};

}  // namespace editor
