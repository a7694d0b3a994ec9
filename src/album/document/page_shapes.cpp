// TPage: adding and deleting shapes, the states kept across a template, and the stacking and
// clearing steps of templates and automatic filling.
#include <malloc.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/document/page.h"
#include "album/document/undo_copy.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/shadow.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "album/shapes/state_templates.h"
#include "album/shapes/text_shape.h"
#include "packages/package.h"
#include "platform/safe_file.h"

namespace album {
namespace {

template <typename T>
bool IsExactly(const engine::TdtpShape& shape) {
  return typeid(shape) == typeid(T);
}

// A photo frame that the automatic filling and the templates leave where it is.
bool IsKeptFrame(const TBitmapShape& frame) {
  return frame.GetFixedContent() || frame.IsVirtualImage();
}

}  // namespace

int TPage::AddShape(std::unique_ptr<engine::TdtpShape> child) {
  engine::TdtpShape* added = child.get();
  const int index = engine::TdtpPage::AddShape(std::move(child));
  const TDocument* document = AlbumDocument();
  if (!Document() || (document && document->BulkUpdate()) || !added ||
      IsExactly<TMemoNumPagShape>(*added))
    return index;
  try {
    BringNumbersToFront();
  } catch (const std::exception& error) {
    throw EAlbumError(std::string("logicpages.numstofront:") + error.what());
  }
  return IndexOfShape(added);
}

void TPage::BringNumbersToFront() {
  for (const auto& page : FLogicPages) page->BringNumberToFront();
}

void TPage::DeleteShape(int index) {
  engine::TdtpShape* child = GetShapes(index);
  if (!child) return;
  const TDocument* document = AlbumDocument();
  if (FClearing || (document && document->DeletingPage())) {
    DeleteChildOutright(index);
    return;
  }
  // A background goes only with its page.
  if (IsExactly<TBackGround>(*child)) return;
  if (IsExactly<TBitmapShape>(*child) || IsExactly<TClipartShape>(*child))
    KeepUndoCopy(static_cast<TBitmapShape*>(child)->FileName());
  if (IsExactly<TBitmapShape>(*child)) RemoveDecorations(*static_cast<TBitmapShape*>(child));
  if (IShared* shared = SharedOf(child)) shared->ReleaseFile();
  DeleteChildOutright(index);
}

// Each removal is journalled, so that undoing the deletion brings the decorations back with
// the frame.
void TPage::RemoveDecorations(TBitmapShape& frame) {
  TEffectsManager::RemoveEffect<TShadow>(&frame);
  TEffectsManager::RemoveEffect<TMarc>(&frame);
  TEffectsManager::RemoveEffect<TAlphaFrame>(&frame);
  TEffectsManager::RemoveEffect<TAlphaMask>(&frame);
  TEffectsManager::RemoveEffect<TMskForma>(&frame);
}

void TPage::DeleteChildOutright(int index) {
  engine::TdtpShape* child = GetShapes(index);
  for (const auto& page : FLogicPages) page->ShapeGone(child);
  ForgetBackground(child);
  engine::TdtpPage::DeleteShape(index);
}

std::unique_ptr<engine::TdtpShape> TPage::ExtractShape(engine::TdtpShape* child) {
  for (const auto& page : FLogicPages) page->ShapeGone(child);
  ForgetBackground(child);
  return engine::TdtpPage::ExtractShape(child);
}

// The slot stays: background indexes are zone numbers.
void TPage::ForgetBackground(const engine::TdtpShape* shape) {
  for (TBackGround*& background : FBackgrounds)
    if (background == shape) background = nullptr;
}

void TPage::KeepUndoCopy(const std::string& fileName) const {
  const TDocument* document = AlbumDocument();
  album::KeepUndoCopy(fileName, document ? document->WorkFolder() : std::filesystem::path());
}

std::string TPage::GetPageLabel() const {
  std::string label;
  for (const auto& page : FLogicPages)
    if (page->Editable()) label += std::to_string(page->PageNumber()) + "-";
  if (!label.empty()) label.back() = ' ';
  return label;
}

void TPage::ClearForTemplate() {
  for (int i = GetShapeCount() - 1; i >= 0; --i) {
    engine::TdtpShape* child = GetShapes(i);
    bool keep = false;
    if (IsCover())
      keep = false;
    else if (auto* memo = dynamic_cast<TMemoShape*>(child))
      keep = !memo->HasDefaultText();
    else if (auto* text = dynamic_cast<TTextShape*>(child))
      keep = !text->HasDefaultText();
    else
      keep = dynamic_cast<TBubbleShape*>(child) != nullptr;
    if (!keep) DeleteShape(i);
  }
  LayoutBackgrounds(false);
}

int TPage::SaveState(bool clearableOnly) {
  if (FStateList) DiscardState();
  FStateList.emplace();
  int fullFrames = 0;
  for (int i = 0; i < GetShapeCount(); ++i) {
    engine::TdtpShape* child = GetShapes(i);
    if (clearableOnly && !CanClearShape(*child)) continue;
    if (IsExactly<TBitmapShape>(*child)) {
      const auto& frame = static_cast<const TBitmapShape&>(*child);
      if (!frame.GetEmpty() && !frame.IsVirtualImage()) ++fullFrames;
    }
    if (IShared* shared = SharedOf(child))
      if (std::unique_ptr<TStateTemplates> state = shared->GetStateTemplates(false))
        FStateList->push_back(std::move(state));
  }
  return fullFrames;
}

void TPage::RestoreState(const std::vector<engine::TdtpShape*>& shapes) {
  if (!FStateList) throw EAlbumError("ABANS has de fer saveState");
  std::vector<bool> used(FStateList->size(), false);
  for (engine::TdtpShape* shape : shapes) {
    const auto* frame = dynamic_cast<const TBitmapShape*>(shape);
    if (frame && frame->IsVirtualImage()) continue;
    for (size_t j = 0; j < used.size(); ++j) {
      if (!used[j] && (*FStateList)[j]->ApplyTo(*shape, true)) {
        used[j] = true;
        break;
      }
    }
  }
  for (size_t j = used.size(); j-- > 0;)
    if (!used[j]) (*FStateList)[j]->Discard();
  FStateList->clear();
}

void TPage::DiscardState() {
  if (!FStateList) return;
  while (!FStateList->empty()) {
    FStateList->back()->Discard();
    FStateList->pop_back();
  }
}

void TPage::PrepareForAutoFill(const std::string& text) {
  for (int i = GetShapeCount() - 1; i >= 0; --i) {
    engine::TdtpShape* child = GetShapes(i);
    if (auto* background = dynamic_cast<TBackGround*>(child)) {
      if (!IsCover()) background->ClearContent();
    } else if (auto* frame = dynamic_cast<TBitmapShape*>(child)) {
      if (!IsKeptFrame(*frame)) DeleteShape(i);
    } else if (auto* memo = dynamic_cast<TMemoShape*>(child)) {
      // Page numbers belong to the logical pages, not to the filling.
      if (IsExactly<TMemoNumPagShape>(*memo)) continue;
      if (memo->UseInAutoMatic())
        memo->SetText(text);
      else
        DeleteShape(i);
    }
  }
}

void TPage::BringFixedShapesToFront() {
  for (int i = GetShapeCount() - 1; i >= 0; --i) {
    engine::TdtpShape* child = GetShapes(i);
    auto* frame = dynamic_cast<TBitmapShape*>(child);
    const bool keptFrame = frame && !dynamic_cast<TBackGround*>(child) && IsKeptFrame(*frame);
    if (!keptFrame && !dynamic_cast<TMemoShape*>(child)) continue;
    AddShape(ExtractShape(child));
    if (keptFrame) child->RefreshAll();
  }
}

void TPage::BringTextShapesToFront() {
  std::vector<engine::TdtpShape*> texts;
  for (int i = 0; i < GetShapeCount(); ++i)
    if (IsEngineTextShape(*GetShapes(i))) texts.push_back(GetShapes(i));
  for (engine::TdtpShape* text : texts) AddShape(ExtractShape(text));
}

void TPage::RefreshPhotoFrames() {
  for (int i = 0; i < GetShapeCount(); ++i)
    if (auto* frame = dynamic_cast<TBitmapShape*>(GetShapes(i))) frame->FreePictureMemory();
  FreeBuffers();
  // The allocator keeps freed pixel blocks between live ones resident; paging on through photos
  // of other sizes would otherwise grow the process page after page.
  malloc_trim(0);
}

void TPage::SetPhotoFrameFlag(bool flag) {
  for (int i = 0; i < GetShapeCount(); ++i)
    if (IsExactly<TBitmapShape>(*GetShapes(i)))
      static_cast<TBitmapShape*>(GetShapes(i))->SetViewAlert(flag);
}

int TPage::CountEmptyPhotoFrames() const {
  int count = 0;
  for (int i = 0; i < GetShapeCount(); ++i) {
    const auto* frame = dynamic_cast<const TBitmapShape*>(GetShapes(i));
    // The bar code is filled by the lab, not by the customer.
    if (frame && !dynamic_cast<const TBackGround*>(frame) &&
        !dynamic_cast<const TClipartShape*>(frame) && !dynamic_cast<const TBarcodeShape*>(frame) &&
        frame->GetEmpty())
      ++count;
  }
  return count;
}

void TPage::MoveVirtualImagesTo(TPage& target) {
  std::vector<TBitmapShape*> frames;
  for (int i = 0; i < GetShapeCount(); ++i) {
    auto* frame = dynamic_cast<TBitmapShape*>(GetShapes(i));
    if (frame && frame->IsVirtualImage()) frames.push_back(frame);
  }
  // The frame itself moves: it stays the user of its working image and keeps its effects.
  for (TBitmapShape* frame : frames) target.AddShape(ExtractShape(frame));
}

}  // namespace album
