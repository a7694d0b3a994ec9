/*
 * Lays picture items out in a scrollable grid and keeps one of them marked. Fill replaces the
 * items and PlaceItems positions them, again on each resize; a click on an item goes through
 * Choose, which moves the mark and tells OnChoose.
 */
#include "editor/ui/frm_auto_gallery.h"

#include <algorithm>

namespace editor {

TFrmAutoGallery::TFrmAutoGallery(QWidget* parent, const char* name)
    : QScrollArea(parent), FContent(new QWidget) {
  setObjectName(QString::fromLatin1(name));
  setWidgetResizable(false);
  setMinimumSize(kColumnWidth + 30, TFrmAutoFons::kHeight + 10);
  setWidget(FContent);
}

// A box 700 wide gives 690 / 230 = 3 columns; one 200 wide gives 0, raised to 1 so that PlaceItems
// never divides by zero.
int TFrmAutoGallery::Columns(int boxWidth) { return std::max(1, (boxWidth - 10) / kColumnWidth); }

void TFrmAutoGallery::Clear() {
  for (TFrmAutoFons* item : FItems) delete item;
  FItems.clear();
  FContent->resize(0, 0);
}

void TFrmAutoGallery::Fill(const std::vector<std::string>& files, TFrmAutoFons::TJpegScale scale,
                           const std::function<void(int item)>& progress) {
  Clear();
  for (int i = 0; i < static_cast<int>(files.size()); ++i) {
    progress(i);
    auto* item = new TFrmAutoFons(FContent);
    item->Show(files[i], i == 0, scale);
    item->OnClick = [this](TFrmAutoFons& clicked) { Choose(clicked); };
    item->show();
    FItems.push_back(item);
  }
  PlaceItems();
}

void TFrmAutoGallery::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  PlaceItems();
}

void TFrmAutoGallery::PlaceItems() {
  const int columns = Columns(width());
  for (int i = 0; i < static_cast<int>(FItems.size()); ++i)
    FItems[i]->move((i % columns) * TFrmAutoFons::kWidth + 1,
                    (i / columns) * TFrmAutoFons::kHeight + 1);
  // Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
  // rows.
  const int rows = (static_cast<int>(FItems.size()) + columns - 1) / columns;
  FContent->resize(columns * TFrmAutoFons::kWidth + 2, rows * TFrmAutoFons::kHeight + 2);
}

void TFrmAutoGallery::Choose(TFrmAutoFons& item) {
  for (TFrmAutoFons* other : FItems) other->SetSelected(other == &item);
  if (OnChoose) OnChoose(item);
}

}  // namespace editor
