/*
 * Keeps two scrolling columns of cover pickers, one for the front frames and one for the back.
 * Rebuild replaces both columns for a new set of frames and carries the earlier choices over by
 * position; a change in a picker is passed on through OnChange.
 */
#include "editor/ui/composition/frm_auto_tapas.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/ui/composition/frm_auto_tapa.h"
#include "foundation/ui/named_control.h"

namespace editor {
namespace {

// Room for the frame and the scroll bar beside the pickers.
constexpr int kBoxMargin = 24;

QScrollArea* PickerBox(QWidget* parent, const char* name) {
  auto* box = foundation::NamedControl(new QScrollArea(parent), name);
  // The content keeps its own size, so RebuildBox has to resize it for the scroll range to match
  // the pickers.
  box->setWidgetResizable(false);
  box->setWidget(new QWidget);
  box->setMinimumSize(Tfrmautotapa::kWidth + kBoxMargin, Tfrmautotapa::kHeight + 4);
  return box;
}

void AddTitle(QVBoxLayout& layout, QWidget* parent, const char* title) {
  layout.addWidget(new QLabel(QString::fromUtf8(title), parent));
  layout.addWidget(new QLabel(QStringLiteral("(opcional)"), parent));
}

}  // namespace

TFrmAutoTapas::TFrmAutoTapas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TFrmAutoTapas"));
  SBTapas = PickerBox(this, "SBTapas");
  SBContraTapas = PickerBox(this, "SBContraTapas");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  AddTitle(*layout, this, "2. Selecciona la imagen de la tapa");
  layout->addWidget(SBTapas);
  AddTitle(*layout, this, "3. Selecciona la imagen de la contratapa");
  layout->addWidget(SBContraTapas);
}

void TFrmAutoTapas::Rebuild(album::TDocument& document, const TCoverDesign::TFrames& frames) {
  RebuildBox(document, *SBTapas, FFront, frames.Front);
  RebuildBox(document, *SBContraTapas, FBack, frames.Back);
}

void TFrmAutoTapas::RebuildBox(album::TDocument& document, QScrollArea& box,
                               std::vector<Tfrmautotapa*>& pickers,
                               const std::vector<album::TBitmapShape*>& frames) {
  // The old pickers stay alive until the new ones have taken their file, rotation and preview.
  // Going from three frames to two, pickers 0 and 1 hand theirs on and the third one's choice is
  // dropped.
  std::vector<Tfrmautotapa*> previous = std::move(pickers);
  pickers.clear();
  for (size_t i = 0; i < frames.size(); ++i) {
    auto* picker = new Tfrmautotapa(box.widget(), document);
    picker->move(1, static_cast<int>(i) * Tfrmautotapa::kHeight);
    if (i < previous.size()) {
      const TCoverPicker& before = previous[i]->Picker();
      picker->Setup(frames[i], static_cast<int>(i), before.File(), before.Rotation(),
                    before.CopyPreview());
    } else {
      picker->Setup(frames[i], static_cast<int>(i), {}, 0, nullptr);
    }
    // OnChange is looked up when a picker changes, so it may be assigned after Rebuild.
    picker->OnChange = [this](Tfrmautotapa&) {
      if (OnChange) OnChange();
    };
    // Qt leaves a child hidden when it is added to a parent already on screen.
    picker->show();
    pickers.push_back(picker);
  }
  // Deleting must wait until here, because the loop reads from these pickers by reference.
  for (Tfrmautotapa* picker : previous) delete picker;
  const int width = pickers.empty() ? Tfrmautotapa::kWidth : pickers.front()->width();
  box.widget()->resize(width + 2, static_cast<int>(frames.size()) * Tfrmautotapa::kHeight);
  // A design without frames on this side leaves the box empty rather than holding a flat page.
  box.widget()->setVisible(!frames.empty());
  // The minimum width only grows, so a later, narrower design does not shrink the box.
  box.setMinimumWidth(std::max(box.minimumWidth(), width + kBoxMargin));
}

// Emptying the lists after the deletes keeps Pickers and the next Rebuild from reaching destroyed
// widgets.
void TFrmAutoTapas::Clear() {
  for (Tfrmautotapa* picker : FFront) delete picker;
  for (Tfrmautotapa* picker : FBack) delete picker;
  FFront.clear();
  FBack.clear();
}

// Front pickers come first, then the back ones, each in frame order. The pointers refer into the
// widgets, so they last only until the next Rebuild or Clear.
std::vector<const TCoverPicker*> TFrmAutoTapas::Pickers() const {
  std::vector<const TCoverPicker*> pickers;
  for (const Tfrmautotapa* picker : FFront) pickers.push_back(&picker->Picker());
  for (const Tfrmautotapa* picker : FBack) pickers.push_back(&picker->Picker());
  return pickers;
}

}  // namespace editor
