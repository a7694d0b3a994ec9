#include "album/filling/auto_fill.h"

#include <typeinfo>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/shadow.h"
#include "album/filling/pag.h"
#include "album/filling/plan_grid.h"
#include "album/shapes/background.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/memo_shape.h"

namespace album {

namespace {

bool IsPlainFrame(const engine::TdtpShape& shape) { return typeid(shape) == typeid(TBitmapShape); }

}  // namespace

TAutoFill::TAutoFill(TDocument& document, const TAutoFillOptions& options)
    : FDocument(document), FOptions(options) {}

void TAutoFill::Run() {
  const bool undo = FDocument.UndoEnabled();
  FDocument.SetUndoEnabled(false);
  try {
    Fill();
  } catch (...) {
    FDocument.SetBulkUpdate(false);
    FDocument.ClearUndo();
    FDocument.SetUndoEnabled(undo);
    throw;
  }
  FDocument.SetBulkUpdate(false);
  FDocument.SetModified(true);
  FDocument.ClearUndo();
  FDocument.SetUndoEnabled(undo);
}

void TAutoFill::Fill() {
  FDocument.SetPageCount(FOptions.PageCount, nullptr, false);
  const uint8_t numbers = FDocument.PageNumberPosition();
  if (numbers != 0)
    for (int i = 0; i < FDocument.GetPageCount(); ++i) FDocument.GetPage(i)->SetShowPageNumbers(0);
  FDocument.SetBulkUpdate(true);
  for (int i = 1; i < FDocument.GetPageCount(); ++i) ClearPageForAutoFill(*FDocument.GetPage(i));
  PrepareBackground();
  for (int i = 1; i < FDocument.GetPageCount(); ++i) FillPage(i);
  for (int i = 0; i < FDocument.GetPageCount(); ++i)
    SetAutomaticMemoText(*FDocument.GetPage(i), FOptions.MemoText);
}

void TAutoFill::PrepareBackground() {
  if (FOptions.BackgroundIsColor) return;
  const TDocument::TImportedImage image =
      FDocument.ImportImageFile(FOptions.BackgroundFile, true, false);
  if (!image.ErrorText.empty()) throw EAlbumError(kBackgroundCopyError + image.ErrorText);
  FBackgroundFile = image.WorkingPath;
  FBackgroundSize = {image.SourceWidth, image.SourceHeight};
}

void TAutoFill::FillPage(int index) {
  if (FOptions.Progress) FOptions.Progress(index, FDocument.GetPageCount());
  TPage& page = *FDocument.GetPage(index);
  SetPageBackground(page);
  for (int j = 0; j < page.GetLogicPagesCnt(); ++j)
    if (page.GetLogicPage(j).Editable()) FillLogicPage(page, j);
  FinishPage(page);
}

void TAutoFill::SetPageBackground(TPage& page) {
  int zone = 0;
  if (!page.IsSinglePage()) {
    const bool first = page.GetLogicPage(0).Editable();
    zone = first && page.GetLogicPage(1).Editable() ? 2 : first ? 0 : 1;
  }
  if (FOptions.BackgroundIsColor)
    page.SetBackgroundEffect(zone, platform::ColorToColor32(FOptions.BackgroundColor), nullptr);
  else
    page.SetBackgroundImage(zone, FBackgroundFile, FBackgroundFile, true, FBackgroundSize,
                            zone == 2);
}

TPag& TAutoFill::NextPlan() {
  if (FNextPlan >= FOptions.Plans.size()) throw EAlbumError(kPlansExhausted);
  return *FOptions.Plans[FNextPlan++];
}

void TAutoFill::FillLogicPage(TPage& page, int logicPage) {
  const TPag& plan = NextPlan();
  if (!FOptions.PlacePhotos) return;
  std::vector<TBitmapShape*> frames;
  CreatePlanFrames(page, logicPage, plan.GetImapagCount(), frames);
  PlacePhotos(plan, frames);
}

void TAutoFill::CreatePlanFrames(TPage& page, int logicPage, int count,
                                 std::vector<TBitmapShape*>& frames) {
  const TLogicPage& area = page.GetLogicPage(logicPage);
  const platform::TFloatRect bounds{area.Left(), area.Top(), area.Left() + area.Width(),
                                    area.Top() + area.Height()};
  for (const platform::TFloatRect& cell : TPlanGrid::Cells(count, bounds))
    PlaceCell(page, cell, frames);
}

void TAutoFill::PlaceCell(TPage& page, const platform::TFloatRect& cell,
                          std::vector<TBitmapShape*>& frames) {
  auto created = std::make_unique<TBitmapShape>();
  TBitmapShape& frame = *created;
  page.AddShape(std::move(created));
  frame.OnMissingImage = FDocument.OnMissingImage;
  frame.ShowPlaceholder();
  const float dpm = FDocument.Resolution().GetDotsPerCm() / 10;
  frame.SetDocAngle(0);
  platform::TFloatRect rect = cell;
  if (FOptions.FitWholePhoto)
    rect = TPlanGrid::FitPicture(cell, static_cast<float>(frame.AmpProp()),
                                 static_cast<float>(frame.AlcProp()));
  try {
    frame.SetDocBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  } catch (const std::exception& error) {
    page.RemoveShape(&frame);
    if (FDocument.OnPageMessage) FDocument.OnPageMessage(&FDocument, error.what());
    return;
  }
  frame.SetFixedParams(true);
  if (frame.AmpProp() > 0 && frame.AlcProp() > 0) {
    const float ampProp = static_cast<float>(frame.AmpProp());
    const float alcProp = static_cast<float>(frame.AlcProp());
    frame.SetCropOrigin((ampProp - frame.DocWidth() * dpm) / 2 / ampProp,
                        (alcProp - frame.DocHeight() * dpm) / 2 / alcProp);
  }
  frames.push_back(&frame);
}

void TAutoFill::PlacePhotos(const TPag& plan, const std::vector<TBitmapShape*>& frames) {
  for (int k = 0; k < plan.GetImapagCount(); ++k) {
    Timapag& record = plan.GetImapag(k);
    const bool landscape = ShowsLandscape(record.Width, record.Height, record.Rotation);
    TBitmapShape* frame = FindEmptyFrameByOrientation(frames, landscape);
    if (!frame) frame = FindEmptyFrame(frames);
    if (!frame) throw EAlbumError(kNoEmptyFrame);
    const std::string& file = FOptions.NoConversion ? record.FileName : record.FileName2;
    FDocument.LoadPhotoIntoFrame(*frame, file, FOptions.NoConversion, record.Rotation);
    AddFrameBorder(*frame);
    record.Frame = frame;
  }
}

void TAutoFill::AddFrameBorder(TBitmapShape& frame) const {
  if (!FOptions.Frames) return;
  auto* border = dynamic_cast<TMarc*>(TEffectsManager::FindEffect<TMarc>(&frame));
  if (!border) {
    auto added = std::make_unique<TMarc>();
    border = added.get();
    TEffectsManager::AddEffectToShape(frame, std::move(added));
  }
  border->SetActive(1);
  border->SetColor(FOptions.FrameColor);
  border->SetWidth(kFrameBorderWidth);
}

void TAutoFill::FinishPage(TPage& page) {
  const uint8_t numbers = FDocument.PageNumberPosition();
  if (numbers != 0) page.SetShowPageNumbers(numbers);
  page.BringFixedShapesToFront();
  AddDefaultShadows(page);
  page.UpdateThumbnail();
  page.SetModified(false);
}

void TAutoFill::ClearPageForAutoFill(TPage& page) {
  for (int i = page.GetShapeCount() - 1; i >= 0; --i) {
    engine::TdtpShape* child = page.GetShapes(i);
    if (auto* background = dynamic_cast<TBackGround*>(child)) {
      if (!page.IsCover()) background->ClearContent();
    } else if (auto* frame = dynamic_cast<TBitmapShape*>(child)) {
      if (!frame->GetFixedContent() && !frame->IsVirtualImage()) page.DeleteShape(i);
    } else if (dynamic_cast<TMemoShape*>(child)) {
      page.DeleteShape(i);
    }
  }
}

void TAutoFill::AddDefaultShadows(TPage& page) {
  for (int i = 0; i < page.GetShapeCount(); ++i) {
    engine::TdtpShape* child = page.GetShapes(i);
    if (!IsPlainFrame(*child)) continue;
    auto& frame = static_cast<TBitmapShape&>(*child);
    if (frame.GetEmpty()) continue;
    auto* shadow = dynamic_cast<TShadow*>(TEffectsManager::FindEffect<TShadow>(&frame));
    if (!shadow) shadow = &TISharedUtility::AddShadow(frame);
    TShadowData& data = *shadow->GetData();
    data.SetEnabled(true);
    data.SetDeltaX(2);
    data.SetDeltaY(2);
    data.SetColor(0);
    data.SetBlur(5);
    data.SetIntensity(0.8f);
  }
}

void TAutoFill::SetAutomaticMemoText(TPage& page, const std::string& text) {
  for (int i = 0; i < page.GetShapeCount(); ++i)
    if (auto* memo = dynamic_cast<TMemoShape*>(page.GetShapes(i)); memo && memo->UseInAutoMatic())
      memo->SetText(text);
}

TBitmapShape* TAutoFill::FindEmptyFrameByOrientation(const std::vector<TBitmapShape*>& frames,
                                                     bool landscape) {
  for (TBitmapShape* frame : frames)
    if (IsPlainFrame(*frame) && frame->GetEmpty() &&
        (frame->DocWidth() >= frame->DocHeight()) == landscape)
      return frame;
  return nullptr;
}

TBitmapShape* TAutoFill::FindEmptyFrame(const std::vector<TBitmapShape*>& frames) {
  for (TBitmapShape* frame : frames)
    if (IsPlainFrame(*frame) && frame->GetEmpty()) return frame;
  return nullptr;
}

bool TAutoFill::ShowsLandscape(int width, int height, int rotation) {
  const bool quarterTurned = rotation == 90 || rotation == 270;
  return (width >= height) != quarterTurned;
}

}  // namespace album
