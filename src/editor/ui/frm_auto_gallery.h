#pragma once

#include <QScrollArea>
#include <functional>
#include <string>
#include <vector>

#include "editor/ui/frm_auto_fons.h"

namespace editor {

// A gallery of the composition wizard (cover designs, backgrounds): one item per picture in
// rows as wide as the box allows, the clicked one marked.
class TFrmAutoGallery : public QScrollArea {
 public:
  static constexpr int kColumnWidth = 230;

  TFrmAutoGallery(QWidget* parent, const char* name);

  // Columns of the box's width less 10, one at least.
  static int Columns(int boxWidth);
  // The old items go; the first new one is marked. progress gets each item's index before it
  // is made.
  void Fill(const std::vector<std::string>& files, TFrmAutoFons::TJpegScale scale,
            const std::function<void(int item)>& progress);
  void Clear();
  const std::vector<TFrmAutoFons*>& Items() const { return FItems; }
  // Marks the item, unmarks the others and tells OnChoose.
  void Choose(TFrmAutoFons& item);

  std::function<void(TFrmAutoFons& item)> OnChoose;

 protected:
  // The rows follow the box's width.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceItems();

  QWidget* FContent;
  std::vector<TFrmAutoFons*> FItems;
};

}  // namespace editor
