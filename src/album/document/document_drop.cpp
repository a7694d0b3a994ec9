// TDocument: drops of the program's drag objects on the current page: a browser item lands
// through its own drop as one undo step, colours, texts and image lists go to the editor.
#include "album/document/document.h"
#include "album/document/double_tapa.h"
#include "album/interaction/drag_source.h"

namespace album {

namespace {

constexpr const char* kDropCaption = "Arrastrar objeto";

// Items the user goes on shaping in the property editor; the others only decorate.
bool EditedAfterDrop(IDragItem::TKind kind) {
  using K = IDragItem::TKind;
  return kind != K::MaskEffect && kind != K::FrameEffect && kind != K::Clipart &&
         kind != K::Forma && kind != K::Background;
}

}  // namespace

void TDocument::DragDrop(const IDragSource* source, int x, int y) {
  // Drops from other programs never become a drag object of ours; a list without items holds
  // nothing to drop.
  if (!source || !GetCurrentPage()) return;
  const bool list = source->Kind() == IDragSource::TKind::List;
  if (list && source->Items().empty()) return;
  if (OnDropBegin) OnDropBegin(this);
  try {
    if (list) DropItem(*source->Items().front(), x, y);
    DropCallbacks(*source, x, y);
  } catch (...) {
    if (OnDropEnd) OnDropEnd(this);
    throw;
  }
  if (OnDropEnd) OnDropEnd(this);
}

void TDocument::DropItem(IDragItem& item, int x, int y) {
  item.SetDocument(this);
  TPage& page = *GetCurrentPage();
  const bool pageTemplate = item.Kind() == IDragItem::TKind::PageTemplate;
  const float width = page.DocWidth(), height = page.DocHeight();
  BeginUndo(kDropCaption);
  try {
    item.Drop(x, y);
  } catch (...) {
    EndUndo();
    throw;
  }
  EndUndo();
  if (pageTemplate && page.IsCover()) FitCoverToTemplate();
  if (pageTemplate && (page.DocWidth() != width || page.DocHeight() != height)) ZoomFit();
  ShowInEditor(GetSelectedCount() > 0 ? GetSelectedShape(0) : nullptr,
               EditedAfterDrop(item.Kind()));
}

// A cover template is laid out for the base page count; a grown cover stretches it.
void TDocument::FitCoverToTemplate() {
  if (FCoverGrowthBasePages <= 0 || FCoverGrowthExtraPerPage <= 0 || FCoverGrowthBaseWidth <= 0)
    return;
  auto* cover = dynamic_cast<TDoubleTapa*>(GetPage(0));
  if (!cover) return;
  cover->ResizeShapes(GrownCoverWidth() / FCoverGrowthBaseWidth, 1.0f);
  cover->SetModified(true);
  cover->UpdateThumbnail();
}

void TDocument::DropCallbacks(const IDragSource& source, int x, int y) {
  const platform::TFloatPoint p = ClientToDoc({static_cast<float>(x), static_cast<float>(y)});
  switch (source.Kind()) {
    case IDragSource::TKind::Color:
      if (OnDropColor) OnDropColor(this, source);
      return;
    case IDragSource::TKind::Text:
      if (OnDropText) OnDropText(this, source, p);
      return;
    case IDragSource::TKind::Image:
      if (OnDropImage) OnDropImage(this, p, source.Files());
      return;
    case IDragSource::TKind::List:
      break;
  }
  const IDragItem::TKind kind = source.Items().front()->Kind();
  if (kind == IDragItem::TKind::Clipart && OnDropClipart) OnDropClipart(this, p);
  if (kind == IDragItem::TKind::Forma && OnDropShape) OnDropShape(this, p);
}

}  // namespace album
